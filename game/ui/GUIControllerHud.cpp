/*
 * Runs the race HUD: it opens and leaves the play panel, resets what a run displays, and drives
 * the pop-up text, the multiplier label, the icon pulses, the mission hubs and the consumables
 * button. The pop-up passes through three steps: TextAdd starts or queues a text, WaitForTextAdd
 * moves and fades it a little on each call, and ResetTextAdd clears it and starts the queued one.
 * The label's flashing and the button's timeout likewise advance only through repeated calls to
 * FlashScore and UpdateConsumiblesBtt. The small helpers at the top skip null pointers, so a scene
 * may leave out the widgets they handle.
 */
#include <array>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAnchorPoint.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/meta/Missions.h"
#include "game/meta/ShopCharacter.h"
#include "game/player/Controller.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/ui/BoosterTimerViewController.h"
#include "game/ui/GUIController.h"
#include "game/ui/PowerUpDisplayController.h"

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Without a GameController the result is null, so the helpers below test the car before asking it
// anything.
Controller* RaceCar() {
    const GameController* run = GameController::Instance();
    return run ? run->GetPlayerController() : nullptr;
}

bool FullMultiplyActive() {
    const Controller* car = RaceCar();
    return car && car->IsFullMultiplyActive();
}

bool PickupMultiplyActive() {
    const Controller* car = RaceCar();
    return car && car->IsMultiplyActive();
}

// The instance is used unchecked because FullMultiplyActive is true only when a GameController
// exists. The zero returned otherwise lets callers add the value to the mission level without a
// test of their own.
int FullMultiplyValue() { return FullMultiplyActive() ? GameController::Instance()->raceMultiplyValue : 0; }

// Mission level 1 with no full multiplier: the label reads "X1".
bool PlainFactor() { return Missions::ScoreMultiplyRewardOrFirst() <= 1 && !FullMultiplyActive(); }

// Null in gives null out, so an unassigned widget needs no check at the call. A null result can
// therefore mean either no object or no such component on it.
template <class T>
T* ComponentOf(engine::Component* c) {
    return c ? c->gameObject()->GetComponent<T>() : nullptr;
}

template <class T>
T* ComponentOf(engine::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

void SetColor(engine::UIWidget* widget, const glm::vec4& color) {
    if (widget) widget->SetColor(color);
}

void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// The icon's pulse: its scale tween on and replayed.
void Pulse(engine::UISprite* icon) {
    if (auto* tween = ComponentOf<engine::TweenScale>(icon)) {
        // OpenPanelPlay switches these tweens off, so they have to be enabled again before they
        // are replayed.
        tween->SetEnabled(true);
        GUIController::PlayTween(tween);
    }
}

void RunSpark(engine::GameObject* spark) {
    Show(spark, true);
    GUIController::PlayTween(ComponentOf<engine::TweenPosition>(spark));
}

void RewindSpark(engine::GameObject* spark) {
    // The tween goes back to its start before the spark is hidden, so the spark is not left at the
    // end of its path for the next showing.
    if (auto* tween = ComponentOf<engine::TweenPosition>(spark)) tween->ResetToBeginning();
    Show(spark, false);
}

}  // namespace

// ---- Entering and leaving the play panel ----

void GUIController::Play() {
    SetAllPanelsActiveIf(false);
    GameController* run = GameController::Instance();
    // A run still under way is ended before the next one begins. The coroutine is started on the
    // GameController and so belongs to that object, not to this one.
    run->EndPlaying();
    run->StartCoroutine(run->Play());
}

void GUIController::OpenPanelPlay() {
    SetAllPanelsActiveIf(false);
    SetActiveIfPresent(panelPlay, true);
    // The icons open at rest: their tweens stay disabled until one of the Highlight methods calls
    // Pulse.
    for (engine::UISprite* icon : {coinIcon, billIcon, collectIcon})
        if (auto* tween = ComponentOf<engine::TweenScale>(icon)) tween->SetEnabled(false);
    RewindSpark(billIconSpark);
    RewindSpark(collectIconSpark);
    if (BoosterTimerViewController* timers = BoosterTimerViewController::Instance()) timers->OpenPanelPlay();
    if (PowerUpDisplayController* badges = PowerUpDisplayController::Instance()) badges->UpdatePowerUps();
    Orvane::Bridge::logScreenGoogleAnalytics("Gameplay");
}

// Opens the panel and then hides or zeroes what an earlier run may have left on it: the hubs, the
// pop-up, the counters and the consumables. HideHud only rewinds the hubs' tweens, so the two Show
// calls are what take the hubs off the screen.
void GUIController::StartPlaying() {
    OpenPanelPlay();
    HideConsumiblesBtt();
    SetActiveIfPresent(panelConsumibles, false);
    Show(missionRewardHub, false);
    Show(dailyMissionHub, false);
    if (GameData::LoadTutorial())
        SetActiveIfPresent(pauseBtt, false);
    else
        DisablePauseBtt();
    ShowScoreReward();
    HideHud();
    GameController::Instance()->TutorialHide();
    Show(textAdd, false);
    if (BoosterTimerViewController* timers = BoosterTimerViewController::Instance()) timers->StartPlaying();
    for (engine::UILabel* label : {score, coins, bills})
        if (label) label->SetText("0");
    if (collects) collects->SetText("0/0");
    if (DailyMission* daily = DailyMission::instance) daily->CheckTimeDailyMission();
    if (CollectMission* weekly = CollectMission::instance) weekly->CheckTimeCollectMission();
}

void GUIController::StopPlaying() {
    if (IsCountDownEnabled()) AbortCountDown();
    if (SoundManager* sound = SoundManager::Instance()) sound->Stop("Score");
    if (ShopCharacter* shop = ShopCharacter::Instance()) shop->Init();
}

void GUIController::Home() {
    engine::AudioListener::SetVolume(1.0f);
    GameController* run = GameController::Instance();
    if (run->IsDoingTutorial()) {
        // The coroutine is stopped by name before TutorialInit, so that an ending still in
        // progress cannot run on into the state set up here.
        run->StopCoroutine("EndTutorial");
        run->TutorialInit();
        SetActiveIfPresent(goAnim, false);
    }
    if (Controller* car = RaceCar()) car->ResetImpulses();
    GameAttribute* race = GameAttribute::Instance();
    race->isPlaying = false;
    OpenPanelIni();
    run->EndPlaying();
    if (SettingMaterial* look = SettingMaterial::Instance()) look->ResetCurve();
    SetTotalBills(GameData::LoadBill());
    if (race->bill > 0)
        Orvane::Bridge::logEventGoogleAnalytics("BucksBalanceChange", "Gameplay-" + std::to_string(race->bill),
                                                std::to_string(GameData::LoadBill()));
    GameData::SaveMissionsAttributes();
    // Both conditions are needed: the mission must be complete and its reward not yet given,
    // otherwise each return to the start panel would pay again.
    if (DailyMission* daily = DailyMission::instance;
        daily && daily->IsDailyMissionDone() && !DailyMission::IsDailyMissionRewardDone())
        daily->GiveReward();
}

// ---- The pop-up text ----

void GUIController::RecordTextAddLayout() {
    // Keeps the alpha and anchor offsets that every later pop-up restarts from. It has to run
    // before WaitForTextAdd first moves or fades the label, or the shifted values would become the
    // starting ones. Offsets are cut to whole units.
    if (!textAdd) return;
    textAddAlpha = textAdd->alpha();
    if (textAdd->topAnchor) textAddIniTop = static_cast<int>(textAdd->topAnchor->absolute);
    if (textAdd->bottomAnchor) textAddIniBottom = static_cast<int>(textAdd->bottomAnchor->absolute);
}

void GUIController::PlaceTextAdd(int top, int bottom) {
    if (!textAdd) return;
    if (textAdd->topAnchor) textAdd->topAnchor->absolute = static_cast<float>(top);
    if (textAdd->bottomAnchor) textAdd->bottomAnchor->absolute = static_cast<float>(bottom);
}

void GUIController::TextAdd(const std::string& text, bool addCoins) {
    engine::Log::Debug("GUIController: pop-up '{}' in the {} colour", text, addCoins ? "coin" : "score");
    if (textAdd && textAdd->gameObject()->activeInHierarchy()) {
        // One pop-up waits at most: the newest replaces it, and the running one ends soon.
        nextTextAdd = text;
        nextTextAddCoins = addCoins;
        incAlpha = 0.1f;
        // The countdown is measured from textAddTime, so adding the time already elapsed puts the
        // end 0.5 or 0.2 s from now. A score text queued 0.3 s into the running pop-up gives 0.5,
        // and the fade, due at 0.5 / 2.5 = 0.2 s, begins on the next call.
        scCountDown = (engine::Time::time() - textAddTime) + (addCoins ? 0.5f : 0.2f);
        return;
    }
    StartTextAdd(text, addCoins);
}

void GUIController::StartTextAdd(const std::string& text, bool addCoins) {
    textAdding = true;
    textAddTime = engine::Time::time();
    scCountDown = 1.0f;
    incAlpha = 0.04f;
    if (!textAdd) return;
    textAdd->gameObject()->SetActive(true);
    textAdd->SetText(text);
    // The colour is a vector with its own alpha, so the recorded alpha is set after it. Alpha and
    // position both need restoring because the previous pop-up left them faded and shifted.
    textAdd->SetColor(addCoins ? coinsAddColor : scoreAddColor);
    textAdd->SetAlpha(textAddAlpha);
    PlaceTextAdd(textAddIniTop, textAddIniBottom);
}

// Each call shifts both anchors by 4, which keeps the label's height, and once 40 percent of the
// countdown has passed it also takes incAlpha off the alpha. With the normal countdown of 1.0 the
// fade starts after 0.4 s. Movement and fade go by the number of calls; only the start of the fade
// and the end go by the clock.
void GUIController::WaitForTextAdd() {
    if (!textAdding) return;
    if (textAdd) {
        const int top = textAdd->topAnchor ? static_cast<int>(textAdd->topAnchor->absolute) : 0;
        const int bottom = textAdd->bottomAnchor ? static_cast<int>(textAdd->bottomAnchor->absolute) : 0;
        PlaceTextAdd(top + 4, bottom + 4);
    }
    const float elapsed = engine::Time::time() - textAddTime;
    if (elapsed > scCountDown / 2.5f && textAdd) {
        const float alpha = textAdd->alpha() - incAlpha;
        textAdd->SetAlpha(alpha > 0.0f ? alpha : 0.0f);
    }
    if (elapsed > scCountDown) StartCoroutine(ResetTextAdd());
}

engine::Task GUIController::ResetTextAdd() {
    if (textAdd) textAdd->SetText("");
    textAddTime = 0.0f;
    scCountDown = 0.0f;
    // With the flag down WaitForTextAdd returns at once, so it cannot start a second reset while
    // this one waits for its frames.
    textAdding = false;
    PlaceTextAdd(textAddIniTop, textAddIniBottom);
    co_await engine::NextFrame{};
    Show(textAdd, false);
    // The queue is read only after the label is hidden. During the frame just waited the label was
    // still active, so a TextAdd call in that time queued its text, and it is picked up here.
    if (nextTextAdd.empty()) co_return;
    co_await engine::NextFrame{};
    // The label is hidden now: the queued pop-up starts as TextAdd would start it.
    StartTextAdd(nextTextAdd, nextTextAddCoins);
    nextTextAdd.clear();
    nextTextAddCoins = false;
}

// ---- The multiplier label ----

void GUIController::SetScoreFactor(std::string text) {
    scoreFactorText = std::move(text);
    if (x2score) x2score->SetText(scoreFactorText);
}

std::string GUIController::ScoreRewardText(bool multiplyActive) const {
    const int level = Missions::ScoreMultiplyRewardOrFirst();
    return "X" + std::to_string((multiplyActive ? level * 2 : level) + FullMultiplyValue());
}

void GUIController::ShowScoreReward() {
    if (PlainFactor()) {
        SetScoreFactor("X1");
        return;
    }
    SetScoreFactor(ScoreRewardText(PickupMultiplyActive()));
    SetColor(x2score, kWhite);
}

void GUIController::StartScoreX2() {
    if (PlainFactor()) Show(x2score, true);
    const GameAttribute* race = GameAttribute::Instance();
    SetScoreFactor("X" + std::to_string((Missions::ScoreMultiplyRewardOrFirst() + FullMultiplyValue()) * race->multiplyValue));
    SetColor(x2score, kWhite);
    // Restarts the flash interval, so the white set above stays for more than 0.2 s before
    // FlashScore turns it yellow.
    x2ColorTime = engine::Time::time();
}

void GUIController::EndScoreX2() {
    if (PlainFactor()) {
        SetScoreFactor("X1");
        return;
    }
    SetScoreFactor(ScoreRewardText(false));
    SetColor(x2score, kWhite);
}

void GUIController::FlashScore() {
    // The colour changes at most once in 0.2 s, and only while the pickup multiplier runs. The
    // exact comparison works because the two constants are written unchanged; a label in some
    // other colour turns white first.
    if (!PickupMultiplyActive() || engine::Time::time() - x2ColorTime <= 0.2f || !x2score) return;
    x2score->SetColor(x2score->color() == kWhite ? kYellow : kWhite);
    x2ColorTime = engine::Time::time();
}

// ---- Icons and hubs ----

void GUIController::HighlightCoinIcon() { Pulse(coinIcon); }

void GUIController::HighlightBillIcon() {
    Pulse(billIcon);
    RunSpark(billIconSpark);
}

void GUIController::HighlightCollectIcon() {
    Pulse(collectIcon);
    RunSpark(collectIconSpark);
}

// Only the tweens are rewound here; the hub objects keep their active state.
void GUIController::HideHud() {
    for (engine::UISprite* hub : {missionRewardHub, dailyMissionHub})
        if (auto* tween = ComponentOf<engine::TweenPosition>(hub)) tween->ResetToBeginning();
}

void GUIController::ShowRewardHud(bool isDailyMission, bool isGPMission, bool isCollectMission) {
    // Both hubs are rewound first so that the reward hub starts its movement from the beginning.
    // The three flags are independent, and each decides one mark.
    HideHud();
    showingHud = missionRewardHub;
    Show(missionRewardHub, true);
    PlayTween(ComponentOf<engine::TweenPosition>(missionRewardHub));
    Show(missionRewardDM, isDailyMission);
    Show(missionRewardM, isGPMission);
    Show(missionRewardCL, isCollectMission);
    PlayTween(ComponentOf<engine::TweenPosition>(rewardHubSpark));
}

void GUIController::ShowSymbolsHud() {
    showingHud = dailyMissionHub;
    Show(dailyMissionHub, true);
    PlayTween(ComponentOf<engine::TweenPosition>(dailyMissionHub));
    // The four arrays run in parallel: entry k is the label, the mark, the symbol and the state of
    // the same symbol.
    const std::array<engine::UILabel*, 4> labels{dailyMissionHubText1, dailyMissionHubText2, dailyMissionHubText3,
                                                 dailyMissionHubText4};
    const std::array<engine::GameObject*, 4> marks{dailyMissionHubDone1, dailyMissionHubDone2, dailyMissionHubDone3,
                                                   dailyMissionHubDone4};
    const std::array<std::string, 4> symbols{DailyMission::GetSymbol1(), DailyMission::GetSymbol2(),
                                             DailyMission::GetSymbol3(), DailyMission::GetSymbol4()};
    const std::array<bool, 4> done{DailyMission::GetSymbolDone1(), DailyMission::GetSymbolDone2(),
                                   DailyMission::GetSymbolDone3(), DailyMission::GetSymbolDone4()};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        if (labels[k]) labels[k]->SetText(symbols[k]);
        Show(marks[k], done[k]);
    }
    PlayTween(ComponentOf<engine::TweenPosition>(dailyHubSpark));
}

// ---- The consumables button ----

void GUIController::ShowConsumiblesBtt() {
    if (GameController::Instance()->IsDoingTutorial()) return;
    SetActiveIfPresent(showConsumibles, true);
    // The counter and its reference time are reset together. With an old reference time the first
    // refresh would add all the time since the last showing and could hide the button at once.
    showConsumiblesTime = 0.0f;
    consumiblesCountedTo = engine::Time::time();
}

bool GUIController::IsShowingConsumiblesBtt() const { return IsOpen(showConsumibles); }

void GUIController::HideConsumiblesBtt() { SetActiveIfPresent(showConsumibles, false); }

// Without a shop the answer is false, the same as when one of the three is still unused.
bool GUIController::allConsumiblesUsed() const {
    const ShopCharacter* shop = ShopCharacter::Instance();
    return shop && shop->IsUsingImpulse() && shop->IsUsingShield() && shop->IsUsingFullMultiply();
}

void GUIController::UpdateConsumiblesBtt() {
    if (!IsShowingConsumiblesBtt()) return;
    const GameAttribute* race = GameAttribute::Instance();
    // The tint and the enabled state are set before the IsPlaying test below, so they follow the
    // pause flag even when the timeout is not being counted.
    const glm::vec4 tint = race->pause ? kGrey : kWhite;
    if (showConsumiblesBtt) {
        showConsumiblesBtt->SetEnabled(!race->pause);
        showConsumiblesBtt->SetDefaultColor(tint);
    }
    SetColor(showConsumiblesLabel, tint);
    if (!GameController::Instance()->IsPlaying()) return;
    // The game time since the previous refresh: frames skipped between refreshes count too.
    showConsumiblesTime += engine::Time::time() - consumiblesCountedTo;
    consumiblesCountedTo = engine::Time::time();
    if (showConsumiblesTime > showConsumiblesDuration || race->life <= 0.0f) HideConsumiblesBtt();
}
