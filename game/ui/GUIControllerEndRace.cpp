/*
 * Takes the player from the end of a race to the score panel, one screen at a time. The EndRace
 * coroutine opens the record, reward and mission screens that apply, and waits for one to close
 * before it tries the next. It then opens the score panel, which stages the selected vehicle's
 * model and picks an offer banner, and counts the race's amounts up to their final values. The
 * record and score screens share the staging helpers, and the saved banner index carries the offer
 * rotation from one opening to the next.
 */
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/meta/Missions.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/BossManager.h"
#include "game/ui/GUIController.h"

namespace {

// The order is shared with the three constants below, with banners and bannerPrice, and with the
// index kept through GameData's SavePack. Moving an entry means moving it in all of them.
constexpr std::array<const char*, 3> kBannerProducts{"com.tq.marrowfen.boostpackoffer",
                                                     "com.tq.marrowfen.unlockalloffer",
                                                     "com.tq.marrowfen.starterpackoffer"};
constexpr int kBoostPackBanner = 0;
constexpr int kUnlockAllBanner = 1;
constexpr int kStarterPackBanner = 2;

// Each end-of-race screen is held while it stays open.
engine::Task WhileOpen(const GUIController& gui, bool (GUIController::*isOpen)() const) {
    while ((gui.*isOpen)()) co_await engine::NextFrame{};
}

void PlaySound(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

void StopSound(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Stop(name);
}

void SetText(engine::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

// A step of about a hundredth of the final value, so every counter ends in about 100 frames.
int CountStep(float finalValue) { return static_cast<int>(std::ceil(finalValue / 100.0f)); }

// Below its final value a counter grows by its step, and may pass it for one frame.
void Advance(int& shown, int step, int finalValue) { shown = shown < finalValue ? shown + step : finalValue; }

// Setting a layer touches a single object, so the whole subtree is walked; otherwise the model's
// parts would stay on their old layer.
void SetLayerInTree(engine::GameObject& go, int layer) {
    go.layer = layer;
    for (int i = 0; i < go.transform()->childCount(); ++i) SetLayerInTree(*go.transform()->GetChild(i)->gameObject(), layer);
}

void HideShadows(engine::GameObject& go) {
    if (go.name == "Shadow") go.SetActive(false);
    for (int i = 0; i < go.transform()->childCount(); ++i) HideShadows(*go.transform()->GetChild(i)->gameObject());
}

// StageModel reparents the very object returned here without copying it first. Null stands for a
// missing shop or catalogue, or a selection outside the vehicle list.
engine::GameObject* SelectedVehicleModel() {
    const ShopCharacter* shop = ShopCharacter::Instance();
    Purchases::PurchasesManager* catalogue = Purchases::PurchasesManager::Instance();
    if (!shop || !catalogue) return nullptr;
    auto& vehicles = catalogue->Vehicles();
    const int selected = shop->GetSelectedCar();
    if (selected < 0 || selected >= static_cast<int>(vehicles.size())) return nullptr;
    return vehicles[static_cast<std::size_t>(selected)].ShopInfo().Model();
}

struct ModelPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// The selected vehicle's shop model under the holder, unless the holder already shows it first.
void StageModel(engine::GameObject* holder, const ModelPose& pose) {
    engine::GameObject* model = SelectedVehicleModel();
    if (!holder || !model) return;
    engine::Transform* slot = holder->transform();
    // The match is by substring, so a child whose name is the model's name plus a suffix still
    // counts. Returning here leaves the pose, layer and shadows from the earlier staging
    // untouched.
    if (slot->childCount() > 0 && slot->GetChild(0)->gameObject()->name.find(model->name) != std::string::npos) return;
    model->transform()->SetParent(slot, false);
    // The pose is local to the holder, so it is written after the parent changes.
    model->transform()->SetLocalPosition(pose.position);
    model->transform()->SetLocalRotation(pose.rotation);
    model->transform()->SetLocalScale(pose.scale);
    if (!model->activeSelf()) model->SetActive(true);
    SetLayerInTree(*model, holder->layer);
    HideShadows(*model);
}

// The score panel's holder lies inside the widget whose rectangle its model shows over.
const engine::UIWidget* SlotOf(const engine::GameObject* holder) {
    // A null holder or one without a parent gives null, and OpenPanelScore then leaves the holder
    // where it is.
    const engine::Transform* parent = holder ? holder->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<engine::UIWidget>() : nullptr;
}

// "X" and each amount of the pack, in the order given; a pack the catalogue lacks leaves them empty.
void FillAmounts(const std::vector<engine::UILabel*>& labels, const char* productId,
                 const std::array<int Purchases::Pack::*, 5>& order) {
    Purchases::PurchasesManager* catalogue = Purchases::PurchasesManager::Instance();
    const Purchases::Pack* pack = catalogue ? catalogue->GetPackWithId(productId) : nullptr;
    if (!pack) engine::Log::Warn("GUIController: the catalogue has no pack '{}': its banner shows no amounts", productId);
    // Stops at the shorter of the two lists, so three labels show the first three amounts of the
    // order. An amount of 500 reads "X500".
    for (std::size_t i = 0; i < labels.size() && i < order.size(); ++i)
        SetText(labels[i], pack ? "X" + std::to_string(pack->*order[i]) : std::string());
}

}  // namespace

// ---- The end-of-race screens ----

engine::Task GUIController::EndRace() {
    // The score panel never opens in the frame the race ended.
    co_await engine::NextFrame{};
    HideAll();
    // Both objects are used below without a null test, so they must exist before this coroutine
    // starts.
    const GameAttribute* race = GameAttribute::Instance();
    GameController* run = GameController::Instance();
    // SaveRace has already raised the stored best to this run's score if it was a new one.
    if (static_cast<int>(race->distance) == GameData::LoadHighScore()) {
        // The distance is cut to a whole number for the comparison: 1234.7 counts as 1234 and
        // matches a stored best of 1234.
        GameData::OnRecordAchieved();
        showRecordLabel = true;
        OpenPanelInfoRecord();
        co_await WhileOpen(*this, &GUIController::IsPanelInfoRecord);
    }
    if (run->magicBoxCount > 0) {
        OpenPanelReward(RewardType::Box);
        co_await WhileOpen(*this, &GUIController::IsPanelReward);
    }
    // The prize is given here when the mission is done but its reward is not yet marked as given.
    // If GiveReward leaves the reward panel closed, the wait ends at once and the sequence moves
    // on.
    if (DailyMission* daily = DailyMission::instance;
        daily && daily->IsDailyMissionDone() && !DailyMission::IsDailyMissionRewardDone()) {
        daily->GiveReward();
        co_await WhileOpen(*this, &GUIController::IsPanelReward);
    }
    // With no current mission the weekly one reads as done, yet it has no prize to give.
    if (CollectMission* weekly = CollectMission::instance; weekly && weekly->GetCurrentMission() >= 0 &&
                                                           weekly->IsCollectMissionDone() &&
                                                           !CollectMission::IsCollectMissionRewardDone()) {
        weekly->GiveReward();
        co_await WhileOpen(*this, &GUIController::IsPanelReward);
    }
    // Equal group numbers skip this screen; it appears when the current group differs from the one
    // held for the race.
    if (const Missions* missions = Missions::Instance();
        missions && missions->GetMissionGroup() != missions->GetMissionGroupRace()) {
        OpenPanelInfoMission();
        // Runs beside this coroutine: the wait below ends when the panel closes, whether or not
        // this one has finished.
        StartCoroutine(ChangeInfoMissionGroup());
        co_await WhileOpen(*this, &GUIController::IsPanelInfoMission);
    }
    OpenPanelScore();
    run->StartCoroutine(run->OnScorePanelOpened());
    // Stays false until CountUpScore has written the final figures. If the run has already stopped
    // playing, the count is skipped and the flag remains false.
    labelsUpdated = false;
    if (!run->IsPlaying()) co_return;
    // The count also ends early when the run stops playing, in which case the loop after it exits
    // straight away.
    co_await CountUpScore();
    while (run->IsPlaying()) co_await engine::NextFrame{};
}

// Moves three race counters and two running totals together, one update per frame, then writes the
// exact figures. The text is set before the counters advance, so the first frame shows zeros and
// the totals from before the race.
engine::Task GUIController::CountUpScore() {
    const GameController* run = GameController::Instance();
    // Kept here: closing the run resets the race's values before the last frame writes them.
    const GameAttribute& race = *GameAttribute::Instance();
    const float distance = race.distance;
    const int scoreValue = static_cast<int>(distance);
    const int coinValue = race.coin;
    const int billValue = race.bill;
    // The saved totals already hold this race.
    const int prevTotalCoins = GameData::LoadCoin() - coinValue;
    // With 900 bills saved and 30 of them from this race, the total starts at 870 and climbs to
    // 900.
    const int prevTotalBills = GameData::LoadBill() - billValue;
    // Rounding up keeps the step at one or more for a positive amount, so the count can finish. A
    // distance of 1250 gives a step of 13 and is passed at 1261 after 97 steps; 7 coins give a
    // step of 1 and are done after 7.
    const int incScore = CountStep(distance);
    const int incCoin = CountStep(static_cast<float>(coinValue));
    const int incBill = CountStep(static_cast<float>(billValue));
    int nscore = 0;
    int ncoin = 0;
    int nbill = 0;
    PlaySound("Score");
    // Goes on while one counter is still short, so counters that finish early hold their final
    // value. A race with nothing to count skips the loop and goes directly to the final figures.
    while (run->IsPlaying() && (nscore < scoreValue || ncoin < coinValue || nbill < billValue)) {
        SetText(finalScore, std::to_string(nscore));
        SetText(finalCoins, std::to_string(ncoin));
        SetText(finalBills, std::to_string(nbill));
        SetTotalCoins(ncoin + prevTotalCoins);
        SetTotalBills(nbill + prevTotalBills);
        Advance(nscore, incScore, scoreValue);
        Advance(ncoin, incCoin, coinValue);
        Advance(nbill, incBill, billValue);
        co_await engine::NextFrame{};
    }
    // Reached both when the counters are done and when the run stops playing, so the sound does
    // not outlast the count.
    StopSound("Score");
    SetText(finalScore, std::to_string(scoreValue));
    SetText(finalCoins, std::to_string(coinValue));
    SetText(finalBills, std::to_string(billValue));
    // Read from storage again instead of added up, so a change saved during the count shows in the
    // total.
    SetTotalCoins(GameData::LoadCoin());
    SetTotalBills(GameData::LoadBill());
    labelsUpdated = true;
}

// ---- The score panel ----

void GUIController::OpenPanelScore() {
    SetHighScore(GameData::LoadHighScore());
    SetAllPanelsActiveIf(false);
    SetActiveIfPresent(panelScore, true);
    ShowBanner();
    // glm takes w first here, so this quaternion is the identity and leaves the model unturned.
    StageModel(skinScore3D, {glm::vec3(-36.0f, -220.0f, 30.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(200.0f)});
    // Moves the holder and not the model, so the local offset given above still applies on top of
    // the slot's position.
    if (const engine::UIWidget* slot = SlotOf(skinScore3D)) Set3D(slot->transform()->position(), skinScore3D);
    const BossManager* bosses = BossManager::Instance();
    // The distance is sent with seven significant digits: 1234.5678 goes out as 1234.568.
    Orvane::Bridge::logEventGoogleAnalytics("Score", bosses ? bosses->LevelReachedLastGame() : std::string(),
                                            fmt::format("{:.7g}", GameAttribute::Instance()->distance));
    Orvane::Bridge::logScreenGoogleAnalytics("Score");
}

// Localized prices need a phone platform, a loaded store and a connection. A phone without the
// last two asks the store to load and shows "BUY" for now, and a later call can put the prices in.
// Other platforms show "BUY" without asking.
void GUIController::SetBannerPrices() {
    const bool phone = Orvane::Bridge::isiOSOrAndroid();
    const bool storeReady = Orvane::Bridge::IsStoreLoaded() && Orvane::Bridge::IsConnected();
    if (phone && storeReady) {
        for (std::size_t i = 0; i < bannerPrice.size() && i < kBannerProducts.size(); ++i)
            SetText(bannerPrice[i], Orvane::Bridge::getProductLocalizedPrice(kBannerProducts[i]));
        return;
    }
    if (phone) Orvane::Bridge::loadStore();
    for (engine::UILabel* price : bannerPrice) SetText(price, "BUY");
}

// The boost pack needs the starter pack unlocked and the starter offer needs it locked, so those
// two are opposites. The unlock-all offer disappears as soon as one of its three tests reports the
// players as unlocked. An index outside the list is invalid, which lets ShowBanner replace a bad
// saved value.
bool GUIController::isValidBanner(int bannerIndex) const {
    const ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop) return false;
    switch (bannerIndex) {
        case kBoostPackBanner: return shop->IsStarterPackUnlocked();
        case kUnlockAllBanner:
            return !GameData::IsPackUnlocked("AllPlayers") && !GameData::IsPackUnlocked("AllPlayersShop") &&
                   !shop->AllPlayersUnlocked();
        case kStarterPackBanner: return !shop->IsStarterPackUnlocked();
        default: return false;
    }
}

int GUIController::selectNextBanner(int bannerIndex) const {
    const int count = static_cast<int>(kBannerProducts.size());
    // One of the boost and starter pack offers is always valid, so this ends within three steps.
    do {
        // Steps before testing, so the index passed in is tried last. From 2 it wraps to 0; while
        // the starter pack is locked 0 is refused and the result is 1 or, if that is refused too,
        // 2.
        bannerIndex = bannerIndex < count - 1 ? bannerIndex + 1 : 0;
    } while (!isValidBanner(bannerIndex));
    return bannerIndex;
}

// Shows the saved offer and saves the following one, so repeated openings rotate through the valid
// offers. With 1 saved and valid and the starter pack locked, this shows 1 and saves 2; the next
// opening shows 2 and saves 1.
void GUIController::ShowBanner() {
    SetBannerPrices();
    int shown = GameData::LoadPack();
    // An offer can stop being valid after its index was saved, for instance once its pack is
    // unlocked.
    if (!isValidBanner(shown)) shown = selectNextBanner(shown);
    for (std::size_t i = 0; i < banners.size(); ++i) SetActiveIfPresent(banners[i], static_cast<int>(i) == shown);
    using P = Purchases::Pack;
    // The label lists do not follow the banner names: starterPackAmounts belongs to the boost pack
    // banner and banner1Amounts to the starter pack banner. Their orders also differ, with shields
    // and multipliers swapped, and must match the order of the labels.
    if (shown == kBoostPackBanner)
        FillAmounts(starterPackAmounts, kBannerProducts[kBoostPackBanner],
                    {&P::impulsesAmount, &P::shieldsAmount, &P::multipliersAmount, &P::bucksAmount, &P::coinsAmount});
    else if (shown == kStarterPackBanner)
        FillAmounts(banner1Amounts, kBannerProducts[kStarterPackBanner],
                    {&P::impulsesAmount, &P::multipliersAmount, &P::shieldsAmount, &P::bucksAmount, &P::coinsAmount});
    GameData::SavePack(selectNextBanner(shown));
}

// ---- The new-record screen ----

void GUIController::OpenPanelInfoRecord() {
    SetActiveIfPresent(panelInfoRecord, true);
    // Cut to a whole number just as in EndRace's comparison, so the figure equals the stored best.
    SetText(recordLb, std::to_string(static_cast<int>(GameAttribute::Instance()->distance)));
    StageModel(skinRecord3D, {glm::vec3(0.0f, -0.5f, 0.0f), glm::angleAxis(glm::radians(120.0f), glm::vec3(0.0f, 1.0f, 0.0f)),
                              glm::vec3(1.0f)});
    if (skinRecordBack) Set3D(skinRecordBack->transform()->position(), skinRecord3D);
    PlaySound("NewRecord");
    Orvane::Bridge::logScreenGoogleAnalytics("Info Record");
}

void GUIController::ClosePanelInfoRecord() { SetActiveIfPresent(panelInfoRecord, false); }

void GUIController::CheckCloseInfoRecordScreen() {
    // Looks at the first touch, and just in its opening phase, so a finger still held down from
    // the race does not dismiss the screen.
    const bool touched = engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    if (touched || engine::Input::GetMouseButtonDown(0)) ClosePanelInfoRecord();
}

// Has to be polled while the screen is open, since a press is seen in the frame it starts. Closing
// the panel is what EndRace waits for before going on.
void GUIController::UpdateInfoRecordScreen() {
    if (IsPanelInfoRecord()) CheckCloseInfoRecordScreen();
}
