#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class UILabel;
}

// The count-down to the next free box, on the free-box button; at most 30:00. The text is
// built in a fixed buffer and written only when it changes, so a steady frame allocates
// nothing and the label redraws once a second.
class BoxTimer : public engine::Behaviour {
    BV_COMPONENT(BoxTimer)
public:
    engine::UILabel* timerLabel = nullptr;

    int getSecondsTillNextFreeBox() const;
    void updateTimerLabel(int secondsTillNextFreeBox);
    void updateTimer() { updateTimerLabel(getSecondsTillNextFreeBox()); }

    // "[hh:]mm:ss" as the label shows it; at most 15 characters plus the end.
    static std::size_t Format(int seconds, char (&out)[16]);

    void Start() override;
    void Update() override;
};
