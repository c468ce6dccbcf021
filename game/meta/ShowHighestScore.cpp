/*
 * Fills the label from the saved high score, looking the label up itself if enabling comes before
 * Start; the text stays untouched while the track is missing or loading.
 */
#include "game/meta/ShowHighestScore.h"

#include <string>

#include "engine/ui/UILabel.h"
#include "game/core/services/GameData.h"
#include "game/core/track/PatternSystem.h"

void ShowHighestScore::Start() { label = GetComponent<engine::UILabel>(); }

void ShowHighestScore::OnEnable() {
    if (!label) label = GetComponent<engine::UILabel>();
    const PatternSystem* track = PatternSystem::Instance();
    if (!track || !track->GetLoadingComplete() || !label) return;
    label->SetText(std::to_string(GameData::LoadHighScore()));
}

BV_REFLECT(ShowHighestScore, engine::Behaviour)
