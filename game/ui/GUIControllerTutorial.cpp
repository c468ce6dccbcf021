#include "game/ui/GUIController.h"

#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/services/SoundManager.h"

// The tutorial's overlay: the layer, its dark back panel and its label, switched by the run
// controller's steps. Each piece may be absent from the scene; it is then skipped.

void GUIController::EnableTutorial() { SetActiveIfPresent(tutorial, true); }

void GUIController::DisableTutorial() { SetActiveIfPresent(tutorial, false); }

void GUIController::EnableTutorialBack() {
    if (tutorialBack) tutorialBack->SetEnabled(true);
}

void GUIController::DisableTutorialBack() {
    if (tutorialBack) tutorialBack->SetEnabled(false);
}

void GUIController::EnableTutorialText(const std::string& text) {
    if (!tutorialText) return;
    tutorialText->SetText(text);
    tutorialText->SetEnabled(true);
}

void GUIController::DisableTutorialText() {
    if (tutorialText) tutorialText->SetEnabled(false);
}

void GUIController::OnTutorialFinished() {
    DisableTutorial();
    EnableGo();
    SetActiveIfPresent(pauseBtt, true);
    EnablePauseBtt();
}

void GUIController::EnableGo() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("Go");
    SetActiveIfPresent(goAnim, true);
    StartCoroutine(DisableGo());
}

engine::Task GUIController::DisableGo() {
    co_await engine::WaitForSeconds{2.0f};
    SetActiveIfPresent(goAnim, false);
}
