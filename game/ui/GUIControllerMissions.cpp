#include <array>
#include <string>

#include "engine/input/Input.h"
#include "engine/i18n/LanguageSource.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITermBinding.h"
#include "game/core/services/Bridge.h"
#include "game/meta/DailyMission.h"
#include "game/meta/Missions.h"
#include "game/ui/GUIController.h"

namespace {

// A label bound to its term follows language changes; a plain one gets today's text.
void ShowTerm(engine::UILabel* label, Missions& missions, const std::string& term) {
    if (!label) return;
    if (auto* binding = label->gameObject()->GetComponent<engine::UITermBinding>()) {
        binding->SetTerm(term);
        return;
    }
    if (const auto source = missions.GetLanguageSource())
        label->SetText(source->GetTranslation(term, engine::LocalizationManager::CurrentLanguage()));
}

bool TappedThisFrame() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}

template <class T>
T* At(const std::vector<T*>& items, std::size_t i) {
    return i < items.size() ? items[i] : nullptr;
}

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Shows the rows of mission group `first`; a row is done when `isDone` says so.
template <class IsDone>
void FillMissionRows(Missions& missions, int first, const std::vector<engine::UILabel*>& labels,
                     const std::vector<engine::GameObject*>& done, const std::vector<engine::GameObject*>& notDone,
                     IsDone isDone) {
    for (int j = 0; j < missions.GetNumMissionsInGroup(); ++j) {
        const auto row = static_cast<std::size_t>(j);
        const int m = first + j;
        ShowTerm(At(labels, row), missions, missions.GetKey(m));
        const bool rowDone = isDone(m);
        Show(At(done, row), rowDone);
        Show(At(notDone, row), !rowDone);
    }
}

// With every group done the last group shows, all done, and its level.
int ShownGroupFirst(const Missions& missions) {
    const int first = missions.GetFirstMissionInGroup();
    return missions.AllMissionsDone() ? first - missions.GetNumMissionsInGroup() : first;
}

std::string RewardText(const Missions& missions) {
    const int level = missions.GetScoreMultiplyReward();
    return "X" + std::to_string(missions.AllMissionsDone() ? level : level + 1);
}

}  // namespace

void GUIController::UpdateMissions() {
    Missions* missions = Missions::Instance();
    if (!missions) return;
    const bool allDone = missions->AllMissionsDone();
    FillMissionRows(*missions, ShownGroupFirst(*missions), missionLabelsGP, completeMissionsGP, uncompleteMissionsGP,
                    [allDone](int m) { return allDone || Missions::IsMissionDone(m); });
    if (rewardMissionsGP) rewardMissionsGP->SetText(RewardText(*missions));
}

void GUIController::UpdateInfoMissions(bool missionGroupDone) {
    Missions* missions = Missions::Instance();
    if (!missions) return;
    const bool allDone = missions->AllMissionsDone();
    FillMissionRows(*missions, ShownGroupFirst(*missions), infoMissionLabels, completeInfoMissions, {},
                    [allDone, missionGroupDone](int m) {
                        return allDone || !missionGroupDone || Missions::IsMissionDone(m);
                    });
    if (rewardInfoMissions) rewardInfoMissions->SetText(RewardText(*missions));
}

void GUIController::UpdateDailyMission() {
    const DailyMission* daily = DailyMission::instance;
    if (!daily) return;
    const std::array<engine::UILabel*, 4> labels{symbolDM2Label1, symbolDM2Label2, symbolDM2Label3, symbolDM2Label4};
    const std::array<engine::GameObject*, 4> marks{symbolDM2Complete1, symbolDM2Complete2, symbolDM2Complete3,
                                                   symbolDM2Complete4};
    const std::array<std::string, 4> symbols{daily->GetSymbol1(), daily->GetSymbol2(), daily->GetSymbol3(),
                                             daily->GetSymbol4()};
    const std::array<bool, 4> done{daily->GetSymbolDone1(), daily->GetSymbolDone2(), daily->GetSymbolDone3(),
                                   daily->GetSymbolDone4()};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        if (labels[k]) labels[k]->SetText(symbols[k]);
        Show(marks[k], done[k]);
    }
}

engine::Task GUIController::EnableDM2Rewards() {
    Show(reward3D, false);
    Show(reward23D, false);
    if (amountDMpause) amountDMpause->SetText("");
    co_await engine::WaitForSeconds{0.5f};
    const DailyMission* daily = DailyMission::instance;
    const bool pending = daily && !daily->IsDailyMissionRewardDone();
    Show(reward3D, pending);
}

engine::Task GUIController::ChangeMissionGroup() {
    UpdateMissions();
    if (IsPanelMission()) OpenPanelMissionGP(false);
    co_return;
}

void GUIController::OpenPanelInfoMission() {
    SetActiveIfPresent(panelInfoMission, true);
    Orvane::Bridge::logScreenGoogleAnalytics("Info Mission");
}

engine::Task GUIController::ChangeInfoMissionGroup() {
    co_await engine::WaitForSeconds{2.0f};
    UpdateInfoMissions(true);
    OpenPanelInfoMission();
}

void GUIController::CheckCloseInfoMissionScreen() {
    if (TappedThisFrame()) ClosePanelInfoMission();
}

void GUIController::ClosePanelInfoMission() { SetActiveIfPresent(panelInfoMission, false); }
