#include "game/meta/CollectMission.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "game/core/services/GameData.h"
#include "game/meta/MissionDeadline.h"
#include "game/ui/GUIController.h"

BV_REFLECT_STRUCT(CollectMission::Mission, BV_FIELD(CollectMission::Mission, amount))

CollectMission* CollectMission::instance = nullptr;

void CollectMission::Awake() {
    instance = this;
    currentMission = GameData::LoadCollectMission();
    // A saved index from a longer mission list must not point past this one.
    if (currentMission >= static_cast<int>(missions.size()) || currentMission < -1) {
        engine::Log::Warn("CollectMission: the saved mission {} is not among the {} missions; there is no current one",
                          currentMission, missions.size());
        currentMission = -1;
    }
    currentAmount = GameData::LoadCollectAmount();
    missionTimeOut = GameData::LoadTimeCollectMission();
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

bool CollectMission::ExeededTimeCollectMission() const { return engine::Clock::LocalNowTicks() > missionTimeOut; }

void CollectMission::CheckTimeCollectMission() {
    if (ExeededTimeCollectMission()) NewMission();
}

void CollectMission::NewMission() {
    if (!IsCollectMissionDone() && !ExeededTimeCollectMission()) return;
    missionTimeOut = MissionDeadlineAt(engine::Clock::LocalNowTicks(), 7);
    GameData::SaveTimeCollectMission(missionTimeOut);
    if (currentMission + 1 < static_cast<int>(missions.size())) {
        ++currentMission;
        GameData::SaveCollectMission(currentMission);
    }
    currentAmount = 0;
    GameData::SaveCollectAmount(currentAmount);
    GameData::SaveCollectMissionRewardDone(false);
    GameData::SaveToDisk();
}

BV_REFLECT(CollectMission, engine::Behaviour, BV_FIELD(CollectMission, missions))
