/*
 * Rewrites the mission labels in place on every frame the component runs. Refresh takes the static
 * part of each label's text, works out what is left from the objective and progress held by
 * Missions, and puts the formatted number into the translated text that FetchProgressText cached.
 * The fetch is tried in Start, and again in OnEnable while the text is still empty.
 */
#include "game/meta/MenuGameplayMissionUpdater.h"

#include <cstdlib>

#include "engine/i18n/LanguageSource.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/UILabel.h"
#include "game/meta/Missions.h"

void MenuGameplayMissionUpdater::Start() { FetchProgressText(); }

void MenuGameplayMissionUpdater::OnEnable() {
    if (progressText.empty()) FetchProgressText();
    Refresh();
}

void MenuGameplayMissionUpdater::Update() { Refresh(); }

void MenuGameplayMissionUpdater::FetchProgressText() {
    Missions* missions = Missions::Instance();
    const auto source = missions ? missions->GetLanguageSource() : nullptr;
    if (source)
        progressText = source->GetTranslation("TEXTOS/MISSION_PROGRESS", engine::LocalizationManager::CurrentLanguage());
}

std::string MenuGameplayMissionUpdater::FormatRemaining(int remaining) {
    if (remaining == 0) return {};
    // Widened before the sign is dropped, because the absolute value of the smallest int does not
    // fit an int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(remaining)));
    // Working from the right keeps the earlier positions valid: 1234567 gets a dot at 4, then at
    // 1, giving 1.234.567. Three digits or fewer get none.
    for (auto pos = static_cast<std::ptrdiff_t>(digits.size()) - 3; pos > 0; pos -= 3)
        digits.insert(static_cast<std::size_t>(pos), ".");
    return remaining < 0 ? "-" + digits : digits;
}

void MenuGameplayMissionUpdater::Refresh() {
    const Missions* missions = Missions::Instance();
    if (!missions || missions->AllMissionsDone()) return;
    for (int j = 0; j < 3 && j < static_cast<int>(missionLabels.size()); ++j) {
        engine::UILabel* label = missionLabels[static_cast<std::size_t>(j)];
        if (!label) continue;
        const int i = missions->GetFirstMissionInGroup() + j;
        std::string text = label->text();
        // The label is both input and output, so the suffix written by the previous refresh is cut
        // off first; otherwise it would grow with each frame.
        if (const auto colon = text.find(':'); colon != std::string::npos) text.erase(colon);
        const bool plain = (missions->IsOneRaceMission(i) && !showOneRaceMissions) || missions->IsOneActionMission(i) ||
                           missions->GetMissionObjective(i) <= 1 || Missions::IsMissionDone(i);
        if (!plain) {
            const int remaining = missions->GetMissionObjective(i) - static_cast<int>(missions->GetMissionProgress(i));
            std::string progress = progressText;
            if (const auto at = progress.find("{0}"); at != std::string::npos)
                progress.replace(at, 3, FormatRemaining(remaining));
            text += ": " + progress;
        }
        label->SetText(text);
    }
}

BV_REFLECT(MenuGameplayMissionUpdater, engine::Behaviour, BV_FIELD(MenuGameplayMissionUpdater, missionLabels),
           BV_FIELD(MenuGameplayMissionUpdater, showOneRaceMissions))
