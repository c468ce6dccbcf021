#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

class CircularScroll;

// One slot of the carousel: the entry it shows, and its spin.
class CircularScrollElement : public engine::Behaviour {
    BV_COMPONENT(CircularScrollElement)
public:
    int Index = 0;
    bool AllowAutoRotate = true;
    float AnglesRotationPerSecond = 30.0f;
    bool autoRotate = false;
    engine::Handle<CircularScroll> circularScroll;

    void Init(int index, CircularScroll* carousel);
    bool AutoRotate() const { return autoRotate; }
    // Only a slot that allows it spins.
    void SetAutoRotate(bool value);

    void Update() override;
};
