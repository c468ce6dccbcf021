/*
 * Connects the game to the games service and to the application's pause, quit and back-key events.
 * Signing in sends out achievements and asks for the player's score, and the loaded score then
 * settles which side holds the better record. Pausing saves progress before the race is suspended,
 * and returning undoes only a suspension. GameData carries the connection state, the attempt count
 * and a pending leaderboard request between these steps.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/platform/Application.h"
#include "game/core/GameAttribute.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/AppEventHandlerData.h"
#include "game/meta/Missions.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUICallbacks.h"
#include "game/ui/GUIController.h"

using Orvane::Bridge;

namespace {

const std::string& LeaderboardId() { return AppEventHandlerData::Instance()->LeaderboardId(); }

}  // namespace

// Handlers are added before the service starts, so its first answer is heard. A player who isn't
// marked as connected gets maxConnectionAttemps tries, counted in saved data across starts, after
// which the service is no longer started from here. The direct OnGameCenterAuth call saves the
// connected mark, so a player already signed in passes the test below whatever the count.
void AppEventHandler::InitAndroid() {
    Bridge::addEventListener(Bridge::GameCenterPlayerAuthenticated);
    Bridge::addEventListener(Bridge::GameCenterLeaderboardScoreLoaded);
    Bridge::addEventListener(Bridge::PlayerDisconnected);
    Bridge::OnGameCenterAuth.Add(this, &AppEventHandler::OnGameCenterAuth);
    Bridge::OnScoreLoaded.Add(this, &AppEventHandler::OnScoreLoaded);
    Bridge::OnPlayerDisconnected.Add(this, &AppEventHandler::OnPlayerDisconnected);
    if (Bridge::IsPlayerConnected()) OnGameCenterAuth(true);

    const int attempts = GameData::LoadPlayerConnectionAttemps();
    if (GameData::LoadPlayerConnected() || attempts < maxConnectionAttemps) {
        GameData::SavePlayerConnectionAttemps(attempts + 1);
        Bridge::initGameCenterManager();
    }
}

void AppEventHandler::StartGamesService() {
    if (Bridge::isiOSOrAndroid() && GameData::LoadNoAds()) Bridge::initGameCenterManager();
    GameData::DisableFirstTimeUseBehaviourIfNecessary();
}

void AppEventHandler::RemoveGamesServiceHandlers() {
    Bridge::OnGameCenterAuth.Remove(this, &AppEventHandler::OnGameCenterAuth);
    Bridge::OnScoreLoaded.Remove(this, &AppEventHandler::OnScoreLoaded);
    Bridge::OnPlayerDisconnected.Remove(this, &AppEventHandler::OnPlayerDisconnected);
}

void AppEventHandler::OnGameCenterAuth(bool resultIsSucceeded) {
    (void)resultIsSucceeded;
    GameData::SavePlayerConnected(true);
    if (GameData::LoadShowingLeaderboard()) {
        // The request is cleared before the board is shown, so the next sign-in doesn't open it
        // again.
        GameData::SaveShowingLeaderboard(false);
        Bridge::showLeaderboard(LeaderboardId());
    }
    Bridge::loadCurrentPlayerScore(LeaderboardId());
    const int best = GameData::LoadHighScore();
    // The two arrays are paired by index and must stay the same length. A best score equal to the
    // threshold already unlocks, and everything earned is sent again at each sign-in, which also
    // covers scores made while offline.
    for (std::size_t i = 0; i < Achievements.size(); ++i) {
        if (best >= AchievementPoints[i]) Bridge::UnlockAchievement(Achievements[i]);
    }
}

// The higher score wins on both sides. With 500 saved and 800 loaded, 800 is saved and shown and
// nothing is reported; with 800 saved and 500 loaded, 800 is reported; equal scores change
// nothing.
void AppEventHandler::OnScoreLoaded(bool resultIsSucceeded, int loadedScore) {
    if (!resultIsSucceeded) return;
    if (GameData::LoadHighScore() < loadedScore) {
        GameData::SaveHighScore(loadedScore);
        if (GUIController* gui = GUIController::Instance()) gui->SetHighScore(loadedScore);
    }
    const int best = GameData::LoadHighScore();
    if (best > 0 && loadedScore < best) Bridge::reportScore(static_cast<std::int64_t>(best), LeaderboardId());
}

void AppEventHandler::OnPlayerDisconnected() { GameData::SavePlayerConnected(false); }

void AppEventHandler::OnApplicationPause(bool paused) {
    SoundManager* sound = SoundManager::Instance();
    GameAttribute* race = GameAttribute::instance;
    GUIController* gui = GUIController::Instance();
    if (paused) {
        // Mission progress goes into GameData first, so that the SaveToDisk below includes it.
        GameData::SaveMissionsAttributes();
        if (sound) sound->PauseAllSounds();
        GameData::SaveToDisk();
        // A race the player has already paused is left alone, unless it is just resuming, when it
        // would otherwise run on in the background.
        if (race && gui && GUICallbacks::Instance() && (!race->pause || gui->IsResuming()))
            GUICallbacks::Instance()->OnClickGPSuspend();
        return;
    }
    if (sound) sound->ResumeAllSounds();
    // Only a suspended race is resumed; one the player paused stays paused.
    if (race && race->suspended && GUICallbacks::Instance()) GUICallbacks::Instance()->OnClickGPResumeSuspend();
    OnApplicationDidBecameActive.Raise();
}

void AppEventHandler::OnApplicationQuit() { GameData::SaveToDisk(); }

// Acts on the release of the key. A running race is paused before the quit question appears,
// unless the pause or consumables panel is already open.
void AppEventHandler::BackKeyStep() {
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
    GUIController* gui = GUIController::Instance();
    // An open dialog keeps its question: asking again would answer it with no behind the player's back.
    if (!gui || gui->IsPanelDialog()) return;
    if (!gui->IsPanelPause() && !gui->IsPanelConsumibles() && GUICallbacks::Instance())
        GUICallbacks::Instance()->OnClickGPPause();
    Dialog* dialog = Dialog::Create(Missions::TermText("TEXTOS/TEXTO_48"), Missions::TermText("TEXTOS/TEXTO_49"),
                                    Missions::TermText("TEXTOS/TEXTO_50"), Missions::TermText("TEXTOS/TEXTO_51"));
    dialog->OnComplete.Add(this, &AppEventHandler::OnQuitDialogComplete);
}

// A no only closes the question: a race paused by BackKeyStep isn't resumed here.
void AppEventHandler::OnQuitDialogComplete(bool result) {
    if (result) engine::Application::Quit();
}
