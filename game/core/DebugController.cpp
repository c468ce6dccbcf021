/*
 * Connects the debug panel to the language list, the mediation test screen, the preferences store
 * and the scene manager. Start subscribes to language changes and fills the label, and OnDestroy
 * ends the subscription with the token kept between them. Label updates all pass through
 * ShowCurrentLanguage, which reads the language afresh.
 */
#include "game/core/DebugController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/OrvaneMediation.h"
#include "game/meta/AppEventHandler.h"

void DebugController::Start() {
    // The callback captures `this`, so the subscription must not outlive the component.
    languageChanged_ = engine::LocalizationManager::OnLanguageChanged().Add(
        this, [this](const std::string&) { ShowCurrentLanguage(); });
    ShowCurrentLanguage();
}

void DebugController::OnDestroy() {
    // Zero is the token's initial value and means that Start never subscribed.
    if (languageChanged_ != 0) engine::LocalizationManager::OnLanguageChanged().Remove(languageChanged_);
}

void DebugController::ShowCurrentLanguage() {
    if (currentLanguageLabel) currentLanguageLabel->SetText(engine::LocalizationManager::CurrentLanguage());
}

void DebugController::ChangeLanguage() {
    engine::LocalizationManager::ChangeToNextLanguage();
    ShowCurrentLanguage();  // also when the list holds one language, and nothing changed
}

void DebugController::OpenAdTest() {
    const AppEventHandler* app = AppEventHandler::Instance();
    if (!app) {
        engine::Log::Warn("OpenAdTest: no AppEventHandler in the scene, so no mediation application id");
        return;
    }
    OrvaneMediation::InitTest(app->AppId);
}

void DebugController::ResetData() { engine::PlayerPrefs::DeleteAll(); }

void DebugController::Reload() { engine::World::Current()->scenes().LoadSceneDroppingPersistent(kFirstScene); }

void DebugController::ShowHideBanner() {}

BV_REFLECT(DebugController, engine::Behaviour, BV_FIELD(DebugController, currentLanguageLabel))
