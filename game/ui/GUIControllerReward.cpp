#include "game/ui/GUIController.h"

// The overlay shows over whatever is open; its own contents (the box opening, the mission
// prizes) belong to it.
void GUIController::OpenPanelReward(RewardType type) {
    rewardType = type;
    SetActiveIfPresent(panelReward, true);
}

void GUIController::OnPlayerTapsBoxRewardPanel() {
    if (IsPanelReward()) ClosePanelRewardBox();
}

void GUIController::ClosePanelRewardBox() {
    SetActiveIfPresent(panelReward, false);
    if (OnPlayerOpenedBox) OnPlayerOpenedBox();
}
