/*
 * Routes the pointer and the back key to UI objects before the game sees them. A touch that begins
 * over a receiver is taken from the game and stays with that object: Press records it, Move may
 * turn it into a drag, and Release ends the drag or press and decides on a click. Objects are held
 * through handles across frames, since a handler may destroy them. The root and widget lists are
 * scratch buffers, refilled by each search.
 */
#include "engine/ui/UIEventSystem.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UIBackHandler.h"
#include "engine/ui/UIColliderRaycaster.h"
#include "engine/ui/UIPointerHandler.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// Filters out disabled components and inactive objects. The cast goes sideways, as a handler
// interface is a separate base from Component.
UIPointerHandler* LiveHandler(Component* component) {
    if (!component || !component->enabled() || !component->gameObject()->activeInHierarchy()) return nullptr;
    return dynamic_cast<UIPointerHandler*>(component);
}

template <class Accept>
bool HasHandler(const GameObject& object, Accept accept) {
    for (const auto& component : object.components())
        if (UIPointerHandler* handler = LiveHandler(component.get()); handler && accept(*handler)) return true;
    return false;
}

// From `from` up to its root, the first object with a handler `accept` takes.
template <class Accept>
GameObject* NearestUp(GameObject* from, Accept accept) {
    if (!from) return nullptr;
    // The root itself is still tested before the climb stops. An object under no root, such as a
    // collider in the scene, is climbed to the top of its hierarchy.
    const UIRoot* root = from->GetComponentInParent<UIRoot>(true);
    for (Transform* t = from->transform(); t; t = t->parent()) {
        if (HasHandler(*t->gameObject(), accept)) return t->gameObject();
        if (root && t == root->transform()) break;
    }
    return nullptr;
}

bool AnyHandler(const UIPointerHandler&) { return true; }
bool DragTaker(const UIPointerHandler& handler) { return handler.takesDrags(); }

bool Finishing(const Touch& touch) { return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled; }

}  // namespace

UIEventSystem::UIEventSystem() { current_ = this; }

UIEventSystem::~UIEventSystem() {
    // A newer system may have taken over `current_`; it must not be cleared then.
    if (current_ == this) current_ = nullptr;
}

UIEventSystem* UIEventSystem::Install(InputSystem& input) {
    auto system = std::make_unique<UIEventSystem>();
    UIEventSystem* raw = system.get();
    // The input system owns the router from here on; the returned pointer is only borrowed.
    input.SetRouter(std::move(system));
    return raw;
}

GameObject* UIEventSystem::ReceiverAt(glm::vec2 screenPoint) {
    UIRoot::TopFirstRoots(roots_);
    for (UIRoot* root : roots_) {
        widgets_.clear();
        root->WidgetsAt(screenPoint, widgets_);
        for (UIWidget* widget : widgets_) {
            if (GameObject* receiver = NearestUp(widget->gameObject(), AnyHandler)) return receiver;
            // A blocking widget without a handler becomes the receiver itself: nothing hears the
            // touch, but neither what lies behind nor the game gets it.
            if (widget->blocksTouches()) return widget->gameObject();
        }
    }
    // Colliders are tried only when no root had a receiver.
    UIColliderRaycaster::TopFirst(raycasters_);
    for (const UIColliderRaycaster* raycaster : raycasters_)
        if (GameObject* receiver = NearestUp(raycaster->Cast(screenPoint), AnyHandler)) return receiver;
    return nullptr;
}

void UIEventSystem::Deliver(GameObject* target, Call call, glm::vec2 delta) {
    if (!target) return;
    handlers_.clear();
    for (const auto& component : target->components())
        if (LiveHandler(component.get())) handlers_.emplace_back(component.get());
    // Handlers are collected first and looked up again here, because an earlier call may have
    // disabled or destroyed a later one.
    for (const Handle<Component>& handle : handlers_)
        if (UIPointerHandler* handler = LiveHandler(handle.get())) call(*handler, delta);
}

void UIEventSystem::Route(InputSystem& input) {
    const PointerTracker& pointer = input.pointer();
    position_ = pointer.position();
    if (pointer.hasTouch()) {
        const Touch& touch = pointer.touch();
        if (touch.phase == TouchPhase::Began) Press(touch, input);
        else if (routing_) Move(touch.position);
        // Runs after Move, so a last jump beyond the threshold becomes a drag and not a click.
        if (routing_ && Finishing(touch)) Release(touch);
    }
    RouteBackKey(input);
}

void UIEventSystem::Press(const Touch& touch, InputSystem& input) {
    // Reset first, so a touch that meets no receiver is left to the game in its later phases too.
    routing_ = false;
    GameObject* receiver = ReceiverAt(touch.position);
    if (!receiver) return;
    input.TakePointer();
    routing_ = true;
    dragging_ = false;
    pressOpen_ = true;
    pressed_ = receiver;
    dragged_ = nullptr;
    pressPosition_ = touchPosition_ = touch.position;
    Deliver(receiver, [](UIPointerHandler& h, glm::vec2) { h.OnPress(true); });
}

void UIEventSystem::Move(glm::vec2 position) {
    const glm::vec2 last = touchPosition_;
    touchPosition_ = position;
    if (position == last) return;
    if (!dragging_) {
        if (glm::distance(position, pressPosition_) <= kDragThreshold) return;
        GameObject* taker = NearestUp(pressed_.get(), DragTaker);
        if (!taker) return;
        dragging_ = true;
        dragged_ = taker;
        // Another object, such as a scroll view above a button, takes the drag: the press is
        // closed now, and `pressOpen_` keeps Release from closing it twice.
        if (taker != pressed_.get()) {
            pressOpen_ = false;
            Deliver(pressed_.get(), [](UIPointerHandler& h, glm::vec2) { h.OnPress(false); });
        }
        Deliver(dragged_.get(), [](UIPointerHandler& h, glm::vec2) { h.OnDragStart(); });
        // The first delta counts from the press, so travel under the threshold is not lost:
        // pressed at x 100, still waiting at 103 and dragging at 112 gives 12, not 9.
        Deliver(dragged_.get(), [](UIPointerHandler& h, glm::vec2 d) { h.OnDrag(d); }, position - pressPosition_);
        return;
    }
    Deliver(dragged_.get(), [](UIPointerHandler& h, glm::vec2 d) { h.OnDrag(d); }, position - last);
}

void UIEventSystem::Release(const Touch& touch) {
    routing_ = false;
    if (dragging_) Deliver(dragged_.get(), [](UIPointerHandler& h, glm::vec2) { h.OnDragEnd(); });
    if (pressOpen_) Deliver(pressed_.get(), [](UIPointerHandler& h, glm::vec2) { h.OnPress(false); });
    // A click needs a touch that never became a drag, was not cancelled and ends over the same
    // receiver. The handle is checked after the calls above, which may have destroyed the object.
    const bool clicked = !dragging_ && touch.phase == TouchPhase::Ended && pressed_.get() &&
                         ReceiverAt(touch.position) == pressed_.get();
    if (clicked) Deliver(pressed_.get(), [](UIPointerHandler& h, glm::vec2) { h.OnClick(); });
    dragging_ = false;
    pressOpen_ = false;
    pressed_ = nullptr;
    dragged_ = nullptr;
}

// Walks the widgets from the top and returns a handler above the first one that has any; if none
// has, the handler enabled last.
UIBackHandler* UIEventSystem::TopBackHandler() {
    const std::vector<UIBackHandler*>& live = UIBackHandler::live();
    if (live.empty()) return nullptr;
    UIRoot::TopFirstRoots(roots_);
    for (UIRoot* root : roots_) {
        widgets_.clear();
        root->TopFirst(widgets_);
        for (const UIWidget* widget : widgets_)
            for (UIBackHandler* handler : live)
                if (widget->transform()->IsChildOf(handler->transform())) return handler;
    }
    return live.back();
}

void UIEventSystem::RouteBackKey(InputSystem& input) {
    if (!input.keys().pressed(KeyCode::Escape)) return;
    UIBackHandler* handler = TopBackHandler();
    if (!handler) return;
    // Taken only once a handler is found; otherwise the key stays with the game.
    input.TakeBackKey();
    handler->onBack.Raise();
}

}  // namespace engine
