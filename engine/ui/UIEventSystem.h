#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/input/InputRouter.h"

namespace engine {

class Component;
class GameObject;
class KeyTracker;
class UIBackHandler;
class UIPointerHandler;
class UIWidget;
class UIColliderRaycaster;
class UIRoot;
struct Touch;

// Routes each frame's touch and back key to the UI, in the input stage right after the
// poll, so handlers run in the event's frame before its fixed steps and the game's
// FixedUpdate and Update of that frame read what is left.
//
// Receivers: a drawn widget (UIRoot's draw rules) with an active, enabled
// UIPointerHandler component on its object or an ancestor — the nearest such object is
// the receiver — or a widget that blocksTouches (a backdrop: the touch is taken, nobody
// hears it). Other widgets let touches through. Top first: the roots as
// UIRoot::TopFirstRoots orders them, then draw depth and hierarchy as drawn; after every
// root, the colliders the cameras with a UIColliderRaycaster cast at. A touch that begins on a receiver is hidden from
// Input until its release, whatever happens to the widget meanwhile; one that begins
// elsewhere stays the game's. Hits use the layout as last drawn (nothing moves it between
// the render stage and the next poll).
//
// The back key goes to the top-most UIBackHandler (see there); taken, the game sees no
// Escape that frame and the application's OnBackKey is not sent.
class UIEventSystem final : public InputRouter {
public:
    // Pixels the touch must move from its press before a drag starts.
    static constexpr float kDragThreshold = 10.0f;

    UIEventSystem();
    ~UIEventSystem() override;
    UIEventSystem(const UIEventSystem&) = delete;
    UIEventSystem& operator=(const UIEventSystem&) = delete;

    // Gives `input` a new event system as its router; returns it.
    static UIEventSystem* Install(InputSystem& input);
    // The live one (the most recently made); null while none lives.
    static UIEventSystem* Current() { return current_; }

    // Where the pointer is now, in pixels from the bottom-left.
    glm::vec2 pointerPosition() const { return position_; }
    // The receiver the touch being routed began on (null when none, or gone).
    GameObject* pressed() const { return pressed_.get(); }
    // The object hearing the drag under way; null when none.
    GameObject* dragged() const { return dragging_ ? dragged_.get() : nullptr; }

    // The receiver at a screen point; null when the point is the game's.
    GameObject* ReceiverAt(glm::vec2 screenPoint);

    void Route(InputSystem& input) override;

private:
    using Call = void (*)(UIPointerHandler&, glm::vec2);

    void Press(const Touch& touch, InputSystem& input);
    void Move(glm::vec2 position);
    void Release(const Touch& touch);
    void RouteBackKey(InputSystem& input);
    UIBackHandler* TopBackHandler();
    // Calls `call` on every active, enabled handler of `target`, each checked at its turn.
    void Deliver(GameObject* target, Call call, glm::vec2 delta = glm::vec2(0.0f));

    Handle<GameObject> pressed_;
    Handle<GameObject> dragged_;
    bool routing_ = false;   // a touch taken by the UI is under way
    bool dragging_ = false;
    bool pressOpen_ = false;  // the pressed receiver has not heard OnPress(false) yet
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 touchPosition_{0.0f};  // of the routed touch, as last seen
    glm::vec2 position_{0.0f};
    // Reused buffers.
    std::vector<UIWidget*> widgets_;
    std::vector<UIRoot*> roots_;  // top-most first, reused
    std::vector<UIColliderRaycaster*> raycasters_;
    std::vector<Handle<Component>> handlers_;
    inline static UIEventSystem* current_ = nullptr;
};

}  // namespace engine
