/*
 * Stops and restarts a race around the pause panel, the consumables panel and the save-me offer.
 * Resume does not restart the race itself: it shows the play panel, notes the time and starts the
 * count-down, and WaitForResume must then be called repeatedly until the delay has passed and it
 * lets the race go. The fields resuming, resumeTime and countDown carry that pending resume, and
 * Pause or ResetResume cancels it. Closing the consumables panel restarts the race at once, with
 * no count-down.
 */
#include <string>

#include "engine/core/Time.h"
#include "engine/i18n/LanguageSource.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAnchorPoint.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/Missions.h"
#include "game/ui/GUIController.h"
#include "game/ui/PowerUpDisplayController.h"
#include "game/ui/UsePowerUpViewController.h"

namespace {

constexpr float kResumeGrace = 0.8f;  // the race resumes this long after the count-down

void PlaySound(const std::string& name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

void StopSound(const std::string& name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Stop(name);
}

// Every sprite of the button's object and its children takes the colour.
void TintSprites(engine::GameObject* go, const glm::vec4& color) {
    for (engine::UISprite* sprite : go->GetComponentsInChildren<engine::UISprite>(true)) sprite->SetColor(color);
}

// The element grows from nothing by its replayed scale tween.
void PopIn(engine::TweenScale* tween) {
    if (!tween) return;
    GUIController::PlayTween(tween);
    // Set after the tween is started, so the element stays at zero size until the tween next
    // updates it.
    tween->transform()->SetLocalScale(glm::vec3(0.0f));
}

// An element without a scale tween passes null to the overload above, which ignores it.
void PopIn(const engine::Component* element) {
    if (element) PopIn(element->gameObject()->GetComponent<engine::TweenScale>());
}

// Null for a null element and for one at the root of its tree. A Transform is itself a component,
// so the result can go straight to PopIn.
const engine::Component* ParentOf(const engine::Component* element) {
    const engine::Transform* parent = element ? element->transform()->parent() : nullptr;
    return parent;
}

// Creates the anchor points the widget lacks, then places its sides at the given fractions with no
// added offset.
void Anchor(engine::UIWidget* widget, float left, float right) {
    if (!widget) return;
    if (!widget->leftAnchor) widget->leftAnchor = std::make_shared<engine::UIAnchorPoint>();
    if (!widget->rightAnchor) widget->rightAnchor = std::make_shared<engine::UIAnchorPoint>();
    widget->leftAnchor->Set(left, 0.0f);
    widget->rightAnchor->Set(right, 0.0f);
}

}  // namespace

// ---- Pause and the resume count-down ----

void GUIController::Pause() {
    // A pending resume has to be dropped here, or WaitForResume would restart the race while the
    // pause panel is showing.
    if (resuming) {
        countDown = 0.0f;
        resumeTime = 0.0f;
        resuming = false;
        AbortCountDown();
    }
    UpdateDailyMission();
    SetAllPanelsActiveIf(false);
    // Follows the call that hides the panels, since that one turns off panelPause too.
    SetActiveIfPresent(panelPause, true);
    UpdateMissions();
    UpdateSoundBtt();
    PopInPausePanel();
    StartCoroutine(EnableDM2Rewards());
    if (rewardDMpause)
        for (engine::GameObject* model : {reward3D, reward23D}) Set3D(rewardDMpause->transform()->position(), model);
    GameAttribute::Instance()->Pause();
    Orvane::Bridge::logScreenGoogleAnalytics("Pause");
}

void GUIController::PopInPausePanel() {
    PopIn(missionTitleTextGP);
    PopIn(missionTitleText2GP);
    if (progressBarMissionsGP)
        for (engine::Transform* child : progressBarMissionsGP->transform()->children())
            for (engine::TweenScale* tween : child->gameObject()->GetComponentsInChildren<engine::TweenScale>(true)) PopIn(tween);
    for (engine::UISprite* card : backMissionGP) PopIn(card);
    PopIn(titleDM2Text);
    // For these labels the scale tween is looked up on the parent, so the whole slot grows and not
    // just its text.
    for (engine::UILabel* symbol : {symbolDM2Label1, symbolDM2Label2, symbolDM2Label3, symbolDM2Label4}) PopIn(ParentOf(symbol));
    PopIn(timeDM2);
}

void GUIController::Resume(float count) {
    OpenPanelPlay();
    resuming = true;
    resumeTime = engine::Time::time();
    countDown = count;
    EnableCountDown();
}

void GUIController::EnableCountDown() {
    // Stops the earlier DisableCountDown as well. Otherwise a count-down started at 0 s and
    // restarted at 3 s would be hidden at 4 s, after one second.
    if (IsCountDownEnabled()) AbortCountDown();
    PlaySound("CountDown");
    SetActiveIfPresent(countDownAnim, true);
    // Started by name so that AbortCountDown can stop it by the same name.
    StartCoroutine("DisableCountDown");
}

engine::Task GUIController::DisableCountDown() {
    co_await engine::WaitForSeconds{4.0f};
    SetActiveIfPresent(countDownAnim, false);
}

bool GUIController::IsCountDownEnabled() const { return IsOpen(countDownAnim); }

// Leaves the resume fields alone: Resume sets them before EnableCountDown, which may call this,
// and clearing them here would lose the new resume.
void GUIController::AbortCountDown() {
    StopSound("CountDown");
    StopCoroutine("DisableCountDown");
    SetActiveIfPresent(countDownAnim, false);
}

void GUIController::WaitForResume() {
    // After Resume(3) at time 10 the race restarts on the first call at 13.8 or later. That is
    // before the 4 seconds of DisableCountDown are over, so AbortCountDown below hides the
    // animation.
    if (!resuming || engine::Time::time() - resumeTime < countDown + kResumeGrace) return;
    GameAttribute::Instance()->Resume();
    resumeTime = 0.0f;
    countDown = 0.0f;
    resuming = false;
    AbortCountDown();
}

// Cancels a pending resume without restarting the race.
void GUIController::ResetResume() {
    countDown = 0.0f;
    resumeTime = 0.0f;
    resuming = false;
    AbortCountDown();
}

// ---- The pause button ----

void GUIController::EnablePauseBtt() {
    SetActiveIfPresent(pauseBtt, true);
    // The flag is set even when there is no button object.
    pauseBttEnabled = true;
    if (!pauseBtt) return;
    if (auto* button = pauseBtt->GetComponent<engine::UIButton>()) {
        button->SetIsEnabled(true);
        TintSprites(pauseBtt, button->defaultColor());
    }
}

// The button stays visible but takes its disabled colour.
void GUIController::DisablePauseBtt() {
    pauseBttEnabled = false;
    if (!pauseBtt) return;
    if (auto* button = pauseBtt->GetComponent<engine::UIButton>()) {
        button->SetIsEnabled(false);
        TintSprites(pauseBtt, button->disabledColor());
    }
}

// ---- The consumables panel ----

void GUIController::OpenPanelConsumibles() {
    DisablePauseBtt();
    HideConsumiblesBtt();
    // Shown first: the panel's controller wakes (and records its instance) on its first showing.
    SetActiveIfPresent(panelConsumibles, true);
    if (UsePowerUpViewController* panel = UsePowerUpViewController::Instance()) panel->StartPanelPowerUps();
    GameAttribute::Instance()->Pause();
}

void GUIController::ClosePanelConsumibles() {
    SetActiveIfPresent(panelConsumibles, false);
    // Items may have been used while the panel was open, so the badges are refreshed before play
    // goes on.
    if (PowerUpDisplayController* badges = PowerUpDisplayController::Instance()) badges->UpdatePowerUps();
    EnablePauseBtt();
    GameAttribute::Instance()->Resume();
}

// ---- The save-me offer ----

void GUIController::SaveMeOn(float) {
    const GameAttribute* race = GameAttribute::Instance();
    // The total counts saved bills plus those of this race: 12 saved and 3 collected show 15.
    if (saveMeTotalBills) saveMeTotalBills->SetText(std::to_string(GameData::LoadBill() + race->bill));
    if (saveMeVideoCostBills) saveMeVideoCostBills->SetText(Missions::TermText("TEXTOS/TEXTO_102"));
    // Once a save has been used, the numeric cost is shown and the video is offered beside it, so
    // the bucks buttons take the left half, 0.01 to 0.5. Before that the cost label carries the
    // same text as the video label, the video is hidden and the buttons sit centred, 0.25 to 0.75.
    if (GameData::LoadUsedSaveMe()) {
        if (saveMeCostBills) saveMeCostBills->SetText(std::to_string(GameController::Instance()->GetSaveMeCost()));
        SetActiveIfPresent(saveMeVideo, true);
        Anchor(saveMeBucksButtons, 0.01f, 0.5f);
    } else {
        if (saveMeCostBills) saveMeCostBills->SetText(Missions::TermText("TEXTOS/TEXTO_102"));
        SetActiveIfPresent(saveMeVideo, false);
        Anchor(saveMeBucksButtons, 0.25f, 0.75f);
    }
    // Equalling the high score is not a record: with 1000 stored, 1000.0 fails and 1000.5 passes.
    const bool record = race->distance > static_cast<float>(GameData::LoadHighScore());
    if (saveMeHighscore) {
        if (record) saveMeHighscore->SetText(Missions::TermText("TEXTOS/TEXTO_52") + "\n" + Missions::TermText("TEXTOS/TEXTO_53"));
        saveMeHighscore->gameObject()->SetActive(record);
    }
    SetActiveIfPresent(panelPlay, false);
    SetActiveIfPresent(panelSaveMe, true);
    GameController::Instance()->TutorialHide();
    PlaySound("SaveMe");
}

void GUIController::SaveMeUpdate(float time) {
    // The bar shows time as a share of saveMeTime, so 2 of 5 seconds fills 0.4. saveMeTime must
    // not be zero.
    if (saveMeCountDown) saveMeCountDown->SetFillAmount(time / GameController::Instance()->saveMeTime);
}

// Reverses the panel swap of SaveMeOn and ends its sound.
void GUIController::SaveMeOff() {
    SetActiveIfPresent(panelPlay, true);
    SetActiveIfPresent(panelSaveMe, false);
    StopSound("SaveMe");
}
