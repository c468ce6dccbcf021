/*
 * Runs the reward overlay, from the moment a prize is due to the tap or timeout that closes it.
 * OpenPanelReward picks one of three layouts: the box layout clears the progress flags and waits
 * for a tap, while the two mission layouts set them all and just display what the mission reports.
 * After the tap, UpdateBoxScreen moves the box through its animation, sounds and prize, measured
 * from boxOpenTime. ClosePanelRewardBox hides the overlay and then opens the next owed box if one
 * is left.
 */
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LanguageSource.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/meta/Missions.h"
#include "game/meta/PurchaseInfo.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"

namespace {

// "<amount> <term>", the term picked by whether the amount is one.
std::string AmountText(int amount, std::string_view one, std::string_view many) {
    // Only exactly 1 takes `one`; 0, 2 and negative amounts take `many`. Callers whose term has a
    // single form pass the same key twice.
    return std::to_string(amount) + " " + Missions::TermText(amount == 1 ? one : many);
}

void ShowLabel(engine::UILabel* label, bool shown) {
    if (label) label->gameObject()->SetActive(shown);
}

void SetLabel(engine::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Without a sound manager the request is dropped. Callers mark the sound as done either way, so it
// is not tried again.
void PlaySound(std::string_view name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

// Accepts null because car and skin prizes have no fixed model to animate.
void PlayStart(engine::GameObject* go) {
    if (!go) return;
    if (auto* animator = go->GetComponent<engine::Animator>()) animator->Play("Start");
}

// A vehicle or skin won earlier is no longer shown.
void HideShopModels() {
    // Which entry was shown last is not stored here, so both lists are walked in full each time
    // the overlay is set up.
    Purchases::PurchasesManager* catalogue = Purchases::PurchasesManager::Instance();
    if (!catalogue) return;
    for (auto& vehicle : catalogue->Vehicles()) vehicle.ShopInfo().DisableModelIfInstantiated();
    for (auto& skin : catalogue->Characters()) skin.ShopInfo().DisableModelIfInstantiated();
}

// The won entry's shop model, shown under `parent` at its origin.
void ShowShopModel(Purchases::PurchaseInfo& entry, engine::Transform* parent, bool unitScale) {
    engine::GameObject* model = entry.ShopInfo().Model();
    if (!model) return;
    model->SetActive(true);
    // Reparent first, then reset: the position and rotation below are local, so they have to be
    // relative to the new parent. The quaternion takes w first, which makes (1, 0, 0, 0) no
    // rotation.
    if (parent) model->transform()->SetParent(parent, false);
    model->transform()->SetLocalPosition(glm::vec3(0.0f));
    model->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Skins are forced to scale 1; vehicles pass false and keep the scale they have.
    if (unitScale) model->transform()->SetLocalScale(glm::vec3(1.0f));
    // The animator is looked up on the parent the model hangs from, not on the model itself.
    if (parent) PlayStart(parent->gameObject());
}

// Logs the prize, shows its model and text; a prize outside the catalogue shows nothing here.
void ShowPrize(GUIController& gui, const ShopCharacter::BoxItemInfo& prize, const std::string& action) {
    using Item = ShopCharacter::BoxItem;
    // The amount has two meanings. For most items it is a count, but for Car and Skin it is an
    // index into the catalogue list, so a Car with amount 3 is the fourth vehicle.
    const std::string amount = std::to_string(prize.amount);
    // Common path of all prizes: log, model, then text. 250 coins are logged as "Coins_250". Cars
    // and skins pass a null model here and call ShowShopModel afterwards.
    const auto show = [&](const std::string& label, engine::GameObject* model, const std::string& text) {
        Orvane::Bridge::logEventGoogleAnalytics("Safe", action, label);
        Show(model, true);
        PlayStart(model);
        SetLabel(gui.textBoxItem, text);
    };
    Purchases::PurchasesManager* catalogue = Purchases::PurchasesManager::Instance();
    const auto inCatalogue = [&](const auto& entries) {
        // Valid indexes run from 0 to size - 1: with five entries, 4 passes while 5 and -1 fail.
        return prize.amount >= 0 && static_cast<std::size_t>(prize.amount) < entries.size();
    };
    switch (prize.item) {
        case Item::Impulse: show("Item_SpeedBoost_" + amount, gui.boxImpulse, AmountText(prize.amount, "TEXTOS/TEXTO_54", "TEXTOS/TEXTO_54")); break;
        case Item::Shield: show("Item_Shield_" + amount, gui.boxShield, AmountText(prize.amount, "TEXTOS/TEXTO_56", "TEXTOS/TEXTO_57")); break;
        case Item::FullMultiply:
            show("Item_Multiplier_" + amount, gui.boxFullMultiply, AmountText(prize.amount, "TEXTOS/TEXTO_58", "TEXTOS/TEXTO_58"));
            break;
        case Item::Coin: show("Coins_" + amount, gui.boxCoin, AmountText(prize.amount, "TEXTOS/TEXTO_59", "TEXTOS/TEXTO_59")); break;
        case Item::Bill: show("Bucks_" + amount, gui.boxBill, AmountText(prize.amount, "TEXTOS/TEXTO_60", "TEXTOS/TEXTO_61")); break;
        case Item::Car:
            // Returns before `show`, so an index that cannot be resolved is not logged either.
            if (!catalogue || !inCatalogue(catalogue->Vehicles())) return;
            show("Car_" + catalogue->Vehicles()[static_cast<std::size_t>(prize.amount)].Id(), nullptr, Missions::TermText("TEXTOS/TEXTO_116"));
            ShowShopModel(catalogue->Vehicles()[static_cast<std::size_t>(prize.amount)], gui.vehicleTransformInPanelReward, false);
            break;
        case Item::Skin:
            if (!catalogue || !inCatalogue(catalogue->Characters())) return;
            show("Skin_" + catalogue->Characters()[static_cast<std::size_t>(prize.amount)].Id(), nullptr, Missions::TermText("TEXTOS/TEXTO_117"));
            ShowShopModel(catalogue->Characters()[static_cast<std::size_t>(prize.amount)], gui.characterTransformInPanelReward, true);
            break;
        // Packs log under the same "Coins_" and "Bucks_" labels as the single prizes, so the two
        // cannot be told apart in the analytics; just the model and the text differ.
        case Item::Superpack_Coins:
            show("Coins_" + amount, gui.boxPackCoin, Missions::TermText("TEXTOS/TEXTO_118") + " " + amount + " " + Missions::TermText("TEXTOS/TEXTO_59"));
            break;
        case Item::Superpack_Bills:
            show("Bucks_" + amount, gui.boxPackBill, Missions::TermText("TEXTOS/TEXTO_118") + " " + amount + " " + Missions::TermText("TEXTOS/TEXTO_61"));
            break;
    }
}

}  // namespace

// The overlay shows over whatever is open.
void GUIController::OpenPanelReward(RewardType type) {
    // Recorded before anything is shown, while the prize itself is taken later in CheckGiveItems.
    // ReopenOwedBox relies on this count to bring back a box that was not opened.
    if (type == RewardType::Box) ShopCharacter::OweBox();
    // The shop's own 3D box is hidden under the overlay; ClosePanelRewardBox shows it again.
    if (IsPanelBuyBox()) Show(box3D, false);
    SetActiveIfPresent(panelReward, true);
    // Off for all types first; OpenPanelRewardBox turns it back on, as the mission layouts have no
    // use for it.
    Show(boxInfoButton, false);
    rewardType = type;
    Orvane::Bridge::logScreenGoogleAnalytics("Reward");
    switch (type) {
        case RewardType::Box: OpenPanelRewardBox(); break;
        case RewardType::Collect: OpenPanelRewardCL(); break;
        case RewardType::DailyMission: OpenPanelRewardDM(); break;
    }
}

// Repeats the box branch of OpenPanelReward but leaves out OweBox, since this box is already on
// the count. Going through OpenPanelReward would record it again on each reopening.
void GUIController::ReopenOwedBox() {
    if (ShopCharacter::BoxesOwed() <= 0) return;
    if (IsPanelBuyBox()) Show(box3D, false);
    SetActiveIfPresent(panelReward, true);
    rewardType = RewardType::Box;
    Orvane::Bridge::logScreenGoogleAnalytics("Reward");
    OpenPanelRewardBox();
}

// Holds the fixed prize models and may contain nulls, which Show skips. Car and skin models belong
// to the catalogue and are hidden by HideShopModels, so a full reset needs both calls. A new fixed
// model has to be added here or it stays visible on the next opening.
std::vector<engine::GameObject*> GUIController::PrizeModels() const {
    return {boxImpulse, boxShield, boxFullMultiply, boxCoin, boxBill, boxPackCoin, boxPackBill};
}

void GUIController::ShowPrizeModels(bool shown) {
    for (engine::GameObject* model : PrizeModels()) Show(model, shown);
}

void GUIController::OpenPanelRewardBox() {
    SetLabel(textBoxOpen, Missions::TermText("TEXTOS/TEXTO_62"));
    ShowLabel(textBoxOpen, true);
    if (engine::TweenPosition* tween = textBoxOpen ? textBoxOpen->gameObject()->GetComponent<engine::TweenPosition>() : nullptr)
        PlayTween(tween);
    for (engine::UILabel* label : {textBoxClose, textBoxItem, textRewardClItem, textRewardClDesc, textRewardClNum})
        ShowLabel(label, false);
    Show(cameraItemBox, true);
    // Cleared flags are what lets CheckOpenBoxAnim accept the next tap.
    SetBoxProgress(false);
    Show(boxInfoButton, true);
    Show(box, true);
    if (auto* clips = box ? box->GetComponent<engine::Animation>() : nullptr) {
        // Poses the box at the start of "Open" before "Idle" takes over: Sample applies the first
        // frame at once and Stop ends the clip before it can advance. Otherwise a box opened
        // earlier could keep its opened pose in parts that "Idle" does not move.
        clips->Rewind("Open");
        clips->Play("Open");
        clips->Sample();
        clips->Stop();
        clips->Play("Idle");
    }
    for (engine::GameObject* go : {boxParticles, boxInParticles, boxItemBack, boxItemBack2}) Show(go, false);
    ShowPrizeModels(false);
    HideShopModels();
}

// A mission's prize has been paid already: nothing is left to open or give.
void GUIController::ShowPaidPrize() {
    // Hides every prize model, so callers must show their own model after this call, not before
    // it.
    Show(cameraItemBox, true);
    // With all flags set, a tap does not count as an opening, no box sound plays and UseBox is not
    // called.
    SetBoxProgress(true);
    Show(box, false);
    Show(boxParticles, true);
    Show(boxInParticles, false);
    Show(boxItemBack, true);
    Show(boxItemBack2, true);
    ShowPrizeModels(false);
    HideShopModels();
    // Starts the countdown to the automatic close, which CheckCloseBoxScreen measures from this
    // time.
    boxOpenTime = engine::Time::time();
}

// Sets all five steps together: false is a closed box, true a finished one. The sound flags must
// be included, or a second box would open in silence.
void GUIController::SetBoxProgress(bool done) {
    boxOpened = boxEnded = boxItemsGiven = boxOpenSoundDone = boxOpenSoundItemDone = done;
}

// textBoxClose is hidden here, yet tap and timeout still close the panel, because
// ClosePromptEnabled asks the label component and not whether its object is active.
void GUIController::OpenPanelRewardCL() {
    for (engine::UILabel* label : {textBoxOpen, textBoxClose, textBoxItem}) ShowLabel(label, false);
    ShowLabel(textRewardClItem, true);
    SetLabel(textRewardClDesc, Missions::TermText("TEXTOS/TEXTO_115"));
    ShowLabel(textRewardClDesc, true);
    // Reads as current/target, for example "3/10"; without a mission the label keeps its text.
    if (const CollectMission* mission = CollectMission::instance)
        SetLabel(textRewardClNum, std::to_string(mission->GetCurrentAmount()) + "/" + std::to_string(mission->GetMissionAmount()));
    ShowLabel(textRewardClNum, true);
    ShowPaidPrize();
    const CollectMission* mission = CollectMission::instance;
    // Without a mission the panel stays open with no prize model and can still be closed.
    if (!mission) return;
    const CollectMission::Reward reward = mission->GetReward();
    switch (reward.item) {
        case CollectMission::RewardType::Coin:
            Show(boxCoin, true);
            SetLabel(textRewardClItem, AmountText(reward.amount, "TEXTOS/TEXTO_59", "TEXTOS/TEXTO_59"));
            break;
        case CollectMission::RewardType::Impulse:
            Show(boxImpulse, true);
            SetLabel(textRewardClItem, AmountText(reward.amount, "TEXTOS/TEXTO_54", "TEXTOS/TEXTO_54"));
            break;
        case CollectMission::RewardType::Shield:
            Show(boxShield, true);
            SetLabel(textRewardClItem, AmountText(reward.amount, "TEXTOS/TEXTO_56", "TEXTOS/TEXTO_57"));
            break;
        case CollectMission::RewardType::Bill:
            Show(boxBill, true);
            SetLabel(textRewardClItem, AmountText(reward.amount, "TEXTOS/TEXTO_60", "TEXTOS/TEXTO_61"));
            break;
    }
}

// The close prompt is shown from the start, since there is no box to open first. The prize goes to
// textBoxItem, the label the box layout uses, and the three collect labels are hidden.
void GUIController::OpenPanelRewardDM() {
    ShowLabel(textBoxOpen, false);
    SetLabel(textBoxClose, Missions::TermText("TEXTOS/TEXTO_114"));
    ShowLabel(textBoxClose, true);
    ShowLabel(textBoxItem, true);
    for (engine::UILabel* label : {textRewardClItem, textRewardClDesc, textRewardClNum}) ShowLabel(label, false);
    ShowPaidPrize();
    const DailyMission* mission = DailyMission::instance;
    if (!mission) return;
    const DailyMission::Reward& reward = mission->GetReward();
    if (reward.item == DailyMission::RewardType::Bill) {
        Show(boxBill, true);
        // The daily prize reads the plural also for one buck.
        SetLabel(textBoxItem, AmountText(reward.amount, "TEXTOS/TEXTO_61", "TEXTOS/TEXTO_61"));
    } else if (reward.item == DailyMission::RewardType::Coin) {
        Show(boxCoin, true);
        SetLabel(textBoxItem, AmountText(reward.amount, "TEXTOS/TEXTO_59", "TEXTOS/TEXTO_59"));
    }
}

// Serves as the test for a running overlay: each layout switches this camera on and
// ClosePanelRewardBox switches it off.
bool GUIController::IsItemCameraOn() const { return IsOpen(cameraItemBox); }

// A missing label counts as enabled, so a scene without the prompt can still close the panel.
bool GUIController::ClosePromptEnabled() const { return !textBoxClose || textBoxClose->enabled(); }

// One handler serves both taps. On a fresh box the first tap starts the opening and cannot close,
// as boxItemsGiven is still false. On a mission prize boxOpened is already set, so the first tap
// closes.
void GUIController::OnPlayerTapsBoxRewardPanel() {
    CheckOpenBoxAnim();
    // The close prompt's label component is never disabled: a tap closes once the prize is given.
    if (boxItemsGiven && ClosePromptEnabled()) ClosePanelRewardBox();
}

void GUIController::CheckOpenBoxAnim() {
    // The boxOpened test keeps repeated taps from restarting the clip and moving boxOpenTime
    // forward, which would delay the prize.
    if (!IsItemCameraOn() || boxOpened) return;
    Show(boxInfoButton, false);
    for (engine::GameObject* go : {boxItemBack, boxItemBack2, boxInParticles}) Show(go, true);
    ShowLabel(textBoxOpen, false);
    if (auto* clips = box ? box->GetComponent<engine::Animation>() : nullptr) clips->CrossFade("Open");
    boxOpenTime = engine::Time::time();
    boxOpened = true;
}

// Giving comes before closing, and both read the same clock. If boxEndWait were not longer than
// boxOpenWaitItem, the prize would be given and the panel closed in the same call.
void GUIController::UpdateBoxScreen() {
    if (!IsItemCameraOn()) return;
    CheckBoxAnimationEnded();
    CheckGiveItems();
    CheckCloseBoxScreen();
}

void GUIController::CheckBoxAnimationEnded() {
    if (!boxOpened) return;
    const auto* clips = box ? box->GetComponent<engine::Animation>() : nullptr;
    // A missing box or animation counts as finished, so the overlay does not get stuck waiting for
    // a clip.
    if (!boxEnded && !(clips && clips->isPlaying())) {
        Show(box, false);
        SetLabel(textBoxClose, Missions::TermText("TEXTOS/TEXTO_63"));
        ShowLabel(textBoxClose, true);
        ShowLabel(textBoxItem, true);
        boxEnded = true;
    }
    const float since = engine::Time::time() - boxOpenTime;
    // At most one sound starts per call. If both waits have passed, say 0.2 and 0.5 with 0.6
    // elapsed, "BoxOpen" plays now and "BoxReward" on the next call.
    if (since > boxOpenWaitSound && !boxOpenSoundDone) {
        PlaySound("BoxOpen");
        boxOpenSoundDone = true;
    } else if (since > boxOpenWaitSoundItem && !boxOpenSoundItemDone) {
        PlaySound("BoxReward");
        boxOpenSoundItemDone = true;
    }
}

void GUIController::CheckGiveItems() {
    // boxItemsGiven limits UseBox to one call per opening; the wait must be exceeded, not just
    // reached.
    if (!boxOpened || boxItemsGiven || engine::Time::time() - boxOpenTime <= boxOpenWaitItem) return;
    const ShopCharacter::BoxItemInfo prize = ShopCharacter::Instance()->UseBox();
    // The analytics action is taken from the panel below the overlay, with the shop tested first:
    // "Buy" in the shop, "Video" on the Ini panel, "Ingame" elsewhere.
    ShowPrize(*this, prize, IsPanelShop() ? "Buy" : IsPanelIni() ? "Video" : "Ingame");
    Show(boxParticles, true);
    boxItemsGiven = true;
}

// Closes without a tap once boxEndWait has passed. This holds for mission prizes too, as
// ShowPaidPrize sets both the flag and the time.
void GUIController::CheckCloseBoxScreen() {
    if (boxItemsGiven && ClosePromptEnabled() && engine::Time::time() - boxOpenTime > boxEndWait)
        ClosePanelRewardBox();
}

// The order matters: the overlay is hidden and its flags cleared before the callback runs, so the
// callback sees a closed panel. ReopenOwedBox comes last because it sets the same state up again;
// earlier, its panel would be hidden by the lines above. Several owed boxes therefore appear one
// after another, one per close.
void GUIController::ClosePanelRewardBox() {
    SetActiveIfPresent(panelReward, false);
    SetActiveIfPresent(panelBuyBoxInfo, false);
    SetActiveIfPresent(cameraItemBox, false);
    boxOpened = boxEnded = boxItemsGiven = false;
    if (IsPanelBuyBox()) Show(box3D, true);
    if (OnPlayerOpenedBox) OnPlayerOpenedBox();
    ReopenOwedBox();
}
