#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The carousel grid of the garage: which of its entries is in focus.
class GUIGrid : public engine::Behaviour {
    BV_COMPONENT(GUIGrid)
public:
    int focusedElement = 0;

    int GetFocusedElement() const { return focusedElement; }
};
