/*
 * Checks the mission pages of the GUI: score-multiplier groups, the daily ladder and symbols, the
 * weekly list, the info screen, and the data checks behind them. Tests put the mission singletons
 * and the saved GameData into a chosen state, call an update or open a tab, then read labels,
 * sprites, colours and active flags. Saved and live state must agree, which is why SetDaily and
 * SetWeekly write both. Table-driven cases cover the page states, while frame-stepped tests cover
 * delays, card scaling and closing. The last tests spoil array lengths to provoke load errors and
 * search the road patterns for the daily symbols.
 */
#include "game/ui/GUIController.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITermBinding.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/meta/Missions.h"
#include "game/meta/ShopCharacter.h"
#include "game/track_contents/MissionItem.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::LogCapture;

constexpr glm::vec4 kWhite{1.0f};
// The tint expected on paid or closed entries; white marks those still open.
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// The shipped game scene at the home panel: every page wired as the player gets it.
class MissionPagesTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, since LoadMenu builds on the fixture it prepares.
        GameSceneFixture::SetUp();
        LoadMenu();
    }
    static GUIController& Gui() { return *GUIController::Instance(); }
    static Missions& Groups() { return *Missions::Instance(); }
    static DailyMission& Daily() { return *DailyMission::instance; }
    static CollectMission& Weekly() { return *CollectMission::instance; }
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    static bool Shown(const engine::GameObject* go) { return go->activeSelf(); }
    // Reads the translation key rather than the displayed text, so the checks hold in any
    // language. A label without a binding gives a readable marker that matches no key.
    static std::string TermOf(const engine::UILabel* label) {
        const auto* binding = label->gameObject()->GetComponent<engine::UITermBinding>();
        return binding ? binding->term() : "(no term binding)";
    }
    static int ScreensLogged(const LogCapture& log, const std::string& name) {
        const std::string line = std::string(Orvane::Bridge::AnalyticsScreenLine) + "\"" + name + "\"";
        int n = 0;
        // Counts whole-line matches only: a line with anything before or after the quoted screen
        // name adds nothing.
        for (const std::string& l : log.Lines()) n += l == line;
        return n;
    }
    // Four symbols with their picked-up flags, and whether today's reward is paid.
    static void SetDaily(std::array<bool, 4> taken, bool paid, int step) {
        // The setters are separate functions per symbol, so they are lined up in arrays and index
        // k picks the same symbol in all four.
        const std::array<void (*)(bool), 4> save{GameData::SaveDailyMissionSymbolDone1, GameData::SaveDailyMissionSymbolDone2,
                                                 GameData::SaveDailyMissionSymbolDone3, GameData::SaveDailyMissionSymbolDone4};
        const std::array<const char*, 4> symbols{"3", "5", "7", "2"};
        const std::array<void (*)(const std::string&), 4> saveSymbol{
            GameData::SaveDailyMissionSymbol1, GameData::SaveDailyMissionSymbol2, GameData::SaveDailyMissionSymbol3,
            GameData::SaveDailyMissionSymbol4};
        // The live mission object keeps its own picked-up flags; they are set along with the saved
        // ones so the two cannot disagree.
        const std::array<bool*, 4> flags{&Daily().symbolDone1, &Daily().symbolDone2, &Daily().symbolDone3,
                                         &Daily().symbolDone4};
        for (std::size_t k = 0; k < 4; ++k) {
            save[k](taken[k]);
            saveSymbol[k](symbols[k]);
            *flags[k] = taken[k];
        }
        GameData::SaveDailyMissionRewardDone(paid);
        // The step counts from 0, so 0 is the first day and 4 the last of the five.
        GameData::SaveDailyMissionReward(step);
    }
    static void SetWeekly(int current, int amount, std::array<bool, 3> succeeded) {
        // A current of -1 means no mission is running. Only the live object holds that value; the
        // saved index is raised to 0.
        Weekly().currentMission = current;
        Weekly().currentAmount = amount;
        GameData::SaveCollectMission(current < 0 ? 0 : current);
        GameData::SaveCollectAmount(amount);
        for (int k = 0; k < 3; ++k) GameData::SaveCollectMissionSucceed(k, succeeded[static_cast<std::size_t>(k)]);
    }
};

// ---- Score-multiplier missions ----

struct GroupCase {
    const char* name;
    int group;
    int groups;  // maxMissionGroup
    // What is saved for the group in play. It can differ from rowDone, because once every group is
    // done the page shows the group before it.
    std::array<bool, 3> savedDone;
    std::array<bool, 3> rowDone;
    // Number of the mission in the first row, counted across all groups at three a group, so group
    // 1 starts at 3.
    int firstShown;
    const char* reward;
    float progress;
};

class ScoreMissionsTest : public MissionPagesTest, public ::testing::WithParamInterface<GroupCase> {};

// Runs one case against both copies of the page, which must agree on the reward, progress, row
// texts and marks.
TEST_P(ScoreMissionsTest, BothCopiesShowTheGroupItsDoneRowsAndTheRewardItGives) {
    const GroupCase& c = GetParam();
    Groups().missionGroup = c.group;
    Groups().maxMissionGroup = c.groups;
    // The level is fixed at 4, so an unfinished group promises X5, one level more, while a
    // finished list shows the X4 already reached.
    Groups().scoreMultiply = 4;
    // Saved flags use the mission number across groups: group 1 writes 3, 4 and 5. In the all-done
    // case group 2 writes 6 to 8, yet the page must show 3 to 5.
    for (int i = 0; i < 3; ++i) GameData::SaveMissionDone(c.group * 3 + i, c.savedDone[static_cast<std::size_t>(i)]);
    Gui().UpdateMissions();

    EXPECT_EQ(Gui().rewardMissionsMM->text(), c.reward);
    EXPECT_EQ(Gui().rewardMissionsGP->text(), c.reward);
    EXPECT_FLOAT_EQ(Gui().progressBarMissionsMM->value(), c.progress);
    EXPECT_FLOAT_EQ(Gui().progressBarMissionsGP->value(), c.progress);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const bool done = c.rowDone[i];
        // Keys and prices are looked up by this overall number, not by the row; row 1 of a page
        // starting at 3 is mission 4.
        const int m = c.firstShown + static_cast<int>(i);
        EXPECT_EQ(TermOf(Gui().buyMissionLabelsMM[i]), Groups().GetKey(m));
        EXPECT_EQ(TermOf(Gui().missionLabelsGP[i]), Groups().GetKey(m));
        EXPECT_EQ(Shown(Gui().buyMissionButtons[i]), !done);
        // The price is checked on open rows only, since a finished row hides its buy button.
        if (!done) {
            const int price = ShopCharacter::Instance()->missionPrice[static_cast<std::size_t>(m)];
            EXPECT_EQ(Gui().buyMissionPrices[i]->text(), std::to_string(price));
        }
        const std::string arrow = done ? Gui().arrowCompleteSprite : Gui().arrowIncompleteSprite;
        EXPECT_EQ(Gui().arrowMissionsMM[i]->spriteName(), arrow);
        EXPECT_EQ(Gui().arrowMissionsGP[i]->spriteName(), arrow);
        EXPECT_EQ(Gui().numberArrowMissionsMM[i]->text(), std::to_string(i + 1));
        EXPECT_EQ(Gui().numberArrowMissionsGP[i]->text(), std::to_string(i + 1));
        EXPECT_EQ(Shown(Gui().completeMissionsMM[i]), done);
        EXPECT_EQ(Shown(Gui().completeMissionsGP[i]), done);
        EXPECT_EQ(Shown(Gui().uncompleteMissionsGP[i]), !done);
    }
}

// In OneDone the saved flag of mission 4 ticks the middle row and fills a third of the bar. The
// name given to each case becomes part of the test name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Groups, ScoreMissionsTest,
    ::testing::Values(GroupCase{"NoneDone", 1, 10, {false, false, false}, {false, false, false}, 3, "X5", 0.0f},
                      GroupCase{"OneDone", 1, 10, {false, true, false}, {false, true, false}, 3, "X5", 1.0f / 3.0f},
                      // Every group done: the last group shows, all done, with the level reached.
                      GroupCase{"AllGroupsDone", 2, 2, {false, false, false}, {true, true, true}, 3, "X4", 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionPagesTest, ThePauseCopyFitsItsTextsInTwoThirdsOfTheCard) {
    Gui().UpdateMissions();
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::UISprite* card = Gui().backMissionGP[i];
        // The width is cut down to a whole number: a card 200 wide gives 133.33, so the text gets
        // 133. The height is taken over unchanged.
        EXPECT_FLOAT_EQ(Gui().missionLabelsGP[i]->width(), static_cast<float>(static_cast<int>(card->width() / 1.5f)));
        EXPECT_FLOAT_EQ(Gui().missionLabelsGP[i]->height(), card->height());
    }
}

// ---- The daily ladder ----

struct LadderCase {
    const char* name;
    int step;
    // Whether today's reward is already paid, which also means all four symbols are taken.
    bool finished;
    std::array<const char*, 5> captions;
    int current;  // -1: none
    // How many steps from the start count as paid: the step itself, plus one once today's is paid.
    // Step 2 paid gives 3; step 4 unpaid gives 4.
    int paidSteps;
};

class DailyLadderTest : public MissionPagesTest, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(DailyLadderTest, CaptionsMarksAndIconsFollowTheStepAndThePayment) {
    const LadderCase& c = GetParam();
    SetDaily(c.finished ? std::array<bool, 4>{true, true, true, true} : std::array<bool, 4>{}, c.finished, c.step);
    Gui().UpdateDailyMission();
    // The amounts belong to the days, so they are the same in every case whatever the step.
    const std::array<const char*, 5> amounts{"250", "500", "3", "1500", "Mystery box"};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int k = static_cast<int>(i);
        EXPECT_EQ(Gui().dayDM[i]->text(), c.captions[i]);
        EXPECT_EQ(Gui().rewardDM[i]->text(), amounts[i]);
        const bool paid = k < c.paidSteps;
        EXPECT_EQ(Shown(Gui().completeDM[i]), paid);
        EXPECT_EQ(Shown(Gui().doneDM[i]), paid);
        // The current mark is on for one unpaid step at most; with -1 no index matches and all
        // five must be off.
        EXPECT_EQ(Shown(Gui().currentDM[i]), k == c.current);
        EXPECT_EQ(Gui().iconDM[i]->color(), paid ? kGrey : kWhite);
    }
}

// ThirdDayPaid still captions its day "Today", but the step carries the paid marks and grey icon
// instead of the current mark.
INSTANTIATE_TEST_SUITE_P(
    Steps, DailyLadderTest,
    ::testing::Values(LadderCase{"FirstDay", 0, false, {"Today", "Day 2:", "Day 3:", "Day 4:", "Day 5+"}, 0, 0},
                      LadderCase{"ThirdDayPaid", 2, true, {"Day 1:", "Day 2:", "Today", "Day 4:", "Day 5+"}, -1, 3},
                      // The last caption keeps its "+" form even on the current step.
                      LadderCase{"LastDay", 4, false, {"Day 1:", "Day 2:", "Day 3:", "Day 4:", "Day 5+"}, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A state of the four daily symbols and how both daily pages must draw it.
struct SymbolsCase {
    const char* name;
    std::array<bool, 4> taken;
    bool paid;
    std::array<const char*, 4> texts;
    glm::vec4 color;
    // Kept apart from taken, because paying the reward clears the marks although all four symbols
    // were picked up.
    std::array<bool, 4> marks;
    bool timeShown;
};

class DailySymbolsTest : public MissionPagesTest, public ::testing::WithParamInterface<SymbolsCase> {};

TEST_P(DailySymbolsTest, BothPagesShowTheSymbolsTheirMarksAndTheTimeLeft) {
    const SymbolsCase& c = GetParam();
    SetDaily(c.taken, c.paid, 1);
    Gui().UpdateDailyMission();
    // Outer index is the page, inner index the symbol, in the same order as the marks below, so
    // one loop can check both pages.
    const std::array<std::array<engine::UILabel*, 4>, 2> labels{
        {{Gui().symbolDMLabel1, Gui().symbolDMLabel2, Gui().symbolDMLabel3, Gui().symbolDMLabel4},
         {Gui().symbolDM2Label1, Gui().symbolDM2Label2, Gui().symbolDM2Label3, Gui().symbolDM2Label4}}};
    const std::array<std::array<engine::GameObject*, 4>, 2> marks{
        {{Gui().symbolDMComplete1, Gui().symbolDMComplete2, Gui().symbolDMComplete3, Gui().symbolDMComplete4},
         {Gui().symbolDM2Complete1, Gui().symbolDM2Complete2, Gui().symbolDM2Complete3, Gui().symbolDM2Complete4}}};
    for (std::size_t page = 0; page < 2; ++page)
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "page " << page << " symbol " << k);
            EXPECT_EQ(labels[page][k]->text(), c.texts[k]);
            EXPECT_EQ(labels[page][k]->color(), c.color);
            EXPECT_EQ(Shown(marks[page][k]), c.marks[k]);
        }
    // The clock is hidden only between completing the symbols and being paid; before and after
    // that it shows.
    EXPECT_EQ(Shown(Gui().timeDM), c.timeShown);
    EXPECT_EQ(Shown(Gui().timeDM2), c.timeShown);
}

INSTANTIATE_TEST_SUITE_P(
    States, DailySymbolsTest,
    ::testing::Values(SymbolsCase{"Open", {true, false, true, false}, false, {"3", "5", "7", "2"}, kWhite,
                                  {true, false, true, false}, true},
                      // Done and waiting for the race's end: no clock, every mark on.
                      SymbolsCase{"DoneUnpaid", {true, true, true, true}, false, {"3", "5", "7", "2"}, kWhite,
                                  {true, true, true, true}, false},
                      SymbolsCase{"DoneAndPaid", {true, true, true, true}, true, {"0", "0", "0", "0"}, kGrey,
                                  {false, false, false, false}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A ladder position and the reward the pause panel must announce for it.
struct PauseBoxCase {
    const char* name;
    int step;
    bool finished;
    const char* amount;  // "" for the last step's box
};

class PauseRewardBoxTest : public MissionPagesTest, public ::testing::WithParamInterface<PauseBoxCase> {};

TEST_P(PauseRewardBoxTest, TheNextRewardCountsOneStepAheadOnceTodaysIsPaid) {
    const PauseBoxCase& c = GetParam();
    SetDaily(c.finished ? std::array<bool, 4>{true, true, true, true} : std::array<bool, 4>{}, c.finished, c.step);
    Gui().UpdateDailyMissionRewardPause();
    // The last step has a box instead of a number, so it swaps both the sprite name and the object
    // that is shown.
    const bool last = std::string(c.amount).empty();
    EXPECT_EQ(Gui().amountDMpause->text(), c.amount);
    EXPECT_EQ(Gui().rewardDMpause->spriteName(), last ? Gui().spriteRewardName2 : Gui().spriteRewardName1);
    EXPECT_EQ(Shown(Gui().reward3D), !last);
    EXPECT_EQ(Shown(Gui().reward23D), last);
}

// Step 0 paid looks ahead to step 1 and its 500. Step 3 paid reaches the box, and step 4 paid
// stays on the box rather than running past the end of the ladder.
INSTANTIATE_TEST_SUITE_P(Steps, PauseRewardBoxTest,
                         ::testing::Values(PauseBoxCase{"FirstOpen", 0, false, "250"},
                                           PauseBoxCase{"FirstPaid", 0, true, "500"},
                                           PauseBoxCase{"FourthOpen", 3, false, "1500"},
                                           PauseBoxCase{"FourthPaidNextIsTheBox", 3, true, ""},
                                           PauseBoxCase{"LastOpen", 4, false, ""},
                                           PauseBoxCase{"LastPaid", 4, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The weekly list ----

struct RowExpect {
    // "arrow" points at the current mission; the other rows have "ring".
    const char* arrow;
    // True for a past row or a finished current one. A closed row greys its icon and reward, hides
    // the prize and carries exactly one of the two marks below.
    bool closed;
    const char* amount;
    const char* prize;
    bool complete;
    bool incomplete;
};

// A weekly state and the three rows it must produce.
struct WeeklyCase {
    const char* name;
    // Index of the running mission from 0, or -1 when there is none.
    int current;
    int amount;
    // Saved result of each mission; for a past row it decides between the complete and the
    // incomplete mark.
    std::array<bool, 3> succeeded;
    std::array<RowExpect, 3> rows;
};

class WeeklyRowsTest : public MissionPagesTest, public ::testing::WithParamInterface<WeeklyCase> {};

TEST_P(WeeklyRowsTest, PastAndFinishedRowsCloseWithTheirMarkOpenRowsShowTheirPrize) {
    const WeeklyCase& c = GetParam();
    SetWeekly(c.current, c.amount, c.succeeded);
    Gui().UpdateCollectMission();
    EXPECT_EQ(Gui().timeCL->text(), Weekly().GetTimeLeftStr());
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RowExpect& row = c.rows[i];
        EXPECT_EQ(Gui().indCL[i]->text(), "Mission " + std::to_string(i + 1));
        EXPECT_EQ(Gui().arrowCL[i]->spriteName(), row.arrow);
        EXPECT_EQ(Shown(Gui().doneCL[i]), row.closed);
        EXPECT_EQ(Gui().amountCL[i]->text(), row.amount);
        // The count turns white on a closed row and otherwise uses the colour configured in the
        // GUI.
        EXPECT_EQ(Gui().amountCL[i]->color(), row.closed ? kWhite : Gui().amountCLcolor);
        EXPECT_EQ(Gui().iconCL[i]->color(), row.closed ? kGrey : kWhite);
        EXPECT_EQ(Gui().rewardCL[i]->color(), row.closed ? kGrey : kWhite);
        EXPECT_EQ(Shown(Gui().rewardCL_3D[i]), !row.closed);
        EXPECT_EQ(Shown(Gui().rayosCL[i]), !row.closed);
        EXPECT_EQ(Gui().amountRewardCL[i]->text(), row.prize);
        EXPECT_EQ(Shown(Gui().completeCL[i]), row.complete);
        EXPECT_EQ(Shown(Gui().incompleteCL[i]), row.incomplete);
    }
}

// Progress appears on the current row alone: with 7 collected the second row reads 7/20, while the
// past first row reads 0/10 even though it succeeded. With no mission running, all three rows stay
// open and show their prizes.
INSTANTIATE_TEST_SUITE_P(
    Weeks, WeeklyRowsTest,
    ::testing::Values(
        WeeklyCase{"SecondOpen", 1, 7, {true, false, false},
                   {{{"ring", true, "0/10", "", true, false},
                     {"arrow", false, "7/20", "X3", false, false},
                     {"ring", false, "0/30", "X5", false, false}}}},
        // The current row, finished, shows the true count and no prize; a failed week its cross.
        WeeklyCase{"ThirdFinishedAfterAFailedWeek", 2, 30, {false, true, true},
                   {{{"ring", true, "0/10", "", false, true},
                     {"ring", true, "0/20", "", true, false},
                     {"arrow", true, "30/30", "", true, false}}}},
        WeeklyCase{"NoMission", -1, 0, {false, false, false},
                   {{{"ring", false, "0/10", "X1000", false, false},
                     {"ring", false, "0/20", "X3", false, false},
                     {"ring", false, "0/30", "X5", false, false}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionPagesTest, ARenewedWeeklyMissionRefreshesTheWeeklyList) {
    // Starts from a finished and paid first mission, 10 of 10, so that the time check has a reason
    // to move on.
    SetWeekly(0, 10, {true, false, false});
    GameData::SaveCollectMissionRewardDone(true);
    Gui().UpdateCollectMission();
    // Without this starting point the later arrow check could pass on a list that was never
    // redrawn.
    ASSERT_EQ(Gui().arrowCL[0]->spriteName(), "arrow");

    // With no time left, the check advances to the second mission. The test does not call the list
    // update again, so the new arrow and the 0/20 must come from the renewal itself.
    Weekly().missionTimeOut = 0;
    Weekly().CheckTimeCollectMission();
    EXPECT_EQ(Weekly().GetCurrentMission(), 1);
    EXPECT_EQ(Gui().arrowCL[1]->spriteName(), "arrow");
    EXPECT_EQ(Gui().amountCL[1]->text(), "0/20");
}

// ---- Opening the tabs ----

TEST_F(MissionPagesTest, OpeningThePanelStartsOnTheScoreMultiplierTabAndLogsIt) {
    LogCapture log;
    // Opening the daily tab first leaves the GUI on another tab, so OpenPanelMission has to switch
    // back to the score one.
    Gui().OpenPanelMissionDaily();
    Gui().OpenPanelMission();
    EXPECT_TRUE(Gui().IsPanelMissionGP());
    EXPECT_FALSE(Gui().IsPanelMissionDaily());
    EXPECT_FALSE(Gui().IsPanelIni());
    EXPECT_EQ(ScreensLogged(log, "Gameplay Missions"), 1);
    // Cards and the title text grow in from nothing.
    EXPECT_EQ(Gui().backMissionMM[0]->transform()->localScale(), glm::vec3(0.0f));
    EXPECT_EQ(Gui().missionTitleTextMM->transform()->localScale(), glm::vec3(0.0f));
    StepSeconds(0.5);
    // Exact equality: the growth must stop at full size and not overshoot.
    EXPECT_EQ(Gui().backMissionMM[0]->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(MissionPagesTest, TheDailyRewardsShowOnlyHalfASecondAfterTheTabOpens) {
    LogCapture log;
    Gui().OpenPanelMission();
    Gui().OpenPanelMissionDaily();
    EXPECT_EQ(ScreensLogged(log, "Daily Missions"), 1);
    EXPECT_FALSE(Shown(Gui().rewardDM1));
    EXPECT_FALSE(Shown(Gui().rewardDM2));
    // The two steps straddle the delay: still hidden at 0.45 s, shown by 0.55 s.
    StepSeconds(0.45);
    EXPECT_FALSE(Shown(Gui().rewardDM1));
    StepSeconds(0.1);
    EXPECT_TRUE(Shown(Gui().rewardDM1));
    EXPECT_TRUE(Shown(Gui().rewardDM2));
    EXPECT_EQ(Gui().timeDM->text(), Daily().GetTimeLeftStr());
    // The shipped rewards are flat sprites on their backs: placing them for a 3D camera would move them off.
    EXPECT_EQ(Gui().rewardDM1->transform()->position(), Gui().rewardDM1_Back->transform()->position());
    EXPECT_EQ(Gui().rewardDM2->transform()->position(), Gui().rewardDM2_Back->transform()->position());
}

TEST_F(MissionPagesTest, TheWeeklyPrizesShowOnlyHalfASecondAfterTheTabOpens) {
    LogCapture log;
    Gui().OpenPanelMission();
    Gui().OpenPanelMissionCollect();
    EXPECT_EQ(ScreensLogged(log, "Collect Missions"), 1);
    // The prize labels are hidden by disabling the component, so enabled() is read here and not
    // the object's active flag.
    for (const engine::UILabel* prize : Gui().amountRewardCL) EXPECT_FALSE(prize->enabled());
    StepSeconds(0.45);
    EXPECT_FALSE(Gui().amountRewardCL[0]->enabled());
    StepSeconds(0.1);
    for (const engine::UILabel* prize : Gui().amountRewardCL) EXPECT_TRUE(prize->enabled());
}

TEST_F(MissionPagesTest, ThePauseBoxHidesItsRewardForHalfASecond) {
    SetDaily({}, false, 1);
    // The coroutine runs up to its first wait as soon as it starts, so the box must be blank
    // before any frame is stepped.
    Gui().StartCoroutine(Gui().EnableDM2Rewards());
    EXPECT_EQ(Gui().amountDMpause->text(), "");
    EXPECT_FALSE(Shown(Gui().reward3D));
    EXPECT_FALSE(Shown(Gui().reward23D));
    StepSeconds(0.45);
    EXPECT_FALSE(Shown(Gui().reward3D));
    StepSeconds(0.1);
    EXPECT_TRUE(Shown(Gui().reward3D));
    // Step 1 is unpaid, so the box announces that step's own 500.
    EXPECT_EQ(Gui().amountDMpause->text(), "500");
}

TEST_F(MissionPagesTest, ThePausePanelKeepsItsTimeLeftTickingWhileTheMissionsPanelIsShut) {
    StartRace();
    Gui().Pause();
    StepSeconds(1.0);
    ASSERT_TRUE(Gui().IsPanelPause());
    EXPECT_EQ(Gui().timeDM2->text(), Daily().GetTimeLeftStr());
    // Two empty strings would pass the comparison above; this rules that out.
    EXPECT_FALSE(Gui().timeDM2->text().empty());
}

// ---- Card shrinks ----

// From 0.5 a plain 0.2 a frame would end at -0.1 and draw the cards mirrored.
TEST_F(MissionPagesTest, AGroupChangeShrinksTheCardsToNothingThenReopensTheTabWithoutLogging) {
    // Starting at half size makes the last shrink step uneven: 0.5, 0.3, 0.1, and then it must
    // stop at 0.
    for (engine::UISprite* card : Gui().backMissionMM) card->transform()->SetLocalScale(glm::vec3(0.5f));
    LogCapture log;
    Gui().StartCoroutine(Gui().ChangeMissionGroup());  // the missions panel is hidden
    std::vector<float> scales;
    for (int frame = 0; frame < 4; ++frame) {
        StepFrames(1);
        // Taken after each frame, so the list shows the shrink step by step; one card stands for
        // the three.
        scales.push_back(Gui().backMissionMM[2]->transform()->localScale().x);
    }
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_NEAR(scales[0], 0.3f, 1e-5f);
    EXPECT_NEAR(scales[1], 0.1f, 1e-5f);
    // Compared exactly, because the scale has to be held at zero and not merely come close to it.
    EXPECT_EQ(scales[2], 0.0f);
    EXPECT_EQ(scales[3], 0.0f);  // grown in again from nothing by the reopened tab
    // The score tab is switched on inside a missions panel that is still closed, so the player
    // sees no screen and none may be logged.
    EXPECT_TRUE(Gui().panelMissionGP->activeSelf());
    EXPECT_FALSE(Gui().IsPanelMission());
    EXPECT_EQ(ScreensLogged(log, "Gameplay Missions"), 0);
}

// ---- The info-mission screen ----

TEST_F(MissionPagesTest, TheInfoScreenShowsTheDoneGroupThenTheNextAndClosesAfterFourAndAHalfSeconds) {
    Groups().missionGroup = 0;
    Groups().maxMissionGroup = 10;
    Groups().scoreMultiply = 1;
    // Draws group 0 with its three rows done, before the group number moves on.
    Gui().UpdateInfoMissions(false);  // at race start: the group then current, all done
    Groups().missionGroup = 1;        // completed during the race
    Groups().scoreMultiply = 2;
    // Mission 4 is the middle one of group 1, since 1 * 3 + 1 = 4.
    GameData::SaveMissionDone(4, true);
    // The group has already changed, but nothing has redrawn the screen, so it must still show the
    // finished one.
    for (const engine::GameObject* done : Gui().completeInfoMissions) EXPECT_TRUE(Shown(done));
    EXPECT_FLOAT_EQ(Gui().progressBarInfoMissions->value(), 1.0f);

    LogCapture log;
    // Taken just before opening, as the 4.5 seconds are counted from here and not from the change
    // of group.
    const float opened = engine::Time::time();
    Gui().OpenPanelInfoMission();
    Gui().StartCoroutine(Gui().ChangeInfoMissionGroup());
    // At 1.9 s the finished group is still up; by 2.9 s the next one must have replaced it.
    StepSeconds(1.9);
    EXPECT_TRUE(Shown(Gui().completeInfoMissions[0]));
    StepSeconds(1.0);
    // Opening the screen and moving to the next group together log it twice.
    EXPECT_EQ(ScreensLogged(log, "Info Mission"), 2);
    // The level is now 2, so the next group promises X3.
    EXPECT_EQ(Gui().rewardInfoMissions->text(), "X3");
    EXPECT_EQ(TermOf(Gui().infoMissionLabels[0]), Groups().GetKey(3));
    const std::array<bool, 3> done{false, true, false};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(Gui().completeInfoMissions[i]), done[i]);
        EXPECT_EQ(Shown(Gui().uncompleteInfoMissions[i]), !done[i]);
        // Label colour is checked on the open rows only.
        if (!done[i]) {
            EXPECT_EQ(Gui().infoMissionLabels[i]->color(), kWhite);
        }
    }
    EXPECT_NEAR(Gui().progressBarInfoMissions->value(), 1.0f / 3.0f, 1e-6f);

    // Until 4.5 s have passed the panel must stay open and must not even have begun to close.
    while (engine::Time::time() - opened < 4.5f) {
        ASSERT_TRUE(Gui().IsPanelInfoMission());
        EXPECT_FALSE(Gui().closingPanelInfoMission);
        StepFrames(1);
    }
    bool closing = false;
    // Half a second of frames is the limit for closing; a panel that stays open fails the checks
    // below instead of looping forever.
    for (int frame = 0; frame < 30 && Gui().IsPanelInfoMission(); ++frame) {
        // Remembers whether the closing flag was seen in any frame, since it must be down again
        // once the panel is shut.
        closing = closing || Gui().closingPanelInfoMission;
        // The card shrinks while closing; a negative scale would draw it mirrored.
        EXPECT_GE(Gui().backInfoMission[0]->transform()->localScale().x, 0.0f);
        StepFrames(1);
    }
    EXPECT_TRUE(closing);
    EXPECT_FALSE(Gui().IsPanelInfoMission());
    EXPECT_FALSE(Gui().closingPanelInfoMission);
    EXPECT_EQ(Gui().backInfoMission[0]->transform()->localScale(), glm::vec3(0.0f));
}

TEST_F(MissionPagesTest, WithEveryGroupDoneTheInfoScreenShowsTheLastGroupAtTheLevelReached) {
    // Group 3 of 3 is one past the last index, so the screen falls back to group 2 with missions
    // 6, 7 and 8. The third label must therefore carry the key of mission 8.
    Groups().missionGroup = 3;
    Groups().maxMissionGroup = 3;
    Groups().scoreMultiply = 7;
    Gui().UpdateInfoMissions(true);
    // With no group left to promise a further level, the reward is the level itself and not one
    // more.
    EXPECT_EQ(Gui().rewardInfoMissions->text(), "X7");
    EXPECT_EQ(TermOf(Gui().infoMissionLabels[2]), Groups().GetKey(8));
    for (const engine::GameObject* done : Gui().completeInfoMissions) EXPECT_TRUE(Shown(done));
    EXPECT_FLOAT_EQ(Gui().progressBarInfoMissions->value(), 1.0f);
}

// ---- Data ----

struct ArrayCase {
    const char* name;
    const char* field;
    // Changes the length of a single array in the loaded scene, leaving the rest as it was.
    std::function<void(GUIController&)> spoil;
};

class MissionArrayLoadTest : public MissionPagesTest, public ::testing::WithParamInterface<ArrayCase> {};

TEST_P(MissionArrayLoadTest, AnArrayUnlikeWhatItShowsIsADataErrorNamingIt) {
    engine::LoadContext ctx;
    ctx.file = "scenes/GamePlay.json";
    ctx.objectPath = "GUI";
    ctx.field = "GUIController";
    // The check compares GUI arrays with data held by the mission and shop objects, so their roots
    // are listed along with the GUI's own.
    ctx.fileRoots = {Gui().gameObject(), Daily().gameObject(), Weekly().gameObject(),
                     ShopCharacter::Instance()->gameObject(), Groups().gameObject()};
    // The untouched scene has to pass first; otherwise the error caught later might not come from
    // the spoiled array.
    EXPECT_NO_THROW(Gui().CheckLoaded(ctx));
    GetParam().spoil(Gui());
    // The error is caught by hand because its text matters: it has to name the array at fault.
    try {
        Gui().CheckLoaded(ctx);
        FAIL() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().field), std::string::npos) << e.what();
    }
}

// Some cases drop an entry and others repeat one, so lists that are too long must be refused as
// well as short ones. The last case spoils the shop's prices, and the message must then name the
// shop's field, not one of the GUI's.
INSTANTIATE_TEST_SUITE_P(
    Arrays, MissionArrayLoadTest,
    ::testing::Values(ArrayCase{"MenuCards", "GUIController.backMissionMM", [](GUIController& g) { g.backMissionMM.pop_back(); }},
                      ArrayCase{"SkipButtons", "GUIController.buyMissionButtons",
                                [](GUIController& g) { g.buyMissionButtons.push_back(g.buyMissionButtons[0]); }},
                      ArrayCase{"PauseTexts", "GUIController.missionLabelsGP", [](GUIController& g) { g.missionLabelsGP.pop_back(); }},
                      ArrayCase{"InfoOpenMarks", "GUIController.uncompleteInfoMissions",
                                [](GUIController& g) { g.uncompleteInfoMissions.pop_back(); }},
                      ArrayCase{"DayCaptions", "GUIController.dayDM", [](GUIController& g) { g.dayDM.pop_back(); }},
                      ArrayCase{"DayAmounts", "GUIController.rewardDM", [](GUIController& g) { g.rewardDM.push_back(g.rewardDM[0]); }},
                      ArrayCase{"DayIcons", "GUIController.iconDM", [](GUIController& g) { g.iconDM.pop_back(); }},
                      ArrayCase{"WeeklyAmounts", "GUIController.amountCL", [](GUIController& g) { g.amountCL.pop_back(); }},
                      ArrayCase{"WeeklyRewardSpots", "GUIController.rewardCL_Back",
                                [](GUIController& g) { g.rewardCL_Back.push_back(g.rewardCL_Back[0]); }},
                      ArrayCase{"SkipPrices", "ShopCharacter: field 'ShopCharacter.missionPrice'",
                                [](GUIController&) { ShopCharacter::Instance()->missionPrice.pop_back(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionPagesTest, ALadderOfAnotherLengthNeedsItsOwnCaptions) {
    engine::LoadContext ctx;
    ctx.field = "GUIController";
    ctx.fileRoots = {Gui().gameObject(), Daily().gameObject()};
    // A sixth reward leaves the five captions one short, although the GUI's own arrays have not
    // changed.
    Daily().rewards.push_back({DailyMission::RewardType::Coin, 100});
    EXPECT_THROW(Gui().CheckLoaded(ctx), engine::DataError);
}

// ---- The symbols on the road ----

TEST_F(MissionPagesTest, EveryDigitHasASymbolTheRandomChoiceCanLayInADrivingLane) {
    const PatternSystem& road = *PatternSystem::Instance();
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        std::vector<int> types;
        for (std::size_t t = 0; t < road.item_Pref.size(); ++t) {
            const auto* symbol = road.item_Pref[t].Get()->GetComponent<MissionItem>();
            // Patterns number item types from 1, so the prefab at index t is type t + 1.
            if (symbol && symbol->itemEffectValue == digit) types.push_back(static_cast<int>(t) + 1);
        }
        // Each digit needs exactly one prefab. The assertion also ends the test before types[0] is
        // read from an empty list.
        ASSERT_EQ(types.size(), 1u);
        bool laid = false;
        // Stops at the first pattern that lays the symbol, as one is enough.
        for (std::size_t p = 0; p < road.patternItem.size() && !laid; ++p) {
            const int pattern = static_cast<int>(p);
            // Skips patterns the random choice leaves out: those with a negative difficulty, the
            // tutorial ones and those refused by the multiple-pattern check. A symbol found only
            // in these would never reach the player.
            if (road.itemPatternDifficulty[p] < 0 || road.IsTutorialItemPattern(pattern) ||
                road.IsInvalidMultiplePattern(pattern, false))
                continue;
            // Looks only at lanes a car can drive in; a symbol laid elsewhere does not count.
            for (const RoadLane* lane : RoadLane::CirculablePositions())
                for (const glm::vec2& cell : *road.patternItem[p].GetPatternItemTypesOn(lane))
                    laid = laid || static_cast<int>(cell.x) == types[0];
        }
        EXPECT_TRUE(laid);
    }
}

}  // namespace
