/*
 * Scrolls a content object under a panel's clip area, by dragging and then by a glide that slows
 * down. Both feed MoveRelative, which shifts the content along the permitted axes and pulls it
 * back when it passes an edge. A drag also builds up velocity_, in units per second; its end
 * decides whether Update carries the motion on. dragging_ keeps Update out while a drag is under
 * way, and moving_ is true only during a glide.
 */
#include "engine/ui/UIScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/NamedValue.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

BV_REFLECT(UIScrollView, Behaviour,
           MakeField<UIScrollView>("movement", &UIScrollView::movement_),
           MakeField<UIScrollView>("content", &UIScrollView::content_),
           MakeField<UIScrollView>("restrictWithinPanel", &UIScrollView::restrict_),
           MakeField<UIScrollView>("momentumDamping", &UIScrollView::damping_),
           MakeField<UIScrollView>("onDragFinished", &UIScrollView::onDragFinished),
           MakeField<UIScrollView>("onStoppedMoving", &UIScrollView::onStoppedMoving))

namespace {

constexpr std::pair<std::string_view, UIScrollView::Movement> kMovementNames[] = {
    {"Horizontal", UIScrollView::Movement::Horizontal},
    {"Vertical", UIScrollView::Movement::Vertical},
    {"Unrestricted", UIScrollView::Movement::Unrestricted}};

// Below this speed (units per second) a glide has stopped.
constexpr float kStopSpeed = 1.0f;

// The shift along one axis that brings [lo, hi] back over (or inside) [viewLo, viewHi].
float AxisShift(float lo, float hi, float viewLo, float viewHi) {
    // Content at least as large as the view must keep covering it: 20..320 over a view of 0..100
    // leaves a gap at the low side and returns -20.
    if (hi - lo >= viewHi - viewLo) {
        if (lo > viewLo) return viewLo - lo;
        if (hi < viewHi) return viewHi - hi;
        return 0.0f;
    }
    // Smaller content must stay inside the view: 90..130 in 0..100 returns -30.
    if (lo < viewLo) return viewLo - lo;
    if (hi > viewHi) return viewHi - hi;
    return 0.0f;
}

}  // namespace

void FieldCodec<UIScrollView::Movement>::Read(const nlohmann::json& j, UIScrollView::Movement& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kMovementNames, "movement");
}

// Passing the loaded content through SetContent records its start position, which ResetPosition
// needs.
void UIScrollView::Awake() { SetContent(content_.get()); }

void UIScrollView::SetContent(GameObject* content) {
    content_ = content;
    // The position at the time of the call becomes the one to reset to; null leaves the old one in
    // place.
    if (content) startPosition_ = content->transform()->localPosition();
}

glm::vec2 UIScrollView::Axes() const {
    switch (movement_) {
        case Movement::Horizontal: return {1.0f, 0.0f};
        case Movement::Vertical: return {0.0f, 1.0f};
        case Movement::Unrestricted: break;
    }
    return {1.0f, 1.0f};
}

UIRect UIScrollView::viewArea() const {
    const auto* panel = GetComponent<UIPanel>();
    // Without a panel the view is an empty rectangle at the origin.
    return panel ? panel->clipArea() : UIRect{};
}

UIRect UIScrollView::contentBounds() const {
    GameObject* content = content_.get();
    if (!content) return {};
    bool any = false;
    UIRect bounds;
    // Bounds are measured in the scroll view's own space, so they can be compared with the panel's
    // clip area.
    const glm::mat4 toHere = transform()->worldToLocalMatrix();
    for (const UIWidget* w : content->GetComponentsInChildren<UIWidget>()) {
        const UIRect r = w->localRect();
        const glm::mat4 m = toHere * w->transform()->localToWorldMatrix();
        for (const glm::vec2 c : {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)}) {
            const glm::vec2 p(m * glm::vec4(c, 0, 1));
            // The first corner starts the box; growing it from the default rectangle would wrongly
            // take in the origin. Content without widgets yields that default, a box of zero size.
            bounds.min = any ? glm::min(bounds.min, p) : p;
            bounds.max = any ? glm::max(bounds.max, p) : p;
            any = true;
        }
    }
    return bounds;
}

glm::vec2 UIScrollView::OverShoot() const {
    if (!restrict_ || !content_) return glm::vec2(0.0f);
    const UIRect view = viewArea(), bounds = contentBounds();
    // Multiplying by the axes drops any overshoot in a direction the view does not scroll.
    return glm::vec2(AxisShift(bounds.min.x, bounds.max.x, view.min.x, view.max.x),
                     AxisShift(bounds.min.y, bounds.max.y, view.min.y, view.max.y)) *
           Axes();
}

void UIScrollView::MoveRelative(glm::vec2 offset) {
    GameObject* content = content_.get();
    if (!content) return;
    Transform* t = content->transform();
    t->SetLocalPosition(t->localPosition() + glm::vec3(offset * Axes(), 0.0f));
    // Measured after the move, since the bounds come from the content's current transforms.
    // AxisShift returns an exact zero when nothing is to be corrected, so the comparison below
    // needs no tolerance.
    const glm::vec2 back = OverShoot();
    if (back == glm::vec2(0.0f)) return;
    t->SetLocalPosition(t->localPosition() + glm::vec3(back, 0.0f));
    // Against an edge the glide ends on that axis.
    if (back.x != 0.0f) velocity_.x = 0.0f;
    if (back.y != 0.0f) velocity_.y = 0.0f;
}

void UIScrollView::ResetPosition() {
    velocity_ = glm::vec2(0.0f);
    // A glide cut short here ends without onStoppedMoving being raised.
    moving_ = false;
    if (content_) content_->transform()->SetLocalPosition(startPosition_);
}

void UIScrollView::OnPress(bool isDown) {
    if (isDown) StopMoving();
}

void UIScrollView::OnDragStart() {
    dragging_ = true;
    velocity_ = glm::vec2(0.0f);
}

void UIScrollView::OnDrag(glm::vec2 delta) {
    const UIRoot* r = GetComponentInParent<UIRoot>(true);
    // The drag arrives in pixels: 30 at 1.5 pixels per unit moves the content by 20 units. With no
    // root above, a pixel counts as a unit.
    const glm::vec2 units = delta / (r ? r->pixelsPerUnit() : 1.0f);
    MoveRelative(units);
    // The glide keeps the speed of the last frames of the drag.
    const float dt = std::max(Time::deltaTime(), 1e-4f);
    // Each frame goes halfway to the current speed, so a steady 600 from rest gives 300, 450, 525.
    // The floor on dt prevents a division by zero when no time has passed.
    velocity_ = glm::mix(velocity_, units * Axes() / dt, 0.5f);
}

void UIScrollView::OnDragEnd() {
    dragging_ = false;
    moving_ = glm::length(velocity_) > kStopSpeed;
    onDragFinished.Raise();
    // moving_ is read again after the handlers have run, so one that calls ResetPosition gets
    // onStoppedMoving at once. Otherwise a glide leaves that event to Update.
    if (!moving_) onStoppedMoving.Raise();
}

void UIScrollView::Update() {
    if (dragging_ || !moving_) return;
    const float dt = Time::deltaTime();
    MoveRelative(velocity_ * dt);
    // Exponential decay does not depend on the frame rate: with a damping of 2, half a second
    // leaves about 37% of the speed, in however many frames.
    velocity_ *= std::exp(-damping_ * dt);
    if (glm::length(velocity_) > kStopSpeed) return;
    // The state is cleared before the event, so handlers find the view already at rest.
    velocity_ = glm::vec2(0.0f);
    moving_ = false;
    onStoppedMoving.Raise();
}

void UIScrollView::CheckLoaded(LoadContext& ctx) const {
    const auto* panel = GetComponent<UIPanel>();
    if (!panel || panel->clipping() != UIPanel::Clipping::Rect)
        ctx.Fail("a scroll view needs a UIPanel with clipping Rect on its object");
    // The scroll view's own object is ruled out because moving it would carry the panel along, and
    // the content would never shift against the view.
    if (!content_ || !content_->transform()->IsChildOf(transform()) || content_.get() == gameObject()) {
        ctx.field += ".content";
        ctx.Fail("must name an object below the scroll view");
    }
    onDragFinished.Check(ctx, "onDragFinished");
    onStoppedMoving.Check(ctx, "onStoppedMoving");
}

}  // namespace engine
