/*
 * Keeps one process-wide list of enabled handlers, which the event system searches when the back
 * key is pressed.
 */
#include "engine/ui/UIBackHandler.h"

#include <algorithm>

namespace engine {

BV_REFLECT(UIBackHandler, Behaviour, MakeField<UIBackHandler>("onBack", &UIBackHandler::onBack))

namespace {
std::vector<UIBackHandler*>& Live() {
    static std::vector<UIBackHandler*> handlers;
    return handlers;
}
}  // namespace

const std::vector<UIBackHandler*>& UIBackHandler::live() { return Live(); }

void UIBackHandler::OnEnable() { Live().push_back(this); }

// Erasing keeps the others in enabling order, on which the fallback to the last one relies.
void UIBackHandler::OnDisable() { std::erase(Live(), this); }

void UIBackHandler::CheckLoaded(LoadContext& ctx) const { onBack.Check(ctx, "onBack"); }

}  // namespace engine
