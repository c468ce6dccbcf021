/*
 * Works out a widget's rectangle from its size and pivot and places it by up to four edge anchors.
 * LateUpdate calls ResolveAnchors, which settles each target through SettleTarget, then reads the
 * edges through EdgeAt and AnchorRect in the parent's space and writes back size and local
 * position. Targets are thus placed before the widgets that depend on them, whatever order those
 * update in. resolving_ stops the recursion on a cycle, and placedFrame_ spares a widget a second
 * placement in the same frame.
 */
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/data/NamedValue.h"
#include "engine/ui/UIInheritance.h"
#include "engine/ui/UIRoot.h"

namespace engine {

BV_REFLECT(UIWidget, Component,
           MakeField<UIWidget>("width", &UIWidget::width_),
           MakeField<UIWidget>("height", &UIWidget::height_),
           MakeField<UIWidget>("pivot", &UIWidget::pivot_),
           MakeField<UIWidget>("depth", &UIWidget::depth_),
           MakeField<UIWidget>("color", &UIWidget::color_),
           MakeField<UIWidget>("alpha", &UIWidget::alpha_),
           MakeField<UIWidget>("blocksTouches", &UIWidget::blocksTouches_),
           MakeField<UIWidget>("leftAnchor", &UIWidget::leftAnchor),
           MakeField<UIWidget>("rightAnchor", &UIWidget::rightAnchor),
           MakeField<UIWidget>("bottomAnchor", &UIWidget::bottomAnchor),
           MakeField<UIWidget>("topAnchor", &UIWidget::topAnchor),
           MakeField<UIWidget>("anchorUpdate", &UIWidget::anchorUpdate))

namespace {

constexpr std::pair<std::string_view, UIWidget::AnchorUpdate> kAnchorUpdateNames[] = {
    {"OnStart", UIWidget::AnchorUpdate::OnStart},
    {"OnUpdate", UIWidget::AnchorUpdate::OnUpdate},
};

// The bounding box of `rect` (in the space of `from`) seen from `space` (null: the world).
UIRect RectIn(const UIRect& rect, const Transform& from, const Transform* space) {
    // Goes through the world, so the two transforms need not be related.
    const glm::mat4 toSpace = (space ? space->worldToLocalMatrix() : glm::mat4(1.0f)) * from.localToWorldMatrix();
    const std::array<glm::vec2, 4> corners{rect.min, glm::vec2(rect.max.x, rect.min.y), rect.max,
                                           glm::vec2(rect.min.x, rect.max.y)};
    // Starts as a single transformed corner, not as zero, which would pull the origin into the
    // box.
    UIRect box{glm::vec2(toSpace * glm::vec4(rect.min, 0, 1)), glm::vec2(toSpace * glm::vec4(rect.min, 0, 1))};
    // All four corners are needed: under a rotation any of them may be the outermost.
    for (const glm::vec2& c : corners) {
        const glm::vec2 p(toSpace * glm::vec4(c, 0, 1));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

UIWidget* ParentWidget(const UIWidget& widget) {
    // Looks at the direct parent only; a widget further up does not count.
    const Transform* parent = widget.transform()->parent();
    return parent ? parent->gameObject()->GetComponent<UIWidget>() : nullptr;
}

// The widget a point measures against: its target, the parent's widget, or none (the screen).
UIWidget* TargetOf(const UIAnchorPoint& point, const UIWidget& owner) {
    // Null sends AnchorRect to the root's rectangle. A parent without a widget ends there too.
    if (point.screen) return nullptr;
    return point.target ? point.target.get() : ParentWidget(owner);
}

// Whether following anchor targets from `from` reaches `goal`. Cycles that miss `goal` are
// left to their own widgets' checks: the depth bounds the walk.
bool LeadsTo(const UIWidget* from, const UIWidget& goal, int depth) {
    // A cycle that never meets the goal would otherwise recurse without end.
    if (!from || depth > 64) return false;
    if (from == &goal) return true;
    // Edges without an explicit target count through the parent's widget, so a parent anchored to
    // its own child is found as well.
    for (const auto* edge : {&from->leftAnchor, &from->rightAnchor, &from->bottomAnchor, &from->topAnchor})
        if (*edge && LeadsTo(TargetOf(**edge, *from), goal, depth + 1)) return true;
    return false;
}

}  // namespace

void FieldCodec<UIWidget::AnchorUpdate>::Read(const nlohmann::json& j, UIWidget::AnchorUpdate& out,
                                              LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kAnchorUpdateNames, "anchor update");
}

UIRect UIWidget::localRect() const {
    const glm::vec2 size(width_, height_);
    // The pivot is the origin: a width of 100 with pivot 0.5 spans -50..50, with pivot 0 it spans
    // 0..100.
    const glm::vec2 min = -pivot_ * size;
    return {min, min + size};
}

// Alpha multiplies down the hierarchy while depth, below, adds up.
float UIWidget::finalAlpha() const { return color_.a * UIInheritance::Above(*this).alpha; }

int UIWidget::drawDepth() const { return depth_ + UIInheritance::Above(*this).depthOffset; }

UIRoot* UIWidget::root() const { return GetComponentInParent<UIRoot>(true); }

// Anchors all four edges to the target while keeping the present rectangle: each point gets the
// matching edge of the target plus the distance to it now.
void UIWidget::SetAnchor(UIWidget* target) {
    const Transform* space = transform()->parent();
    auto make = [&](int axis, bool high) {
        auto point = std::make_shared<UIAnchorPoint>();
        point->target = target;
        const UIRect mine = RectIn(localRect(), *transform(), space);
        const float edge = high ? mine.max[axis] : mine.min[axis];
        point->relative = high ? 1.0f : 0.0f;
        // `relative` must be set first, because EdgeAt reads it. With this right edge at 40 and
        // the target's at 100 the offset is -60.
        point->absolute = edge - EdgeAt(*point, axis, space);
        return point;
    };
    leftAnchor = make(0, false);
    rightAnchor = make(0, true);
    bottomAnchor = make(1, false);
    topAnchor = make(1, true);
    UpdateAnchors();
}

UIRect UIWidget::AnchorRect(const UIAnchorPoint& point, const Transform* space) const {
    if (const UIWidget* target = TargetOf(point, *this)) return RectIn(target->localRect(), *target->transform(), space);
    const UIRoot* r = root();
    // Under no root there is no screen to measure, so the rectangle is empty at the origin.
    if (!r) return {};
    // The root's rectangle is centred on its own origin.
    const glm::vec2 half = r->size() * 0.5f;
    return RectIn({-half, half}, *r->transform(), space);
}

float UIWidget::EdgeAt(const UIAnchorPoint& point, int axis, const Transform* space) const {
    const UIRect rect = AnchorRect(point, space);
    // Over a span of 0..200, relative 0.5 and absolute -10 give 90.
    return rect.min[axis] + point.relative * (rect.max[axis] - rect.min[axis]) + point.absolute;
}

bool UIWidget::SettleTarget(const UIAnchorPoint& point) {
    UIWidget* target = TargetOf(point, *this);
    if (!target) return true;
    // The target is further up this same call chain, so its rectangle is not final and resolving
    // it again would never end. The caller drops this edge.
    if (target->resolving_) {
        Log::Warn("UI anchors: '{}' and '{}' anchor to each other; the link to '{}' is ignored", gameObject()->name,
                  target->gameObject()->name, target->gameObject()->name);
        return false;
    }
    // Brings the target up to date before its edges are read; it returns at once if already placed
    // this frame.
    target->ResolveAnchors();
    return true;
}

void UIWidget::ResolveAnchors() {
    if (!isAnchored() || resolving_ || placedFrame_ == Time::frameCount()) return;
    resolving_ = true;
    // Edges are measured in the parent's space because that is where the local position lives.
    const Transform* space = transform()->parent();
    glm::vec3 position = transform()->localPosition();
    glm::vec2 size(width_, height_);
    // Indexed by axis: 0 pairs left with right, 1 pairs bottom with top.
    const std::array<const std::shared_ptr<UIAnchorPoint>*, 2> low{&leftAnchor, &bottomAnchor};
    const std::array<const std::shared_ptr<UIAnchorPoint>*, 2> high{&rightAnchor, &topAnchor};
    for (int axis = 0; axis < 2; ++axis) {
        const UIAnchorPoint* lo = low[axis]->get();
        const UIAnchorPoint* hi = high[axis]->get();
        // A dropped edge leaves the opposite one in force, so the axis falls back to a single
        // anchor.
        if (lo && !SettleTarget(*lo)) lo = nullptr;
        if (hi && !SettleTarget(*hi)) hi = nullptr;
        // An axis without anchors keeps its size and position.
        if (!lo && !hi) continue;
        const float loEdge = lo ? EdgeAt(*lo, axis, space) : 0.0f;
        const float hiEdge = hi ? EdgeAt(*hi, axis, space) : 0.0f;
        // Only two edges set the size; one alone moves the widget. Crossed edges give zero, not a
        // negative size.
        if (lo && hi) size[axis] = std::max(hiEdge - loEdge, 0.0f);
        // Turns an edge into the pivot's position. With pivot 0.5 and size 100, a low edge at 10
        // gives 60, and a high edge alone at 200 gives 150.
        position[axis] = lo ? loEdge + pivot_[axis] * size[axis] : hiEdge - (1.0f - pivot_[axis]) * size[axis];
    }
    width_ = size.x;
    height_ = size.y;
    transform()->SetLocalPosition(position);
    placedFrame_ = Time::frameCount();
    anchorsPlaced_ = true;
    resolving_ = false;
}

void UIWidget::LateUpdate() {
    // The flag is set only by a real placement, so a widget that gets its anchors later is still
    // placed once.
    if (anchorUpdate == AnchorUpdate::OnStart && anchorsPlaced_) return;
    ResolveAnchors();
}

void UIWidget::FailField(LoadContext& ctx, const char* field, const std::string& what) {
    ctx.field += ".";
    ctx.field += field;
    ctx.Fail(what);
}

void UIWidget::CheckLoaded(LoadContext& ctx) const {
    if (width_ < 0.0f) FailField(ctx, "width", "must not be negative");
    if (height_ < 0.0f) FailField(ctx, "height", "must not be negative");
    if (alpha_ < 0.0f || alpha_ > 1.0f) FailField(ctx, "alpha", "must lie in 0..1");
    const std::pair<const char*, const UIAnchorPoint*> edges[] = {{"leftAnchor", leftAnchor.get()},
                                                                 {"rightAnchor", rightAnchor.get()},
                                                                 {"bottomAnchor", bottomAnchor.get()},
                                                                 {"topAnchor", topAnchor.get()}};
    for (const auto& [field, point] : edges) {
        if (!point) continue;
        if (point->relative < 0.0f || point->relative > 1.0f)
            FailField(ctx, (std::string(field) + ".relative").c_str(), "must lie in 0..1");
        // Starts at the target, not at this widget, since LeadsTo would otherwise match at once.
        // The edge named in the error is the one the cycle leaves by.
        if (LeadsTo(TargetOf(*point, *this), *this, 0))
            FailField(ctx, field, "the anchors' targets lead back to '" + gameObject()->name + "' (a cycle)");
    }
}

}  // namespace engine
