/*
 * Fits a virtual screen to a camera's rectangle or the whole window, and draws and hit-tests the
 * widgets below it. Refresh places the root before its camera, walks the hierarchy gathering
 * inherited alpha, depth and clip, and sorts the result into entries_. Drawing and the widget
 * queries each start with Refresh, so they agree on what is visible and on top; hits read the list
 * backwards. Points pass from widget space through root space to pixels at one common scale.
 * Enabled roots also share a static list that gives their order among each other.
 */
#include "engine/ui/UIRoot.h"

#include "engine/data/ObjectPath.h"
#include "engine/ui/UIButton.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/LoadContext.h"
#include "engine/data/NamedValue.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIInheritance.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISpriteMask.h"
#include "engine/ui/UIQuadWriter.h"
#include "engine/ui/UIWidget.h"

namespace engine {

BV_REFLECT(UIRoot, Component, MakeField<UIRoot>("scalingStyle", &UIRoot::scalingStyle_),
           MakeField<UIRoot>("manualHeight", &UIRoot::manualHeight_),
           MakeField<UIRoot>("minimumHeight", &UIRoot::minimumHeight_),
           MakeField<UIRoot>("maximumHeight", &UIRoot::maximumHeight_))

namespace {
constexpr std::pair<std::string_view, UIRoot::Scaling> kScalingNames[] = {{"Constrained", UIRoot::Scaling::Constrained},
                                                                          {"Flexible", UIRoot::Scaling::Flexible}};

// Heights from code that would leave no screen are refused, keeping the last good one.
void SetHeight(float& slot, float height, const char* what, const GameObject* object) {
    // A NaN fails this comparison too, so it is refused along with zero and negative heights.
    if (height > 0.0f) {
        slot = height;
        return;
    }
    Log::Warn("UIRoot '{}': {} {} ignored (must be positive)", object ? object->name : std::string(), what, height);
}
}  // namespace

void FieldCodec<UIRoot::Scaling>::Read(const nlohmann::json& j, UIRoot::Scaling& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kScalingNames, "scaling style");
}

void UIRoot::SetManualHeight(float height) { SetHeight(manualHeight_, height, "manual height", gameObject()); }
void UIRoot::SetMinimumHeight(float height) { SetHeight(minimumHeight_, height, "minimum height", gameObject()); }
void UIRoot::SetMaximumHeight(float height) { SetHeight(maximumHeight_, height, "maximum height", gameObject()); }

float UIRoot::activeHeight() const {
    if (scalingStyle_ == Scaling::Constrained) return manualHeight_;
    // The setters do not compare the two limits, and std::clamp needs its low bound no higher than
    // its high one, so they are ordered here. With limits 320 and 1536, a screen 200 pixels tall
    // gives 320 units and one 800 tall gives 800.
    const float low = std::min(minimumHeight_, maximumHeight_);
    return std::clamp(screenRect().w, low, std::max(minimumHeight_, maximumHeight_));
}

void UIRoot::CheckLoaded(LoadContext& ctx) const {
    const auto positive = [&](float height, const char* field) {
        if (height > 0.0f) return;
        ctx.field += field;
        ctx.Fail("must be positive");
    };
    positive(manualHeight_, ".manualHeight");
    positive(minimumHeight_, ".minimumHeight");
    positive(maximumHeight_, ".maximumHeight");
    if (minimumHeight_ > maximumHeight_) {
        ctx.field += ".minimumHeight";
        ctx.Fail("must not be above maximumHeight");
    }
    // Buttons inside prefabs reach the handlers above them only once the tree is whole.
    for (const UIButton* button : gameObject()->GetComponentsInChildren<UIButton>(true)) {
        // Each button works on a copy of the context, so its path and field do not carry over to
        // the next button or to the caller.
        LoadContext at = ctx;
        at.objectPath = ObjectPath::Of(*button->gameObject());
        at.field = "UIButton";
        button->onClick.CheckBubbling(at, "onClick", *button->gameObject());
    }
}

namespace {

bool HasOwnRoot(const GameObject& object) { return object.GetComponent<UIRoot>() != nullptr; }

std::vector<UIRoot*>& Roots() {
    // Built on first use, so it is ready whatever order static objects are initialised in.
    static std::vector<UIRoot*> roots;
    return roots;
}

}  // namespace

const Camera* UIRoot::camera() const {
    const Camera* best = nullptr;
    // The comparison is strict, so among cameras of equal depth the first in the list wins. Only
    // the root's own layer is tested, not those of the widgets below.
    for (const Camera* c : Camera::allCameras())
        if (c->orthographic() && c->SeesLayer(gameObject()->layer) && (!best || c->depth() < best->depth())) best = c;
    return best;
}

glm::vec4 UIRoot::screenRect() const {
    if (const Camera* c = camera()) return c->pixelRect();
    return {0.0f, 0.0f, static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
}

namespace {
glm::vec2 CentreOf(const glm::vec4& rect) { return glm::vec2(rect.x, rect.y) + glm::vec2(rect.z, rect.w) * 0.5f; }
}  // namespace

// The height alone sets the scale and the width uses it too: a rectangle of 1920 by 1440 pixels at
// 960 units is 1.5 pixels per unit, which makes the virtual screen 1280 by 960.
float UIRoot::pixelsPerUnit() const { return screenRect().w / activeHeight(); }

glm::vec2 UIRoot::size() const {
    const glm::vec4 rect = screenRect();
    return glm::vec2(rect.z, rect.w) / pixelsPerUnit();
}

// With that 1920 by 1440 rectangle starting at the origin, the pixel (1260, 720) is 300 pixels
// right of the centre and becomes (200, 0). UIToScreen undoes exactly these steps.
glm::vec2 UIRoot::ScreenToUI(glm::vec2 screenPoint) const {
    return (screenPoint - CentreOf(screenRect())) / pixelsPerUnit();
}

glm::vec2 UIRoot::UIToScreen(glm::vec2 uiPoint) const { return uiPoint * pixelsPerUnit() + CentreOf(screenRect()); }

void UIRoot::PlaceBeforeCamera(const Camera& camera) {
    const Transform* eye = camera.transform();
    Transform* self = transform();
    // Halfway between the clip planes, so the root's plane is not cut off by either.
    const float distance = (camera.nearClipPlane() + camera.farClipPlane()) * 0.5f;
    // The orthographic size is half the view's height, so twice it has to span activeHeight units:
    // size 5 over 960 units gives about 0.0104.
    const float scale = 2.0f * camera.orthographicSize() / activeHeight();
    const glm::vec3 parentScale = self->parent() ? self->parent()->lossyScale() : glm::vec3(1.0f);
    const glm::vec3 position = eye->position() + eye->forward() * distance;
    const glm::quat rotation = eye->rotation();
    // Dividing by the parent's world scale leaves the root with the wanted scale in the world,
    // whatever it hangs under.
    const glm::vec3 localScale = glm::vec3(scale) / parentScale;
    // Placing is done every frame: a root already in place is left untouched, so the whole UI
    // below it is not marked moved (and everything keyed on transform changes not redone).
    if (self->position() == position && self->rotation() == rotation && self->localScale() == localScale) return;
    self->SetPosition(position);
    self->SetRotation(rotation);
    self->SetLocalScale(localScale);
}

glm::mat4 UIRoot::WidgetToRoot(const UIWidget& widget) const {
    // The root's inverse takes its own placement out again, so moving the root before a camera
    // does not shift its widgets on screen.
    return transform()->worldToLocalMatrix() * widget.transform()->localToWorldMatrix();
}

glm::mat4 UIRoot::RootToScreen() const {
    const float scale = pixelsPerUnit();
    const glm::mat4 centred = glm::translate(glm::mat4(1.0f), glm::vec3(CentreOf(screenRect()), 0.0f));
    // The scale applies to a point before the translation, so units grow around the root's origin,
    // which then lands on the rectangle's centre.
    return glm::scale(centred, glm::vec3(scale, scale, 1.0f));
}

glm::vec2 UIRoot::ScreenToWidget(const UIWidget& widget, glm::vec2 screenPoint) const {
    // Going back through the widget's matrix lets a rotated or scaled widget be tested against its
    // plain localRect. The point is taken to lie in the root's plane, at z 0.
    return glm::vec2(glm::inverse(WidgetToRoot(widget)) * glm::vec4(ScreenToUI(screenPoint), 0.0f, 1.0f));
}

bool UIRoot::Clip::Holds(glm::vec2 screenPoint) const {
    if (!rect.Contains(screenPoint)) return false;
    // Without a mask picture, or with a mask of no area, the rectangle alone decides.
    if (!mask || maskRect.empty()) return true;
    const Image& picture = mask->image();
    if (picture.empty()) return false;
    const glm::vec2 share = (screenPoint - maskRect.min) / maskRect.size();
    // Points on the edge count as inside, so a share of 1 on a picture 64 wide gives 64 and must
    // be clamped to column 63.
    const int x = std::clamp(static_cast<int>(share.x * static_cast<float>(picture.width)), 0, picture.width - 1);
    // The share grows upwards while rows are counted from the top, hence the flip: 0.25 of 64 rows
    // reads row 48.
    const int y = std::clamp(static_cast<int>((1.0f - share.y) * static_cast<float>(picture.height)), 0, picture.height - 1);
    const std::size_t texel = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x);
    // Four bytes per texel with alpha last; a texel at least about half opaque takes the hit.
    return picture.rgba[texel * 4 + 3] >= 128;
}

UIRoot::Clip UIRoot::ClipOf(const GameObject& object, const Clip& clip) const {
    Clip narrowed = clip;
    // The rectangle `area` of the object's space covers on screen.
    const auto onScreen = [&](const UIRect& area) {
        const glm::mat4 toScreen =
            RootToScreen() * transform()->worldToLocalMatrix() * object.transform()->localToWorldMatrix();
        // The box starts at one corner and grows over the other three, so a rotated area clips to
        // its upright bounding box on screen, which is larger than the area itself.
        UIRect box{glm::vec2(toScreen * glm::vec4(area.min, 0, 1)), glm::vec2(toScreen * glm::vec4(area.min, 0, 1))};
        for (const glm::vec2 corner : {area.max, glm::vec2(area.min.x, area.max.y), glm::vec2(area.max.x, area.min.y)}) {
            const glm::vec2 p(toScreen * glm::vec4(corner, 0, 1));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
        return box;
    };
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* panel = dynamic_cast<const UIPanel*>(component.get());
            panel && panel->clipping() == UIPanel::Clipping::Rect) {
            narrowed.rect = narrowed.rect.Intersect(onScreen(panel->clipArea()));
        } else if (const auto* mask = dynamic_cast<const UISpriteMask*>(component.get())) {
            const UIRect area = onScreen(mask->area());
            narrowed.rect = narrowed.rect.Intersect(area);
            if (mask->texture()) {
                // A clip holds one mask picture: a nested textured mask replaces the outer
                // picture, while the outer rectangle still counts through the intersection above.
                narrowed.mask = mask->texture().get();
                narrowed.maskRect = area;
            }
        }
    }
    return narrowed;
}

void UIRoot::Visit(const GameObject& object, float alpha, int depthOffset, const Clip& clip) {
    if (!object.activeInHierarchy()) return;
    const UIInheritance::Share own = UIInheritance::Of(object);
    // Shares multiply down the tree: 0.5 under 0.5 gives 0.25. Depth offsets add up instead.
    alpha *= own.alpha;
    depthOffset += own.depthOffset;
    // Leaving here drops the children as well, since nothing below a zero can become visible.
    if (alpha <= 0.0f) return;
    // An object's clip holds for its own widgets too, not only for its children.
    const Clip narrowed = ClipOf(object, clip);
    // The list's size at the time of adding serves as the hierarchy order, so a parent comes
    // before its children.
    for (const auto& component : object.components())
        if (auto* widget = dynamic_cast<UIWidget*>(component.get()); widget && widget->enabled())
            entries_.push_back(
                {widget, depthOffset + widget->depth(), static_cast<int>(entries_.size()), alpha, narrowed});
    // A child with a root of its own is passed over with its whole subtree, or its widgets would
    // be listed by both roots.
    for (const Transform* child : object.transform()->children())
        if (!HasOwnRoot(*child->gameObject())) Visit(*child->gameObject(), alpha, depthOffset, narrowed);
}

void UIRoot::Refresh() {
    // Placement comes before the walk because the clips are computed from the transforms it
    // changes.
    if (const Camera* c = camera()) PlaceBeforeCamera(*c);
    entries_.clear();
    const glm::vec4 all = OverlayQuad::kNoClip;
    Visit(*gameObject(), 1.0f, 0, {{{all.x, all.y}, {all.z, all.w}}, nullptr, {}});
    // No two entries share an order, so the result is fully determined although std::sort is not
    // stable.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
}

bool UIRoot::Holds(const Entry& entry, glm::vec2 screenPoint) const {
    // The clip is tested in screen pixels and the widget's rectangle in widget space, so each gets
    // the point in its own form.
    return entry.clip.Holds(screenPoint) &&
           entry.widget->localRect().Contains(ScreenToWidget(*entry.widget, screenPoint));
}

UIWidget* UIRoot::Raycast(glm::vec2 screenPoint) {
    Refresh();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (Holds(*it, screenPoint)) return it->widget;
    return nullptr;
}

void UIRoot::WidgetsAt(glm::vec2 screenPoint, std::vector<UIWidget*>& out) {
    Refresh();
    // Results are added to what `out` already holds; clearing it is up to the caller.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (Holds(*it, screenPoint)) out.push_back(it->widget);
}

void UIRoot::TopFirst(std::vector<UIWidget*>& out) {
    Refresh();
    // Clips are not looked at here, so a widget clipped away entirely is still listed.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) out.push_back(it->widget);
}

const std::vector<UIRoot*>& UIRoot::list() { return Roots(); }

void UIRoot::TopFirstRoots(std::vector<UIRoot*>& out) {
    out.clear();
    for (auto it = Roots().rbegin(); it != Roots().rend(); ++it)
        if (!(*it)->camera()) out.push_back(*it);
    // Only the part from here on is sorted by depth. Take A and D without a camera, B at depth 3
    // and C at depth 1, enabled as A, B, C, D: the passes give D, A, C, B and the sort makes it D,
    // A, B, C. Equal depths stay last enabled first.
    const std::size_t firstWithCamera = out.size();
    for (auto it = Roots().rbegin(); it != Roots().rend(); ++it)
        if ((*it)->camera()) out.push_back(*it);
    // Stable without the buffer std::stable_sort takes: touches meet deeper cameras first.
    for (std::size_t i = firstWithCamera + 1; i < out.size(); ++i)
        for (std::size_t j = i; j > firstWithCamera && out[j - 1]->camera()->depth() < out[j]->camera()->depth(); --j)
            std::swap(out[j - 1], out[j]);
}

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
        UIQuadWriter writer(out, worldToScreen * e.widget->transform()->localToWorldMatrix(), e.alpha,
                            {e.clip.rect.min.x, e.clip.rect.min.y, e.clip.rect.max.x, e.clip.rect.max.y}, e.clip.mask,
                            {e.clip.maskRect.min.x, e.clip.maskRect.min.y, e.clip.maskRect.max.x, e.clip.maskRect.max.y});
        // A Draw must not call anything that refreshes this root, such as Raycast: that would
        // rebuild entries_ while this loop runs over it.
        e.widget->Draw(writer);
    }
}

void UIRoot::OnEnable() {
    RegisterOverlay();
    // Added at the end, so a root that is disabled and enabled again moves behind the others in
    // the list and draws over them.
    Roots().push_back(this);
}

void UIRoot::OnDisable() {
    UnregisterOverlay();
    std::erase(Roots(), this);
}

}  // namespace engine
