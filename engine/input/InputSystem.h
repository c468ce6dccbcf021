#pragma once

#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRouter.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyTracker.h"
#include "engine/input/PointerTracker.h"

namespace engine {

// Polls its source at the start of every frame and keeps the frame's touches and key
// states, which game code reads through Input. The pointer doubles as mouse button 0.
// A router (the UI) sees them first: a touch it takes is hidden from Input from its press
// to its release, and a back key (Escape) it takes is hidden for that frame. A back key
// nobody took reaches the application's listeners (Application::NotifyBackKey).
class InputSystem final : public Subsystem {
public:
    // A null source means a world without input (headless runs).
    explicit InputSystem(std::unique_ptr<InputSource> source);
    ~InputSystem() override;

    void BeginFrame() override;

    const PointerTracker& pointer() const { return pointer_; }
    const KeyTracker& keys() const { return keys_; }

    // The router this system hands each frame to, right after the poll; null for none.
    void SetRouter(std::unique_ptr<InputRouter> router);
    InputRouter* router() const { return router_.get(); }

    // For the router: the touch that began this frame is not the game's, up to its release.
    void TakePointer() { pointerTaken_ = true; }
    bool pointerTaken() const { return pointerTaken_; }
    // For the router: this frame's back key press is not the game's.
    void TakeBackKey() { backTaken_ = true; }
    bool backKeyTaken() const { return backTaken_; }
    // Whether game code must not see `key` now (the taken touch's mouse button, a taken back key).
    bool Hides(KeyCode key) const;

    // The system Input reads from: the most recently created one, while it lives.
    static const InputSystem* Current() { return current_; }

private:
    std::unique_ptr<InputSource> source_;
    std::vector<InputEvent> events_;
    PointerTracker pointer_;
    KeyTracker keys_;
    std::unique_ptr<InputRouter> router_;
    bool pointerTaken_ = false;
    bool backTaken_ = false;
    inline static const InputSystem* current_ = nullptr;
};

}  // namespace engine
