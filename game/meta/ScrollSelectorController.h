#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

class CircularScrollElement;

// What a carousel shows: how many entries, which one it starts on, and the content of each slot.
class ScrollSelectorController : public engine::Behaviour {
    BV_COMPONENT(ScrollSelectorController)
public:
    virtual int ElementsCount() const = 0;
    virtual int SelectedElementIndex() const = 0;
    virtual void OnSelectedElementChanged(CircularScrollElement* slot) = 0;
    virtual void OnElementChangedIndex(CircularScrollElement* slot) = 0;
    virtual void InitStartingElements(const std::vector<CircularScrollElement*>& slots) = 0;
};
