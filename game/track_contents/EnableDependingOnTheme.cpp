/*
 * Switches a group of objects on or off to suit the track's theme. The theme is read when the
 * component is enabled, so a later change shows only at the next enabling.
 */
#include "game/track_contents/EnableDependingOnTheme.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/track/PatternSystem.h"

void EnableDependingOnTheme::OnEnable() {
    const PatternSystem* track = PatternSystem::Instance();
    if (!track) return;
    const int theme = track->CurrentThemeId();
    // An empty theme list matches nothing and switches the targets off.
    enableObejctsIf(std::find(themesWhereTargetsWillBeEnabled.begin(), themesWhereTargetsWillBeEnabled.end(), theme) !=
                    themesWhereTargetsWillBeEnabled.end());
}

void EnableDependingOnTheme::enableObejctsIf(bool condition) {
    for (engine::GameObject* target : targetObjects)
        if (target) target->SetActive(condition);
}

BV_REFLECT(EnableDependingOnTheme, engine::Behaviour, BV_FIELD(EnableDependingOnTheme, targetObjects),
           BV_FIELD(EnableDependingOnTheme, themesWhereTargetsWillBeEnabled))
