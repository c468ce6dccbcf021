/*
 * Fills and animates the mission screens: the menu's three tabs, the pause panel's copies and the
 * info screen shown when a group changes. The Update methods read Missions, DailyMission,
 * CollectMission and GameData afresh and write the result into parallel widget arrays, while the
 * Open methods switch panels and replay the scale tweens. Coroutines handle what takes several
 * frames, such as shrinking the cards before new texts go in or revealing rewards after a delay.
 * Lookups past an array's end give null and the helpers ignore null, so a page can be left out;
 * CheckMissionArrays reports arrays that are filled but of the wrong length.
 */
#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/i18n/LanguageSource.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITermBinding.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/meta/Missions.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kRevealDelay = 0.5f;
constexpr float kInfoGroupChangeAfter = 2.0f;
constexpr float kInfoCloseAfter = 4.5f;
constexpr float kShrinkPerFrame = 0.2f;

// An index past the end gives null instead of undefined behaviour. Together with the null checks
// in the setters below, this lets one loop serve pages whose arrays are empty.
template <class T>
T* At(const std::vector<T*>& items, std::size_t i) {
    return i < items.size() ? items[i] : nullptr;
}

engine::GameObject* ObjectOf(const engine::Component* component) {
    return component ? component->gameObject() : nullptr;
}

engine::GameObject* ParentOf(const engine::GameObject* go) {
    const engine::Transform* parent = go ? go->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

engine::GameObject* ParentOf(const engine::Component* component) { return ParentOf(ObjectOf(component)); }

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Show(engine::Component* component, bool on) { Show(ObjectOf(component), on); }

void SetText(engine::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetColor(engine::UIWidget* widget, const glm::vec4& color) {
    if (widget) widget->SetColor(color);
}

void SetSprite(engine::UISprite* sprite, const std::string& name) {
    if (sprite) sprite->SetSpriteName(name);
}

// Restarts the scale tween and, unless told not to, starts the element from nothing so it grows in.
void Replay(engine::GameObject* go, bool zero = true) {
    if (!go) return;
    // The tween is what brings the scale back up, so an object passed with zero left true needs a
    // TweenScale or it stays at nothing. Titles that should not vanish first pass false.
    GUIController::PlayTween(go->GetComponent<engine::TweenScale>());
    if (zero) go->transform()->SetLocalScale(glm::vec3(0.0f));
}

void Replay(engine::Component* component, bool zero = true) { Replay(ObjectOf(component), zero); }

template <class T>
void ReplayAll(const std::vector<T*>& items) {
    for (T* item : items) Replay(item);
}

void ReplayBarChildren(engine::UIProgressBar* bar) {
    if (!bar) return;
    // The search can also return the bar's own tween, and the comparison leaves it out so that the
    // bar is not scaled to nothing along with its children.
    for (engine::TweenScale* tween : bar->gameObject()->GetComponentsInChildren<engine::TweenScale>(true))
        if (tween->gameObject() != bar->gameObject()) Replay(tween->gameObject());
}

// The test on n avoids a division by zero and leaves the bar as it was for an empty group. Two
// missions done out of three give about 0.67.
void SetProgress(engine::UIProgressBar* bar, int done, int n) {
    if (bar && n > 0) bar->SetValue(static_cast<float>(done) / static_cast<float>(n));
}

// A term binding follows language changes; without one the label gets today's text.
void BindTerm(engine::UILabel* label, const std::string& term) {
    if (!label) return;
    if (auto* binding = label->gameObject()->GetComponent<engine::UITermBinding>())
        binding->SetTerm(term, "");
    else
        label->SetText(Missions::TermText(term));
}

// The pause panel and the info screen fit their texts in two thirds of the card.
void SizeFromCard(engine::UILabel* label, const engine::UISprite* card) {
    if (!label || !card) return;
    // The width is cut to a whole number: a card 500 wide gives 500 / 1.5 = 333.3, so 333.
    label->SetWidth(static_cast<float>(static_cast<int>(card->width() / 1.5f)));
    label->SetHeight(card->height());
}

// Cards shrink by 0.2 a frame and stop at nothing (never mirrored through a negative scale).
engine::Task ShrinkCards(const std::vector<engine::UISprite*>& cards) {
    // The vector is held by reference across frames, so it must outlive the task; the callers pass
    // member arrays. With no cards, or no first card, the task ends without waiting.
    if (cards.empty() || !cards[0]) co_return;
    // The first card's scale stands for all of them, and every card gets the same value each
    // frame. From a scale of 1 the row is gone in about five frames: 0.8, 0.6, 0.4, 0.2, 0. Only x
    // decides when the loop ends.
    glm::vec3 s = cards[0]->transform()->localScale();
    while (s.x > 0.0f) {
        co_await engine::NextFrame{};
        s = glm::max(s - glm::vec3(kShrinkPerFrame), glm::vec3(0.0f));
        for (engine::UISprite* card : cards)
            if (card) card->transform()->SetLocalScale(s);
    }
}

engine::Task WaitSince(float start, float seconds) {
    while (engine::Time::time() - start < seconds) co_await engine::NextFrame{};
}

// One copy of a group's rows: the menu page, the pause panel or the info screen.
struct MissionRows {
    // The members are references, so a MissionRows is a view for the length of one call and must
    // not outlive the arrays it was built from.
    const std::vector<engine::UILabel*>& labels;
    const std::vector<engine::UISprite*>& cards;  // sizes the labels; none for the menu page
    const std::vector<engine::UISprite*>& arrows;
    const std::vector<engine::UILabel*>& numbers;
    const std::vector<engine::GameObject*>& complete;
    const std::vector<engine::GameObject*>& uncomplete;
    // When false, FillRow leaves the label's size alone and never looks at the cards; the menu
    // page works this way although it does pass its cards.
    bool sized;
    // When true, the labels of open missions are set back to white; the labels of done ones keep
    // the colour they have.
    bool whitenOpen;
};

void FillRow(const MissionRows& rows, std::size_t i, int m, bool done, const std::string& completeSprite,
             const std::string& incompleteSprite) {
    engine::UILabel* label = At(rows.labels, i);
    // The Missions instance is used unchecked here because both callers return early when there is
    // none.
    BindTerm(label, Missions::Instance()->GetKey(m));
    if (rows.sized) SizeFromCard(label, At(rows.cards, i));
    if (!done && rows.whitenOpen) SetColor(label, kWhite);
    SetSprite(At(rows.arrows, i), done ? completeSprite : incompleteSprite);
    // Here i is the row on the page and m the mission's index over all groups, so the number shown
    // restarts at 1 in each group.
    SetText(At(rows.numbers, i), std::to_string(i + 1));
    Show(At(rows.complete, i), done);
    Show(At(rows.uncomplete, i), !done);
}

// The group shown: the current one, or with every group done the last one, all done.
struct ShownGroup {
    int first;
    bool allDone;
    std::string reward;
};

ShownGroup GroupToShow(const Missions& missions) {
    // While missions remain, the reward is the level the group leads to: at level 4 the text is
    // X5. With everything done no higher level is left, so the present one is shown.
    const int level = missions.GetScoreMultiplyReward();
    // Once all groups are done the first index lies past the last group, so stepping back one
    // group gives the last real one. With groups of three and a first index of 27, rows 24 to 26
    // are shown.
    if (missions.AllMissionsDone())
        return {missions.GetFirstMissionInGroup() - missions.GetNumMissionsInGroup(), true, "X" + std::to_string(level)};
    return {missions.GetFirstMissionInGroup(), false, "X" + std::to_string(level + 1)};
}

std::string Decimal(int n) { return std::to_string(n); }

// Searches the objects of the file being loaded rather than a global instance, and returns null
// when the file holds no T, which makes the caller skip or default that check.
template <class T>
const T* FindInFile(const engine::LoadContext& ctx) {
    for (engine::GameObject* root : ctx.fileRoots)
        if (const T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// One array's length against what it shows; an empty array is a page the scene leaves out.
struct ArrayLength {
    const char* name;
    std::size_t size;
};

void CheckLengths(engine::LoadContext& ctx, std::initializer_list<ArrayLength> arrays, std::size_t shown,
                  const std::string& what) {
    for (const ArrayLength& array : arrays) {
        // An array of length 0 passes, so only one that is filled with the wrong number of entries
        // is reported.
        if (array.size == 0 || array.size == shown) continue;
        // The array's name is added to the field before Fail, so that it is in the context when
        // the failure is reported.
        ctx.field += std::string(".") + array.name;
        ctx.Fail("expected " + std::to_string(shown) + " entries, one per " + what + ", got " +
                 std::to_string(array.size));
    }
}

}  // namespace

// ---- The missions panel and its tabs ----

void GUIController::OpenPanelMission() {
    SetAllPanelsActiveIf(false);
    SetActiveIfPresent(panelMission, true);
    OpenPanelMissionGP(true);
}

void GUIController::OpenPanelMissionGP(bool logScreen) {
    // The rows are filled before the tab is switched and the tweens restart, so the cards grow in
    // with current texts. The null screen name is used when ChangeMissionGroup reopens the page,
    // which then is not logged as another visit.
    UpdateMissions();
    SwitchTab(MissionTabs(), 0, logScreen ? "Gameplay Missions" : nullptr);
    Replay(missionTitleMM, false);
    Replay(missionTitleTextMM);
    Replay(missionTitleText2MM);
    ReplayAll(missionStarsMM);
    ReplayBarChildren(progressBarMissionsMM);
    ReplayAll(backMissionMM);
}

void GUIController::OpenPanelMissionDaily() {
    // The time check runs before anything is read for display, so whatever it changes is already
    // in place when UpdateDailyMission fills the page.
    if (DailyMission* daily = DailyMission::instance) daily->CheckTimeDailyMission();
    SwitchTab(MissionTabs(), 1, nullptr);
    Replay(titleDMText);
    // The parent of each label is animated, so whatever else sits under that parent grows in with
    // the symbol.
    for (engine::UILabel* symbol : {symbolDMLabel1, symbolDMLabel2, symbolDMLabel3, symbolDMLabel4})
        Replay(ParentOf(symbol));
    Replay(timeDM);
    for (engine::UILabel* day : dayDM) Replay(ParentOf(day));
    Replay(rewardDM1_Back);
    Replay(rewardDM2_Back);
    StartCoroutine(EnableDMRewards());
    UpdateDailyMission();
    Orvane::Bridge::logScreenGoogleAnalytics("Daily Missions");
}

void GUIController::OpenPanelMissionCollect() {
    if (CollectMission* weekly = CollectMission::instance) weekly->CheckTimeCollectMission();
    SwitchTab(MissionTabs(), 2, nullptr);
    Replay(titleIconCL);
    Replay(titleTextCL);
    Replay(titleText2CL);
    Replay(timeCL);
    Replay(titleDescCL);
    for (engine::GameObject* mark : completeCL) Replay(ParentOf(mark));
    UpdateCollectMission();
    StartCoroutine(EnableCollectAmounts());
    Orvane::Bridge::logScreenGoogleAnalytics("Collect Missions");
}

// ---- Score-multiplier missions ----

void GUIController::UpdateMissions() {
    // One pass fills both the menu page and the pause panel, so the two cannot disagree about
    // which missions are done.
    Missions* missions = Missions::Instance();
    if (!missions) return;
    const ShownGroup group = GroupToShow(*missions);
    const int n = missions->GetNumMissionsInGroup();
    // The empty braces create a temporary vector bound to a reference member. Brace initialisation
    // of an aggregate extends its life to that of the struct; with a constructor or parentheses in
    // its place the reference would dangle.
    const MissionRows menu{buyMissionLabelsMM, backMissionMM, arrowMissionsMM, numberArrowMissionsMM,
                           completeMissionsMM, {}, false, false};
    const MissionRows pause{missionLabelsGP, backMissionGP, arrowMissionsGP, numberArrowMissionsGP,
                            completeMissionsGP, uncompleteMissionsGP, true, false};
    const ShopCharacter* shop = ShopCharacter::Instance();
    int done = 0;
    for (int j = 0; j < n; ++j) {
        const auto i = static_cast<std::size_t>(j);
        const int m = group.first + j;
        const bool rowDone = group.allDone || GameData::LoadMissionDone(m);
        // Prices are indexed by the mission's number over all groups, not by row, hence the range
        // test on m. Done rows need no price because their buy button is hidden just below.
        if (!rowDone && shop && m >= 0 && m < static_cast<int>(shop->missionPrice.size())) {
            SetText(At(buyMissionPrices, i), Decimal(shop->missionPrice[static_cast<std::size_t>(m)]));
            SetColor(At(buyMissionPrices, i), kWhite);
        }
        Show(At(buyMissionButtons, i), !rowDone);
        FillRow(menu, i, m, rowDone, arrowCompleteSprite, arrowIncompleteSprite);
        FillRow(pause, i, m, rowDone, arrowCompleteSprite, arrowIncompleteSprite);
        if (rowDone) ++done;
    }
    SetText(rewardMissionsMM, group.reward);
    SetText(rewardMissionsGP, group.reward);
    SetProgress(progressBarMissionsMM, done, n);
    SetProgress(progressBarMissionsGP, done, n);
}

engine::Task GUIController::ChangeMissionGroup() {
    // The cards are at zero scale when the texts are replaced, so the change from one group to the
    // next is not seen. Reopening the page then makes the new cards grow in.
    co_await ShrinkCards(backMissionMM);
    OpenPanelMissionGP(false);
}

// ---- The daily mission ----

void GUIController::UpdateDailyMission() {
    const bool done = DailyMission::instance && DailyMission::instance->IsDailyMissionDone();
    const bool paid = DailyMission::IsDailyMissionRewardDone();
    const std::array<std::string, 4> symbols{DailyMission::GetSymbol1(), DailyMission::GetSymbol2(),
                                             DailyMission::GetSymbol3(), DailyMission::GetSymbol4()};
    const std::array<bool, 4> taken{DailyMission::GetSymbolDone1(), DailyMission::GetSymbolDone2(),
                                    DailyMission::GetSymbolDone3(), DailyMission::GetSymbolDone4()};
    const std::array<std::array<engine::UILabel*, 4>, 2> labels{
        {{symbolDMLabel1, symbolDMLabel2, symbolDMLabel3, symbolDMLabel4},
         {symbolDM2Label1, symbolDM2Label2, symbolDM2Label3, symbolDM2Label4}}};
    const std::array<std::array<engine::GameObject*, 4>, 2> marks{
        {{symbolDMComplete1, symbolDMComplete2, symbolDMComplete3, symbolDMComplete4},
         {symbolDM2Complete1, symbolDM2Complete2, symbolDM2Complete3, symbolDM2Complete4}}};
    // There are three states. An open mission shows its symbols with marks on those taken; one
    // that is complete but unpaid shows every mark; one that is complete and paid shows grey zeros
    // without marks.
    const bool finished = done && paid;
    for (std::size_t page = 0; page < labels.size(); ++page) {
        for (std::size_t k = 0; k < symbols.size(); ++k) {
            SetText(labels[page][k], finished ? "0" : symbols[k]);
            SetColor(labels[page][k], finished ? kGrey : kWhite);
            Show(marks[page][k], !finished && (done || taken[k]));
        }
    }
    // Between completion and payment the clock says nothing: the reward waits at the race's end.
    Show(timeDM, !(done && !paid));
    Show(timeDM2, !(done && !paid));
    UpdateDailyMissionRewardMM();
    UpdateDailyMissionRewardPause();
}

// Steps before the saved one count as paid, and the saved one joins them once today's mission is
// complete and paid. With step 2 the entries 0 and 1 are grey and 2 is current; after payment 0 to
// 2 are grey and none is current.
void GUIController::UpdateDailyMissionRewardMM() {
    const DailyMission* daily = DailyMission::instance;
    if (!daily) return;
    const int step = GameData::LoadDailyMissionReward();
    const bool finished = daily->IsDailyMissionDone() && DailyMission::IsDailyMissionRewardDone();
    const int captions = static_cast<int>(dayDM.size());
    for (int k = 0; k < static_cast<int>(daily->rewards.size()); ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::string day = Missions::TermText("TEXTOS/TEXTO_86") + " " + std::to_string(k + 1);
        // The last caption stands for that day and all later ones, so this test comes before the
        // one for the current step. With five captions, index 4 reads as day 5 with a plus sign
        // even when it is the current step.
        if (k >= captions - 1)
            SetText(At(dayDM, i), day + "+");
        else if (k == step)
            SetText(At(dayDM, i), Missions::TermText("TEXTOS/TEXTO_85"));
        else
            SetText(At(dayDM, i), day + ":");
        // The last entry shows a text term in place of an amount.
        if (i < rewardDM.size())
            SetText(rewardDM[i], i + 1 == rewardDM.size() ? Missions::TermText("TEXTOS/TEXTO_95")
                                                          : Decimal(daily->rewards[i].amount));
        const bool paidStep = k < step || (k == step && finished);
        SetColor(At(iconDM, i), paidStep ? kGrey : kWhite);
        Show(At(completeDM, i), paidStep);
        Show(At(doneDM, i), paidStep);
        Show(At(currentDM, i), k == step && !finished);
    }
}

void GUIController::UpdateDailyMissionRewardPause() {
    const DailyMission* daily = DailyMission::instance;
    if (!daily || daily->rewards.empty()) return;
    int step = GameData::LoadDailyMissionReward();
    const bool finished = daily->IsDailyMissionDone() && DailyMission::IsDailyMissionRewardDone();
    const int last = static_cast<int>(rewardDM.size());
    // True when the reward to show is the ladder's last: either the saved step is the last one, or
    // it is the one before and has already been paid. With five entries these are step 4, and step
    // 3 when finished. The last reward has its own sprite and 3D object and no amount.
    if (last == step + 1 || (finished && last == step + 2)) {
        SetText(amountDMpause, "");
        SetSprite(rewardDMpause, spriteRewardName2);
        Show(reward3D, false);
        Show(reward23D, true);
        return;
    }
    // After payment the panel looks ahead to the next reward: step 1 when finished shows the
    // amount of entry 2. The clamp then keeps the index inside the rewards array whatever was
    // saved.
    if (finished && step < static_cast<int>(daily->rewards.size()) - 1) ++step;
    step = std::clamp(step, 0, static_cast<int>(daily->rewards.size()) - 1);
    SetText(amountDMpause, Decimal(daily->rewards[static_cast<std::size_t>(step)].amount));
    SetSprite(rewardDMpause, spriteRewardName1);
    Show(reward3D, true);
    Show(reward23D, false);
}

void GUIController::UpdateDailyMissionReward() {
    UpdateDailyMissionRewardMM();
    UpdateDailyMissionRewardPause();
}

void GUIController::UpdateDailyMissionGUI() {
    const DailyMission* daily = DailyMission::instance;
    if (!daily) return;
    // At most one clock is written per call, and only while its label is active, so the time text
    // is not built for a hidden page. The menu's 3D rewards are placed from their back sprites on
    // the same calls.
    if (IsPanelMissionDaily() && timeDM && timeDM->gameObject()->activeInHierarchy()) {
        timeDM->SetText(daily->GetTimeLeftStr());
        if (rewardDM1_Back) Set3D(rewardDM1_Back->transform()->position(), rewardDM1);
        if (rewardDM2_Back) Set3D(rewardDM2_Back->transform()->position(), rewardDM2);
    } else if (IsPanelPause() && timeDM2 && timeDM2->gameObject()->activeInHierarchy()) {
        timeDM2->SetText(daily->GetTimeLeftStr());
    }
}

engine::Task GUIController::EnableDMRewards() {
    Show(rewardDM1, false);
    Show(rewardDM2, false);
    co_await WaitSince(engine::Time::time(), kRevealDelay);
    Show(rewardDM1, true);
    Show(rewardDM2, true);
}

engine::Task GUIController::EnableDM2Rewards() {
    Show(reward3D, false);
    Show(reward23D, false);
    SetText(amountDMpause, "");
    co_await WaitSince(engine::Time::time(), kRevealDelay);
    // Only one of the two 3D rewards fits the present step, and the amount was emptied above, so
    // the full update runs here instead of simply showing both again.
    UpdateDailyMissionRewardPause();
}

// ---- The weekly collect mission ----

void GUIController::UpdateCollectMission() {
    const CollectMission* weekly = CollectMission::instance;
    if (!weekly) return;
    SetText(timeCL, weekly->GetTimeLeftStr());
    const int cur = weekly->GetCurrentMission();
    const bool finished = weekly->IsCollectMissionDone();
    Missions* missions = Missions::Instance();
    // Without a language source the row captions keep the text they already have; the rest of the
    // row is still filled.
    const bool translated = missions && missions->GetLanguageSource();
    for (int k = 0; k < static_cast<int>(weekly->missions.size()); ++k) {
        const auto i = static_cast<std::size_t>(k);
        const CollectMission::Mission& mission = weekly->missions[i];
        if (translated) SetText(At(indCL, i), Missions::TermText("TEXTOS/TEXTO_91") + " " + std::to_string(k + 1));
        // Past rows and the finished current one are closed; the open current row and the future ones wait.
        const bool current = k == cur;
        // With row 2 current and unfinished, rows 0 and 1 are closed and rows 2 and up are open;
        // once it is finished, row 2 closes too. The green arrow stays on the current row in both
        // cases.
        const bool closed = k < cur || (current && finished);
        SetSprite(At(arrowCL, i), current ? arrowCLgreen : arrowCLgray);
        Show(At(doneCL, i), closed);
        // Only the current row carries a live count: 7 collected of 20 reads 7/20, while every
        // other row starts with 0, past ones included.
        SetText(At(amountCL, i), (current ? Decimal(weekly->GetCurrentAmount()) : "0") + "/" + Decimal(mission.amount));
        SetColor(At(amountCL, i), closed ? kWhite : amountCLcolor);
        SetColor(At(iconCL, i), closed ? kGrey : kWhite);
        SetColor(At(rewardCL, i), closed ? kGrey : kWhite);
        Show(At(rewardCL_3D, i), !closed);
        SetText(At(amountRewardCL, i), closed ? "" : "X" + Decimal(mission.reward.amount));
        Show(At(rayosCL, i), !closed);
        const bool succeeded = CollectMission::IsMissionSucceed(k);
        // A closed row shows exactly one of the two marks, and an open row shows neither.
        Show(At(completeCL, i), closed && succeeded);
        Show(At(incompleteCL, i), closed && !succeeded);
    }
}

void GUIController::UpdateCollectMissionGUI() {
    if (!IsPanelMissionCollect()) return;
    if (titleIconCL_Back) Set3D(titleIconCL_Back->transform()->position(), titleIconCL_3D);
    // The loop follows the 3D objects and looks up each back sprite through At, so a missing or
    // null sprite leaves its object where it is.
    for (std::size_t i = 0; i < rewardCL_3D.size(); ++i)
        if (const engine::UISprite* back = At(rewardCL_Back, i)) Set3D(back->transform()->position(), rewardCL_3D[i]);
}

engine::Task GUIController::EnableCollectAmounts() {
    // The labels themselves are disabled, not their objects, so UpdateCollectMission can go on
    // writing texts that appear when the delay ends.
    for (engine::UILabel* amount : amountRewardCL)
        if (amount) amount->SetEnabled(false);
    co_await WaitSince(engine::Time::time(), kRevealDelay);
    for (engine::UILabel* amount : amountRewardCL)
        if (amount) amount->SetEnabled(true);
}

// ---- The info-mission screen ----

void GUIController::UpdateInfoMissions(bool missionGroupDone) {
    Missions* missions = Missions::Instance();
    if (!missions) return;
    const ShownGroup group = GroupToShow(*missions);
    const int n = missions->GetNumMissionsInGroup();
    const MissionRows info{infoMissionLabels, backInfoMission, arrowInfoMissions, numberArrowInfoMissions,
                           completeInfoMissions, uncompleteInfoMissions, true, true};
    int done = 0;
    for (int j = 0; j < n; ++j) {
        const int m = group.first + j;
        // Before the group changes every mission of the race's group shows as done.
        const bool rowDone = group.allDone || !missionGroupDone || GameData::LoadMissionDone(m);
        FillRow(info, static_cast<std::size_t>(j), m, rowDone, arrowCompleteSprite, arrowIncompleteSprite);
        if (rowDone) ++done;
    }
    SetText(rewardInfoMissions, group.reward);
    SetProgress(progressBarInfoMissions, done, n);
}

void GUIController::OpenPanelInfoMission() {
    // Other panels are not closed here, so this one opens over whatever is showing. The rows
    // should already be filled by UpdateInfoMissions.
    SetActiveIfPresent(panelInfoMission, true);
    Replay(infoMissionTitleText, false);
    Replay(infoMissionTitleText2, false);
    ReplayBarChildren(progressBarInfoMissions);
    ReplayAll(backInfoMission);
    Orvane::Bridge::logScreenGoogleAnalytics("Info Mission");
}

engine::Task GUIController::ChangeInfoMissionGroup() {
    // This one time stamp serves two timers: the wait of 2 s below and the automatic closing after
    // 4.5 s. The new group is therefore on screen for a little under 2.5 s, less the frames spent
    // shrinking the old cards.
    changeInfoMissionGroupTime = engine::Time::time();
    co_await WaitSince(changeInfoMissionGroupTime, kInfoGroupChangeAfter);
    co_await ShrinkCards(backInfoMission);
    UpdateInfoMissions(true);
    OpenPanelInfoMission();
}

void GUIController::CheckCloseInfoMissionScreen() {
    // The time test stays true once it has passed, so the flag is what stops later calls from
    // starting another closing task while the cards are still shrinking.
    if (engine::Time::time() - changeInfoMissionGroupTime > kInfoCloseAfter && !closingPanelInfoMission)
        StartCoroutine(ClosePanelInfoMission());
}

void GUIController::UpdateInfoMissionScreen() {
    if (IsPanelInfoMission()) CheckCloseInfoMissionScreen();
}

engine::Task GUIController::ClosePanelInfoMission() {
    closingPanelInfoMission = true;
    co_await ShrinkCards(backInfoMission);
    // The panel is hidden before the flag is cleared. The other way round would describe an open
    // panel that is free to be closed again, since its time has already run out.
    SetActiveIfPresent(panelInfoMission, false);
    closingPanelInfoMission = false;
}

// ---- Data ----

void GUIController::CheckMissionArrays(engine::LoadContext& ctx) const {
    const Missions* missions = FindInFile<Missions>(ctx);
    // When the file has no Missions object, a group is taken to hold three missions.
    const auto group = static_cast<std::size_t>(missions ? missions->nMissionsInGroup : 3);
    CheckLengths(ctx,
                 {{"backMissionMM", backMissionMM.size()},
                  {"buyMissionLabelsMM", buyMissionLabelsMM.size()},
                  {"buyMissionButtons", buyMissionButtons.size()},
                  {"buyMissionPrices", buyMissionPrices.size()},
                  {"arrowMissionsMM", arrowMissionsMM.size()},
                  {"numberArrowMissionsMM", numberArrowMissionsMM.size()},
                  {"completeMissionsMM", completeMissionsMM.size()},
                  {"missionLabelsGP", missionLabelsGP.size()},
                  {"backMissionGP", backMissionGP.size()},
                  {"arrowMissionsGP", arrowMissionsGP.size()},
                  {"numberArrowMissionsGP", numberArrowMissionsGP.size()},
                  {"completeMissionsGP", completeMissionsGP.size()},
                  {"uncompleteMissionsGP", uncompleteMissionsGP.size()},
                  {"infoMissionLabels", infoMissionLabels.size()},
                  {"backInfoMission", backInfoMission.size()},
                  {"arrowInfoMissions", arrowInfoMissions.size()},
                  {"numberArrowInfoMissions", numberArrowInfoMissions.size()},
                  {"completeInfoMissions", completeInfoMissions.size()},
                  {"uncompleteInfoMissions", uncompleteInfoMissions.size()}},
                 group, "mission of a group");
    // The pause panel's next reward counts the ladder by rewardDM, so the three agree with it.
    if (const DailyMission* daily = FindInFile<DailyMission>(ctx))
        CheckLengths(ctx, {{"dayDM", dayDM.size()}, {"rewardDM", rewardDM.size()}, {"iconDM", iconDM.size()}},
                     daily->rewards.size(), "daily reward step");
    // The weekly arrays have one entry per weekly mission because UpdateCollectMission uses a
    // single index for all of them.
    if (const CollectMission* weekly = FindInFile<CollectMission>(ctx))
        CheckLengths(ctx,
                     {{"indCL", indCL.size()},
                      {"arrowCL", arrowCL.size()},
                      {"doneCL", doneCL.size()},
                      {"amountCL", amountCL.size()},
                      {"iconCL", iconCL.size()},
                      {"rewardCL", rewardCL.size()},
                      {"amountRewardCL", amountRewardCL.size()},
                      {"rayosCL", rayosCL.size()},
                      {"completeCL", completeCL.size()},
                      {"incompleteCL", incompleteCL.size()},
                      {"rewardCL_3D", rewardCL_3D.size()},
                      {"rewardCL_Back", rewardCL_Back.size()}},
                     weekly->missions.size(), "weekly mission");
    const ShopCharacter* shop = FindInFile<ShopCharacter>(ctx);
    // The price check needs the shop and the missions in the same file and a resource root to load
    // the texts from; without one of these it is skipped.
    if (!shop || !missions || engine::Resources::root().empty()) return;
    // The expected length is the number of missions over all groups, because UpdateMissions looks
    // prices up by that index and not by the row in a group.
    const std::size_t count = Missions::Import(*TranslationsManager::Instance()->localizationSource).size();
    if (shop->missionPrice.size() == count) return;
    // The fault lies on the shop's object: the error names it there.
    std::string path = shop->gameObject()->name;
    // Each parent's name is put in front on the way up, so an object Shop under Meta under Root
    // becomes Root/Meta/Shop.
    for (const engine::Transform* up = shop->transform()->parent(); up; up = up->parent())
        path = up->gameObject()->name + "/" + path;
    ctx.objectPath = path;
    ctx.field = "ShopCharacter.missionPrice";
    ctx.Fail("expected " + std::to_string(count) + " skip prices, one per mission of " +
             TranslationsManager::kSourcePath + ", got " + std::to_string(shop->missionPrice.size()));
}
