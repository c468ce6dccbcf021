/*
 * Springs a scroll view's content until a chosen child sits at the view's centre. A finished drag
 * calls Recenter, which picks the nearest active child and hands it to CenterOn; that fixes the
 * target position once, and Update closes in on it frame by frame. A new drag or disabling the
 * component drops the spring without raising onCenter.
 */
#include "engine/ui/UICenterOnChild.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIScrollView.h"

namespace engine {

BV_REFLECT(UICenterOnChild, Behaviour,
           MakeField<UICenterOnChild>("springStrength", &UICenterOnChild::springStrength_),
           MakeField<UICenterOnChild>("onCenter", &UICenterOnChild::onCenter))

namespace {
// Closer than this (UI units) the spring has arrived.
constexpr float kArrived = 0.5f;
}  // namespace

UIScrollView* UICenterOnChild::scrollView() const {
    const Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponentInParent<UIScrollView>(true) : nullptr;
}

// Needs a scroll view above, which CenterOn checks first. With the centre at x 0 and the child at
// x 120 the shift is -120, so content at x 30 must go to -90.
glm::vec3 UICenterOnChild::ContentPositionFor(const Transform& child) const {
    const UIScrollView* view = scrollView();
    const Transform* viewSpace = view->transform();
    const glm::vec2 childAt(viewSpace->worldToLocalMatrix() * glm::vec4(child.position(), 1.0f));
    glm::vec2 shift = view->viewArea().center() - childAt;
    // An axis the view does not scroll keeps its position, even if the child is off centre there.
    if (view->movement() == UIScrollView::Movement::Horizontal) shift.y = 0.0f;
    if (view->movement() == UIScrollView::Movement::Vertical) shift.x = 0.0f;
    return transform()->localPosition() + glm::vec3(shift, 0.0f);
}

void UICenterOnChild::CenterOn(Transform* child) {
    UIScrollView* view = scrollView();
    if (!view || !child) return;
    // The view's own motion is stopped first, as it would move the same content as the spring.
    view->StopMoving();
    centered_ = child->gameObject();
    target_ = ContentPositionFor(*child);
    springing_ = true;
}

void UICenterOnChild::Recenter() {
    UIScrollView* view = scrollView();
    if (!view) return;
    const Transform* viewSpace = view->transform();
    const glm::vec2 centre = view->viewArea().center();
    Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Transform* child : transform()->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        const glm::vec2 at(viewSpace->worldToLocalMatrix() * glm::vec4(child->position(), 1.0f));
        // Strictly less, so of two equally near children the earlier one wins. With no active
        // child `nearest` stays null and CenterOn does nothing.
        if (const float d = glm::distance(at, centre); d < best) {
            best = d;
            nearest = child;
        }
    }
    CenterOn(nearest);
}

void UICenterOnChild::OnEnable() {
    if (UIScrollView* view = scrollView()) dragToken_ = view->onDragFinished.Add(this, [this] { Recenter(); });
}

void UICenterOnChild::OnDisable() {
    if (UIScrollView* view = scrollView()) view->onDragFinished.Remove(dragToken_);
    springing_ = false;
}

void UICenterOnChild::Update() {
    if (!springing_) return;
    // The user's drag wins; its end calls Recenter and starts a new spring.
    if (const UIScrollView* view = scrollView(); view && view->isDragging()) {
        springing_ = false;
        return;
    }
    const glm::vec3 at = transform()->localPosition();
    // Exponential decay makes the pace independent of the frame rate: at strength 8 one step of
    // 1/30 s covers about 23% of the way, as do two steps of 1/60 s at about 12.5% each.
    const float follow = 1.0f - std::exp(-springStrength_ * Time::deltaTime());
    const glm::vec3 next = at + (target_ - at) * follow;
    if (glm::distance(next, target_) > kArrived) {
        transform()->SetLocalPosition(next);
        return;
    }
    transform()->SetLocalPosition(target_);
    // Cleared before the raise, so a handler that calls CenterOn starts a new spring that is not
    // wiped out afterwards.
    springing_ = false;
    onCenter.Raise();
}

void UICenterOnChild::CheckLoaded(LoadContext& ctx) const {
    const UIScrollView* view = scrollView();
    if (!view || view->content() != gameObject())
        ctx.Fail("centring on a child needs its object to be the content of a UIScrollView above it");
    onCenter.Check(ctx, "onCenter");
}

}  // namespace engine
