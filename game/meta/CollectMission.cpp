#include "game/meta/CollectMission.h"

#include "game/core/services/GameData.h"
#include "game/ui/GUIController.h"

BV_REFLECT_STRUCT(CollectMission::Mission, BV_FIELD(CollectMission::Mission, amount))

CollectMission* CollectMission::instance = nullptr;

void CollectMission::Awake() {
    instance = this;
    currentAmount = GameData::LoadCollectAmount();
}

void CollectMission::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int CollectMission::GetMissionAmount() const { return missions[static_cast<std::size_t>(currentMission)].amount; }

bool CollectMission::IsCollectMissionDone() const {
    return currentMission < 0 || GameData::LoadCollectAmount() >= GetMissionAmount();
}

void CollectMission::Collect() {
    if (IsCollectMissionDone()) return;
    ++currentAmount;
    GameData::SaveCollectAmount(currentAmount);
    if (!IsCollectMissionDone()) return;
    GameData::SaveCollectMissionSucceed(currentMission, true);
    if (GUIController* gui = GUIController::Instance()) gui->ShowRewardHud(false, false, true);
}

BV_REFLECT(CollectMission, engine::Behaviour, BV_FIELD(CollectMission, missions))
