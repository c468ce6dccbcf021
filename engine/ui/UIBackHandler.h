#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UINotification.h"

namespace engine {

// Takes the back key (Escape) for the part of the UI it sits on: of the active, enabled
// handlers, the one whose widgets are drawn top-most hears each press (onBack), and the
// game sees no back key that frame. Handlers with nothing drawn rank below, the one
// enabled last first. With no handler the back key reaches the game.
class UIBackHandler final : public Behaviour {
    BV_COMPONENT(UIBackHandler)
public:
    UINotification onBack;

    // The active, enabled handlers, in the order they were enabled.
    static const std::vector<UIBackHandler*>& live();

    void OnEnable() override;
    void OnDisable() override;

    // Data: every binding names a method its target has.
    void CheckLoaded(LoadContext& ctx) const;
};

}  // namespace engine
