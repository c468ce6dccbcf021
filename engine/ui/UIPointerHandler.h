#pragma once

#include <glm/glm.hpp>

namespace engine {

// What a component that hears the pointer through the UI implements, beside its
// component base (`class Helpbox : public Behaviour, public UIPointerHandler`). A drawn
// widget with such a component on its object or an ancestor takes the touches that begin
// on it (UIEventSystem); every active, enabled handler on that object hears:
//   OnPress(true) at the press, OnPress(false) at the release (or when a drag moves the
//   touch to another receiver);
//   OnClick() when the release is over the object pressed and no drag started;
// and the nearest object up the chain whose handler takesDrags(), once the touch has
// moved more than UIEventSystem::kDragThreshold pixels:
//   OnDragStart(), OnDrag(pixels moved since the last call, the first from the press),
//   OnDragEnd() at the release. A drag cancels the click.
// Handlers may hide, destroy or open anything; what is gone hears nothing more.
class UIPointerHandler {
public:
    virtual ~UIPointerHandler() = default;

    virtual void OnPress(bool isDown) { (void)isDown; }
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    virtual void OnDrag(glm::vec2 delta) { (void)delta; }
    virtual void OnDragEnd() {}
    // Whether drags that start on this object or below go here.
    virtual bool takesDrags() const { return false; }

protected:
    UIPointerHandler() = default;
    UIPointerHandler(const UIPointerHandler&) = default;
    UIPointerHandler& operator=(const UIPointerHandler&) = default;
};

}  // namespace engine
