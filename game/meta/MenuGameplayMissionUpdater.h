#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class UILabel;
}

// Appends what is left of each mission of the current group to its label ("Score 1500
// points: 1.001 to go"); one label per mission of a group, in group order.
class MenuGameplayMissionUpdater : public engine::Behaviour {
    BV_COMPONENT(MenuGameplayMissionUpdater)
public:
    std::vector<engine::UILabel*> missionLabels;
    bool showOneRaceMissions = false;
    std::string progressText;  // the translated format, {0} the amount left

    // Whole thousands grouped by dots, "" for zero.
    static std::string FormatRemaining(int remaining);

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void FetchProgressText();
    void Refresh();
};
