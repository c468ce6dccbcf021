#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIInheritance.h"
#include "engine/ui/UIQuadWriter.h"
#include "engine/ui/UIWidget.h"

namespace engine {

BV_REFLECT(UIRoot, Component, MakeField<UIRoot>("manualHeight", &UIRoot::manualHeight_))

namespace {

glm::vec2 ScreenSize() {
    return {static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
}

bool HasOwnRoot(const GameObject& object) { return object.GetComponent<UIRoot>() != nullptr; }

std::vector<UIRoot*>& Roots() {
    static std::vector<UIRoot*> roots;
    return roots;
}

}  // namespace

float UIRoot::pixelsPerUnit() const { return ScreenSize().y / manualHeight_; }

glm::vec2 UIRoot::size() const { return ScreenSize() / pixelsPerUnit(); }

glm::vec2 UIRoot::ScreenToUI(glm::vec2 screenPoint) const {
    return (screenPoint - ScreenSize() * 0.5f) / pixelsPerUnit();
}

glm::vec2 UIRoot::UIToScreen(glm::vec2 uiPoint) const { return uiPoint * pixelsPerUnit() + ScreenSize() * 0.5f; }

glm::mat4 UIRoot::WidgetToRoot(const UIWidget& widget) const {
    return transform()->worldToLocalMatrix() * widget.transform()->localToWorldMatrix();
}

glm::mat4 UIRoot::RootToScreen() const {
    const float scale = pixelsPerUnit();
    const glm::mat4 centred = glm::translate(glm::mat4(1.0f), glm::vec3(ScreenSize() * 0.5f, 0.0f));
    return glm::scale(centred, glm::vec3(scale, scale, 1.0f));
}

glm::vec2 UIRoot::ScreenToWidget(const UIWidget& widget, glm::vec2 screenPoint) const {
    return glm::vec2(glm::inverse(WidgetToRoot(widget)) * glm::vec4(ScreenToUI(screenPoint), 0.0f, 1.0f));
}

void UIRoot::Visit(const GameObject& object, float alpha, int depthOffset) {
    if (!object.activeInHierarchy()) return;
    const UIInheritance::Share own = UIInheritance::Of(object);
    alpha *= own.alpha;
    depthOffset += own.depthOffset;
    if (alpha <= 0.0f) return;
    for (const auto& component : object.components())
        if (auto* widget = dynamic_cast<UIWidget*>(component.get()); widget && widget->enabled())
            entries_.push_back({widget, depthOffset + widget->depth(), static_cast<int>(entries_.size()), alpha});
    for (const Transform* child : object.transform()->children())
        if (!HasOwnRoot(*child->gameObject())) Visit(*child->gameObject(), alpha, depthOffset);
}

void UIRoot::Refresh() {
    entries_.clear();
    Visit(*gameObject(), 1.0f, 0);
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
}

bool UIRoot::Holds(const UIWidget& widget, glm::vec2 screenPoint) const {
    return widget.localRect().Contains(ScreenToWidget(widget, screenPoint));
}

UIWidget* UIRoot::Raycast(glm::vec2 screenPoint) {
    Refresh();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (Holds(*it->widget, screenPoint)) return it->widget;
    return nullptr;
}

void UIRoot::WidgetsAt(glm::vec2 screenPoint, std::vector<UIWidget*>& out) {
    Refresh();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (Holds(*it->widget, screenPoint)) out.push_back(it->widget);
}

void UIRoot::TopFirst(std::vector<UIWidget*>& out) {
    Refresh();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) out.push_back(it->widget);
}

const std::vector<UIRoot*>& UIRoot::list() { return Roots(); }

std::vector<UIWidget*> UIRoot::DrawOrder() {
    Refresh();
    std::vector<UIWidget*> widgets;
    for (const Entry& e : entries_) widgets.push_back(e.widget);
    return widgets;
}

void UIRoot::CollectOverlay(std::vector<OverlayQuad>& out) {
    Refresh();
    const glm::mat4 worldToScreen = RootToScreen() * transform()->worldToLocalMatrix();
    for (const Entry& e : entries_) {
        UIQuadWriter writer(out, worldToScreen * e.widget->transform()->localToWorldMatrix(), e.alpha);
        e.widget->Draw(writer);
    }
}

void UIRoot::OnEnable() {
    RegisterOverlay();
    Roots().push_back(this);
}

void UIRoot::OnDisable() {
    UnregisterOverlay();
    std::erase(Roots(), this);
}

}  // namespace engine
