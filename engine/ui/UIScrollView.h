#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UINotification.h"
#include "engine/ui/UIPointerHandler.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIPanel;

// Drags `content` (an object below it) along `movement`'s axes inside the clipping panel on
// its own object. Released, the content glides on with the drag's speed, slowing by
// `momentumDamping` per second, until it stops (onStoppedMoving). With `restrictWithinPanel`
// a content larger than the clip always covers it and a smaller one stays inside it.
// onDragFinished is raised at each release. A drag that starts on a button inside scrolls.
class UIScrollView final : public Behaviour, public UIPointerHandler {
    BV_COMPONENT(UIScrollView)
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };

    UINotification onDragFinished;
    UINotification onStoppedMoving;

    Movement movement() const { return movement_; }
    void SetMovement(Movement movement) { movement_ = movement; }
    GameObject* content() const { return content_.get(); }
    // Its place now is where ResetPosition brings it back to.
    void SetContent(GameObject* content);
    bool isDragging() const { return dragging_; }
    // Content units per second it glides at now.
    glm::vec2 velocity() const { return velocity_; }
    bool restrictWithinPanel() const { return restrict_; }
    void SetRestrictWithinPanel(bool restrict) { restrict_ = restrict; }
    float momentumDamping() const { return damping_; }
    void SetMomentumDamping(float perSecond) { damping_ = perSecond; }

    // Moves the content by `offset` UI units (on its axes), kept inside when restricted.
    void MoveRelative(glm::vec2 offset);
    // The content back where it started, still.
    void ResetPosition();
    // Ends the glide at once (without onStoppedMoving).
    void StopMoving() { velocity_ = glm::vec2(0.0f); }
    // The clip rectangle in this object's space; the content's widgets' bounds there.
    UIRect viewArea() const;
    UIRect contentBounds() const;

    void OnPress(bool isDown) override;
    void OnDragStart() override;
    void OnDrag(glm::vec2 delta) override;
    void OnDragEnd() override;
    bool takesDrags() const override { return true; }

    void Awake() override;
    void Update() override;

    // Data: a clipping panel on its object and a content below it.
    void CheckLoaded(LoadContext& ctx) const;

private:
    glm::vec2 Axes() const;
    // The shift that brings the content back inside; zero when it is.
    glm::vec2 OverShoot() const;

    Movement movement_ = Movement::Horizontal;
    Handle<GameObject> content_;
    bool restrict_ = true;
    float damping_ = 6.0f;
    glm::vec3 startPosition_{0.0f};
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    bool moving_ = false;
};

template <>
struct FieldCodec<UIScrollView::Movement> {
    static void Read(const nlohmann::json& j, UIScrollView::Movement& out, LoadContext& ctx);
    static void Copy(const UIScrollView::Movement& src, UIScrollView::Movement& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
