#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The screen blur of a GUI camera, switched on behind the dialog, the news and the wait panel.
// It only holds its switch: the toolkit draws no blur yet, so nothing on screen changes.
class GUIBlur : public engine::Behaviour {
    BV_COMPONENT(GUIBlur)
};
