#pragma once

#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyTracker.h"
#include "engine/input/PointerTracker.h"

namespace engine {

// Polls its source at the start of every frame and keeps the frame's touches and key
// states, which game code reads through Input. The pointer doubles as mouse button 0.
class InputSystem final : public Subsystem {
public:
    // A null source means a world without input (headless runs).
    explicit InputSystem(std::unique_ptr<InputSource> source);
    ~InputSystem() override;

    void BeginFrame() override;

    const PointerTracker& pointer() const { return pointer_; }
    const KeyTracker& keys() const { return keys_; }

    // The system Input reads from: the most recently created one, while it lives.
    static const InputSystem* Current() { return current_; }

private:
    std::unique_ptr<InputSource> source_;
    std::vector<InputEvent> events_;
    PointerTracker pointer_;
    KeyTracker keys_;
    inline static const InputSystem* current_ = nullptr;
};

}  // namespace engine
