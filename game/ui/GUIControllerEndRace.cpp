#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/ui/GUIController.h"

namespace {

// Each end-of-race screen is held while it stays open.
engine::Task WhileOpen(const GUIController& gui, bool (GUIController::*isOpen)() const) {
    while ((gui.*isOpen)()) co_await engine::NextFrame{};
}

}  // namespace

engine::Task GUIController::EndRace() {
    // The score panel never opens in the frame the race ended.
    co_await engine::NextFrame{};
    SetAllPanelsActiveIf(false);
    const GameAttribute* race = GameAttribute::Instance();
    // SaveRace has already raised the stored best to this run's score if it was a new one.
    if (static_cast<int>(race->distance) == GameData::LoadHighScore()) {
        GameData::OnRecordAchieved();
        showRecordLabel = true;
        OpenPanelInfoRecord();
        co_await WhileOpen(*this, &GUIController::IsPanelInfoRecord);
    }
    if (GameController::Instance()->magicBoxCount > 0) {
        OpenPanelReward(RewardType::Box);
        co_await WhileOpen(*this, &GUIController::IsPanelReward);
    }
    OpenPanelScore();
}
