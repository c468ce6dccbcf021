/*
 * Finds two scene objects by name and overwrites tuning values on their components. Each lookup
 * stands alone, so one missing target does not stop the other.
 */
#include "game/core/GameSettingsValidator.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/BossManager.h"

namespace {

// Null when either the object or the component is absent.
template <class T>
T* On(std::string_view objectName) {
    engine::GameObject* go = engine::GameObject::Find(objectName);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void GameSettingsValidator::SetGameSettings() {
    if (auto* bosses = On<BossManager>("GameController")) bosses->SetBossAppearanceProbability(100.0f);
    if (auto* road = On<PatternSystem>("PatternSystemManager")) {
        road->themeMinTime = 45.0f;
        road->themeMaxTime = 75.0f;
    }
}
