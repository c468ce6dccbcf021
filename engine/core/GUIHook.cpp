#include "engine/core/GUIHook.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

std::vector<GUIHook*>& Hooks() {
    static std::vector<GUIHook*> hooks;
    return hooks;
}

bool Live(GUIHook* hook) {
    const auto* component = dynamic_cast<const Component*>(hook);
    return component && !component->isDestroyed() && component->enabled() && component->gameObject() &&
           component->gameObject()->activeInHierarchy();
}

}  // namespace

GUIHook::GUIHook() { Hooks().push_back(this); }
GUIHook::~GUIHook() { std::erase(Hooks(), this); }

void GUIHook::RunAll() {
    // A hook may make or destroy others: each turn looks the list up again.
    std::vector<GUIHook*>& hooks = Hooks();
    for (std::size_t i = 0; i < hooks.size(); ++i)
        if (Live(hooks[i])) hooks[i]->OnGUI();
}

}  // namespace engine
