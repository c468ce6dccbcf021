/*
 * Runs the home, options and news panels, the GUI's blur and position tweens, the HUD figures and
 * the load-time checks on the fields these rely on. OpenPanelIni is the hub: it resets the panels,
 * prepares the menu scene and restarts the entry tweens, and ClosePanelNews leads back to it.
 * InitTweens moves the tween paths to where the objects stand, and PlayTween later replays them
 * from the start. Most helpers skip a null or incomplete object silently, so CheckLoaded reports
 * wrongly built ones while the data loads.
 */
#include <array>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/core/GameAttribute.h"
#include "game/core/NumberFormat.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/CollectMission.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/ui/GUIController.h"

namespace {

// Written into a buffer of its own: the HUD rewrites labels every 0.01 s without allocating.
template <class... Args>
void SetLabel(engine::UILabel* label, fmt::format_string<Args...> format, Args&&... args) {
    if (!label) return;
    std::array<char, 64> text{};
    const auto written = fmt::format_to_n(text.data(), text.size(), format, std::forward<Args>(args)...);
    // format_to_n reports the full length even when it had to cut the text. A 70-character result
    // fills the 64 bytes but reports 70, so without the min the view would run past the buffer.
    label->SetText(std::string_view(text.data(), std::min(written.size, text.size())));
}

engine::TweenPosition* PositionTweenOf(const engine::GameObject* go) {
    return go ? go->GetComponent<engine::TweenPosition>() : nullptr;
}

engine::TweenPosition* PositionTweenOf(const engine::Component* component) {
    return component ? PositionTweenOf(component->gameObject()) : nullptr;
}

engine::GameObject* Child(const engine::GameObject* go, std::string_view name) {
    if (!go) return nullptr;
    engine::Transform* child = go->transform()->Find(name);
    return child ? child->gameObject() : nullptr;
}

void ShowChild(const engine::GameObject* go, std::string_view name, bool show) {
    if (engine::GameObject* child = Child(go, name)) child->SetActive(show);
}

void SetBlur(engine::BlurEffect* blur, bool on) {
    if (blur) blur->SetEnabled(on);
}

}  // namespace

// ---- Home ----

void GUIController::OpenPanelIni() {
    // The touch that opened the options must not also go home.
    if (IsPanelOptions() && engine::Time::time() - openOptionsTime < 0.1f) return;
    SetAllPanelsActiveIf(false);
    EnableMailBtt();
    SetSceneIni();
    SetHighScore(GameData::LoadHighScore());
    for (engine::TextMesh* text : {highscore3D, highscore3D_back})
        if (text) text->gameObject()->SetActive(true);
    SetActiveIfPresent(panelIni, true);
    // The side buttons slide in on the first visit to home alone, while the play label's tween
    // restarts on each visit that gets this far.
    if (!animIniDone) {
        animIniDone = true;
        for (engine::GameObject* slider : {static_cast<engine::GameObject*>(mailButton ? mailButton->gameObject() : nullptr),
                                           facebookButton, twitterButton, googlePlusButton})
            PlayTween(PositionTweenOf(slider));
    }
    PlayTween(PositionTweenOf(playLabel));
    if (SettingMaterial* look = SettingMaterial::Instance()) {
        look->SnowNormal();
        look->StartCoroutine(look->SmoothStartWeather());
    }
    Orvane::Bridge::logEventGoogleAnalytics("MainMenu", "Start", "Start");
    Orvane::Bridge::logScreenGoogleAnalytics("Main Menu");
    GameData::DisableFirstTimeUseBehaviourIfNecessary();
    ReopenOwedBox();
}

// Puts the menu scene into a state the player can start from. If the selected vehicle is not
// unlocked, vehicle 0 is taken through BuyCar in place of initialising the selection.
void GUIController::SetSceneIni() {
    if (ShopCharacter* shop = ShopCharacter::Instance()) {
        if (shop->IsCurrentPlayerUnlocked())
            shop->InitSelectedCar(shop->GetSelectedCar());
        else
            shop->BuyCar(0);
    }
    if (MainMenuSceneController* menu = MainMenuSceneController::Instance()) {
        menu->InitMainMenuScene();
        menu->DisablePilot();
    }
}

void GUIController::SetHighScore(int n) {
    // Kept untranslated, as the home panel always showed it.
    for (engine::TextMesh* text : {highscore3D, highscore3D_back})
        if (text) text->text = fmt::format("HIGH SCORE\n{}", n);
}

// CountUpScore calls this every frame while it counts, so the text goes through SetLabel's stack
// buffer. Null entries in the list are skipped.
void GUIController::SetTotalCoins(int n) {
    for (engine::UILabel* label : totalCoins) SetLabel(label, "{}", n);
    SetLabel(consTotalCoins, "{}", n);
}

void GUIController::SetTotalBills(int n) {
    for (engine::UILabel* label : totalBills) SetLabel(label, "{}", n);
}

void GUIController::FillPackLabels() {
    // A scene with no store labels leaves before the catalogue is touched; past this point the
    // catalogue must exist.
    if (buyCoinsAmount.empty() && buyBillsAmount.empty() && buyCoinsPrice.empty() && buyBillsPrice.empty()) return;
    Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    // Holds pointers to the catalogue's own lists, because the loop below tells coins from bills
    // by the list's address. With copies here the comparison would fail and coin rows would show
    // bucksAmount.
    const std::pair<const std::vector<engine::UILabel*>*, std::vector<Purchases::Pack>*> rows[] = {
        {&buyCoinsAmount, &catalogue.coinPacks}, {&buyBillsAmount, &catalogue.buckPacks}};
    for (const auto& [labels, packs] : rows)
        for (std::size_t i = 0; i < labels->size(); ++i) {
            engine::UILabel* label = (*labels)[i];
            if (!label) continue;
            // A row past the catalogue's packs has nothing to sell.
            label->gameObject()->SetActive(i < packs->size());
            if (i < packs->size()) {
                const Purchases::Pack& pack = (*packs)[i];
                label->SetText("x" + NumberFormat::Grouped(&catalogue.coinPacks == packs ? pack.coinsAmount : pack.bucksAmount));
            }
        }
    // The amount labels alone are switched on and off above; price labels get their text whether
    // or not their row has a pack.
    for (const auto* prices : {&buyCoinsPrice, &buyBillsPrice})
        for (engine::UILabel* label : *prices)
            if (label) label->SetText("BUY");
}

// Both toggles are set from the saved setting, so they agree whichever one the player used. Call
// it again after the setting changes, as nothing here watches for that.
void GUIController::UpdateSoundBtt() {
    const bool on = GameData::LoadSound();
    for (engine::GameObject* toggle : {soundBttMM, soundBttGP}) {
        ShowChild(toggle, "ON", on);
        ShowChild(toggle, "OFF", !on);
    }
}

void GUIController::EnableMailBtt() {
    if (!mailButton) return;
    mailButton->SetEnabled(true);
    // All four channels at one give opaque white, which clears a tint left on the button.
    mailButton->SetDefaultColor(glm::vec4(1.0f));
}

void GUIController::DisableMailBtt() {
    if (mailButton) mailButton->SetEnabled(false);
}

void GUIController::EnableFreeBoxBtt() {
    if (freeBoxButton) freeBoxButton->SetEnabled(true);
    // A count of zero picks the first-time text. The two texts get opposite states, so they do not
    // show together.
    const bool first = GameData::LoadFreeBoxCount() == 0;
    if (freeBoxFirstText) freeBoxFirstText->gameObject()->SetActive(first);
    if (freeBoxText) freeBoxText->gameObject()->SetActive(!first);
}

void GUIController::DisableFreeBoxBtt() {
    for (engine::UILabel* text : {freeBoxFirstText, freeBoxText})
        if (text) text->gameObject()->SetActive(false);
}

// EnableiOSGUI goes through the same three objects; one added to a single list could be hidden
// here and not brought back there.
void GUIController::EnableAndroidGUI() {
    for (engine::GameObject* go : {restoreButton, restoreLabel, leaderboardText}) SetActiveIfPresent(go, false);
}

void GUIController::EnableiOSGUI() {
    for (engine::GameObject* go : {restoreButton, restoreLabel, leaderboardText}) SetActiveIfPresent(go, true);
}

// Shares its keys with GetSocialRewardLabels, so one network name finds both the button and its
// reward label. Entries are present even when the field is null, so test the value and not just
// the key.
std::map<std::string, engine::GameObject*> GUIController::GetSocialButtons() const {
    return {{"Facebook", facebookButton}, {"Twitter", twitterButton}, {"GooglePlus", googlePlusButton}};
}

std::map<std::string, engine::UILabel*> GUIController::GetSocialRewardLabels() const {
    return {{"Facebook", facebookRw}, {"Twitter", twitterRw}, {"GooglePlus", googlePlusRw}};
}

// ---- Options and news ----

void GUIController::OpenPanelOptions() {
    SetAllPanelsActiveIf(false);
    SetActiveIfPresent(panelOptions, true);
    UpdateSoundBtt();
    // Unlike the side buttons on home, these slide in again each time the panel opens.
    for (engine::GameObject* option : {soundOptions, rankingOptions, rateUsOptions, restoreOptions})
        PlayTween(PositionTweenOf(option));
    Orvane::Bridge::logScreenGoogleAnalytics("Options");
    // Read by OpenPanelIni. With the options opened at 10.00 s, a call at 10.05 s is ignored and
    // one at 10.15 s goes home.
    openOptionsTime = engine::Time::time();
}

// A new version is recorded before its news shows, so the record does not depend on the player
// closing the panel. When no version was stored yet, it is recorded without showing news. In the
// remaining case nothing happens.
void GUIController::OpenPanelNews() {
    if (AppEventHandler::FirstTimeNewVersion()) {
        AppEventHandler::UpdateToNewVersion();
        SetActiveIfPresent(panelNews, true);
        EnableBlur();
        Orvane::Bridge::logScreenGoogleAnalytics("News");
    } else if (GameData::LoadBundleVersion().empty()) {
        AppEventHandler::UpdateToNewVersion();
    }
}

// Has no line hiding the news panel: that is left to OpenPanelIni, which resets the panels. The
// blur is not part of that reset and is turned off first.
void GUIController::ClosePanelNews() {
    DisableBlur();
    OpenPanelIni();
}

// ---- Blur, tweens, buttons, 3D ----

void GUIController::EnableBlur() {
    SetBlur(blurGUI, true);
    SetBlur(blurGUI3D, true);
}

void GUIController::DisableBlur() {
    SetBlur(blurGUI, false);
    SetBlur(blurGUI3D, false);
}

// Asks one effect for both, which holds as long as they are switched together through EnableBlur
// and DisableBlur.
bool GUIController::IsBlurEnabled() const { return blurGUI && blurGUI->enabled(); }

// Rewinding first lets a tween that has already reached its end run again.
void GUIController::PlayTween(engine::UITweener* tweener) {
    if (!tweener) return;
    tweener->ResetToBeginning();
    tweener->PlayForward();
}

void GUIController::DisableTween(engine::TweenPosition* positionTween) {
    if (positionTween) positionTween->SetEnabled(false);
}

// Missing buttons stay in the list as null. PositionTweenOf turns them into a null tween, which
// DisableTween, InitTweenFrom and InitTweenTo skip, so callers need no filter. SlideInObjects
// follows the same rule.
std::vector<engine::GameObject*> GUIController::TabButtonObjects() const {
    std::vector<engine::GameObject*> objects;
    for (engine::UIButton* button : {buySkinBtt, buyCarBtt, buyUpgradeBtt, buyMissionGpBtt, buyMissionDailyBtt,
                                     buyMissionCollectBtt, buyCoinsBtt, buyBillsBtt, buyConsumBtt, buyBoxBtt})
        objects.push_back(button ? button->gameObject() : nullptr);
    return objects;
}

std::vector<engine::GameObject*> GUIController::SlideInObjects() const {
    return {mailButton ? mailButton->gameObject() : nullptr, facebookButton, twitterButton, googlePlusButton,
            soundOptions, rankingOptions, rateUsOptions, restoreOptions};
}

// Covers the tabs, the sliding buttons, the play label and the sparks. An object with a new
// position tween has to be added to one of these lists, or its tween keeps running.
void GUIController::DisableTweens() {
    std::vector<engine::GameObject*> objects = TabButtonObjects();
    for (engine::GameObject* go : SlideInObjects()) objects.push_back(go);
    for (engine::GameObject* go :
         {playLabel ? playLabel->gameObject() : nullptr, carSpark, skinSpark, upgradeSpark, gpSpark, dailySpark, weeklySpark,
          consumSpark, boxSpark, coinSpark, billSpark, dailyHubSpark, rewardHubSpark, billIconSpark, collectIconSpark,
          shieldSpark, fullmultSpark, impulseSpark})
        objects.push_back(go);
    for (engine::GameObject* go : objects) DisableTween(PositionTweenOf(go));
}

// Takes the present local position of an object as its resting place, so it must run while the
// objects stand at rest; in the middle of a tween it would store a passing point. Tabs and the
// play label rest at the start of their path, sliding buttons at its end.
void GUIController::InitTweens() {
    for (engine::GameObject* go : TabButtonObjects()) InitTweenFrom(PositionTweenOf(go));
    InitTweenFrom(PositionTweenOf(playLabel));
    for (engine::GameObject* go : SlideInObjects()) InitTweenTo(PositionTweenOf(go));
}

// Moves the whole path so that it starts where the object stands, keeping its length and
// direction. With from at x 0, to at x 20 and the object at x 100, the path becomes 100 to 120.
void GUIController::InitTweenFrom(engine::TweenPosition* positionTween) {
    if (!positionTween) return;
    const glm::vec3 c = positionTween->transform()->localPosition();
    // Taken before from is overwritten, since afterwards the difference would be zero and to would
    // stay behind.
    const glm::vec3 shift = c - positionTween->from;
    positionTween->from = c;
    positionTween->to += shift;
}

// The mirror of InitTweenFrom, fixing the end of the path. With from at x -300, to at x 0 and the
// object at x 40, the path becomes -260 to 40.
void GUIController::InitTweenTo(engine::TweenPosition* positionTween) {
    if (!positionTween) return;
    const glm::vec3 c = positionTween->transform()->localPosition();
    const glm::vec3 shift = c - positionTween->to;
    positionTween->to = c;
    positionTween->from += shift;
}

// The button's own sprite gives way to its "Active" child. setDownBarButtonUnselected undoes
// exactly these two steps, so a change in one needs its counterpart in the other.
void GUIController::setDownBarButtonSelected(engine::UIButton* button) {
    if (!button) return;
    if (auto* sprite = button->gameObject()->GetComponent<engine::UISprite>()) sprite->SetEnabled(false);
    ShowChild(button->gameObject(), "Active", true);
}

void GUIController::setDownBarButtonUnselected(engine::UIButton* button) {
    if (!button) return;
    if (auto* sprite = button->gameObject()->GetComponent<engine::UISprite>()) sprite->SetEnabled(true);
    ShowChild(button->gameObject(), "Active", false);
}

// Carries a GUI position over to the 3D camera by way of the screen: the GUI camera projects the
// point to pixels, and the 3D camera turns those pixels back into a world position. The object
// then appears over the same spot although two cameras draw the picture.
void GUIController::Set3D(const glm::vec3& guiPosition, engine::GameObject* object3D) const {
    const engine::Camera* gui = cameraGUI ? cameraGUI->GetComponent<engine::Camera>() : nullptr;
    const engine::Camera* view = cameraGUI3D ? cameraGUI3D->GetComponent<engine::Camera>() : nullptr;
    // A flat stand-in drawn by the GUI itself already lies over its spot.
    if (!gui || !view || !object3D || object3D->GetComponent<engine::UIWidget>()) return;
    glm::vec3 screen = gui->WorldToScreenPoint(guiPosition);
    // The depth from the GUI camera has no meaning for the other one, so it is replaced by a
    // distance just beyond the near plane, where the object is not clipped. A near plane at 0.3
    // puts it at 2.3.
    screen.z = view->nearClipPlane() + 2.0f;
    object3D->transform()->SetPosition(view->ScreenToWorldPoint(screen));
}

void GUIController::EnableCameraGUI3D() { SetActiveIfPresent(cameraGUI3D, true); }

// ---- The HUD ----

void GUIController::RefreshHud() {
    const GameAttribute* race = GameAttribute::Instance();
    // Cut to a whole number, not rounded: 99.9 shows as 99, in line with the figure on the score
    // panel.
    SetLabel(score, "{}", static_cast<int>(race->distance));
    SetLabel(coins, "{}", race->coin);
    SetLabel(bills, "{}", race->bill);
    const CollectMission* weekly = CollectMission::instance;
    // A negative index means there is no current mission, so its amounts are not asked for and
    // "0/0" stands in.
    if (weekly && weekly->GetCurrentMission() >= 0)
        SetLabel(collects, "{}/{}", weekly->GetCurrentAmount(), weekly->GetMissionAmount());
    else
        SetLabel(collects, "0/0");
}

// ---- Data ----

namespace {

// A store row per catalogue pack: with fewer labels than packs, the packs past them could be
// neither seen nor bought.
void CheckPackLabels(const std::vector<engine::UILabel*>& labels, const char* field,
                     const std::vector<Purchases::Pack>& packs, const char* list, engine::LoadContext& ctx) {
    // Spare labels are fine because FillPackLabels hides those past the packs. Eight labels for
    // six packs pass, while four for six are reported.
    if (labels.size() >= packs.size()) return;
    // The field name is added to the path before Fail, so the report can point at the list at
    // fault.
    ctx.field += std::string(".") + field;
    ctx.Fail(fmt::format("holds {} labels, fewer than the {} packs of the catalogue's {}", labels.size(), packs.size(),
                         list));
}

void CheckPackLabels(const std::vector<engine::UILabel*>& coinsAmount, const std::vector<engine::UILabel*>& coinsPrice,
                     const std::vector<engine::UILabel*>& billsAmount, const std::vector<engine::UILabel*>& billsPrice,
                     engine::LoadContext& ctx) {
    // The check loads a catalogue of its own and drops it on return, so it does not need the
    // shared PurchasesManager instance to exist yet.
    std::unique_ptr<Purchases::PurchasesManager> catalogue;
    try {
        catalogue = Purchases::PurchasesManager::Load();
    } catch (const engine::DataError&) {
        return;  // the catalogue's own check names its fault
    }
    CheckPackLabels(coinsAmount, "buyCoinsAmount", catalogue->coinPacks, "coinPacks", ctx);
    CheckPackLabels(coinsPrice, "buyCoinsPrice", catalogue->coinPacks, "coinPacks", ctx);
    CheckPackLabels(billsAmount, "buyBillsAmount", catalogue->buckPacks, "buckPacks", ctx);
    CheckPackLabels(billsPrice, "buyBillsPrice", catalogue->buckPacks, "buckPacks", ctx);
}

}  // namespace

// Tests the make-up of the buttons and toggles that are set; one left null passes here. The names
// in these tables go into the error path, so keep them equal to the field names.
void GUIController::CheckLoaded(engine::LoadContext& ctx) const {
    CheckPackLabels(buyCoinsAmount, buyCoinsPrice, buyBillsAmount, buyBillsPrice, ctx);
    const std::pair<const char*, engine::UIButton*> tabs[] = {
        {"buySkinBtt", buySkinBtt},         {"buyCarBtt", buyCarBtt},
        {"buyUpgradeBtt", buyUpgradeBtt},   {"buyMissionGpBtt", buyMissionGpBtt},
        {"buyMissionDailyBtt", buyMissionDailyBtt}, {"buyMissionCollectBtt", buyMissionCollectBtt},
        {"buyCoinsBtt", buyCoinsBtt},       {"buyBillsBtt", buyBillsBtt},
        {"buyConsumBtt", buyConsumBtt},     {"buyBoxBtt", buyBoxBtt}};
    for (const auto& [name, button] : tabs) {
        if (!button) continue;
        // setDownBarButtonSelected shows this child and InitTweens moves this tween. Both skip a
        // missing part without a word, so the gap would otherwise show up just as a tab that looks
        // or moves wrong.
        if (!Child(button->gameObject(), "Active") || !PositionTweenOf(button)) {
            ctx.field += std::string(".") + name;
            ctx.Fail("a down-bar tab button needs a child named \"Active\" and a TweenPosition");
        }
    }
    const std::pair<const char*, engine::GameObject*> toggles[] = {{"soundBttMM", soundBttMM}, {"soundBttGP", soundBttGP}};
    // UpdateSoundBtt switches between these two children and ignores one it cannot find, which
    // would leave the toggle showing a wrong state.
    for (const auto& [name, toggle] : toggles)
        if (toggle && (!Child(toggle, "ON") || !Child(toggle, "OFF"))) {
            ctx.field += std::string(".") + name;
            ctx.Fail("a sound toggle needs children named \"ON\" and \"OFF\"");
        }
    const std::pair<const char*, engine::GameObject*> sliders[] = {
        {"facebookButton", facebookButton}, {"twitterButton", twitterButton}, {"googlePlusButton", googlePlusButton},
        {"soundOptions", soundOptions},     {"rankingOptions", rankingOptions}, {"rateUsOptions", rateUsOptions},
        {"restoreOptions", restoreOptions}};
    // PlayTween ignores a null tween, so without this check such a button would simply not slide
    // in.
    for (const auto& [name, slider] : sliders)
        if (slider && !PositionTweenOf(slider)) {
            ctx.field += std::string(".") + name;
            ctx.Fail("a button that slides in needs a TweenPosition");
        }
    CheckMissionArrays(ctx);
}
