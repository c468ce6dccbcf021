/*
 * Tests missions from their text to their completion: parsing and importing descriptions,
 * completing missions and groups frame by frame, showing the progress left, and checking the terms
 * file. Parsing, import, number formatting and the terms check need no scene. The scene tests load
 * the menu, usually swap in a small list through UseMissions, set progress or saved flags, and
 * step frames to let Missions react. Missions are addressed by their index in the whole list,
 * three to a group, so index 3 is the first mission of the second group.
 */
#include "game/meta/Missions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/i18n/LanguageSource.h"
#include "engine/ui/UILabel.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/MenuGameplayMissionUpdater.h"
#include "game/meta/MissionTerms.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"
#include "engine/i18n/LocalizationManager.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// The key and amount are compared only when isMission is true; the other rows leave them empty and
// zero.
struct ParseCase {
    const char* description;
    bool isMission;
    bool warns;
    const char* key;
    int amount;
};

class MissionParseTest : public ::testing::TestWithParam<ParseCase> {};

// One comma makes a candidate, and the part after it must be a whole number that fits an int, with
// an optional sign and surrounding spaces. "DISTANCE,2147483648" is one above the largest 32-bit
// int, so it is refused with a warning. With no comma or with two, the text is taken as ordinary
// wording and refused silently.
TEST_P(MissionParseTest, ADescriptionIsAMissionOnlyAsKeyCommaWholeNumber) {
    const ParseCase& c = GetParam();
    const Missions::ParsedDescription parsed = Missions::ParseDescription(c.description);
    EXPECT_EQ(parsed.isMission, c.isMission);
    EXPECT_EQ(parsed.amountBroken, c.warns);
    if (c.isMission) {
        EXPECT_EQ(parsed.key, c.key);
        EXPECT_EQ(parsed.amount, c.amount);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, MissionParseTest,
    ::testing::Values(ParseCase{"DISTANCE,1000", true, false, "DISTANCE", 1000},
                      ParseCase{"DISTANCE, 1000", true, false, "DISTANCE", 1000},
                      ParseCase{"COIN,-3 ", true, false, "COIN", -3}, ParseCase{"COIN,+7", true, false, "COIN", 7},
                      ParseCase{" COIN,7", true, false, " COIN", 7},  // the key is kept as written
                      ParseCase{"DISTANCE,abc", false, true, "", 0}, ParseCase{"DISTANCE,1.5", false, true, "", 0},
                      ParseCase{"DISTANCE,2147483648", false, true, "", 0}, ParseCase{"DISTANCE,", false, true, "", 0},
                      ParseCase{"DISTANCE", false, false, "", 0}, ParseCase{"DISTANCE,1,2", false, false, "", 0},
                      ParseCase{"Title of the pause panel", false, false, "", 0}));

// Terms are named by position, M/0, M/1 and so on, so a test can tell from the log which
// description caused a warning.
engine::LanguageSource SourceOf(const std::vector<std::string>& descriptions) {
    engine::LanguageSource source("test.csv", {{"English", "en"}});
    int n = 0;
    for (const std::string& description : descriptions)
        source.AddTerm({"M/" + std::to_string(n++), "Text", description, {"text"}});
    return source;
}

TEST(MissionImportTest, OnlyParsedTermsBecomeMissionsAndABrokenAmountWarns) {
    testing_support::LogCapture log;
    const auto missions =
        Missions::Import(SourceOf({"DISTANCE,10", "no mission here", "COIN,x", "BILL,3", "RAMP,1,1"}));
    ASSERT_EQ(missions.size(), 2u);
    EXPECT_EQ(missions[0].key, "DISTANCE");
    EXPECT_EQ(missions[1].key, "BILL");
    EXPECT_EQ(missions[1].amount, 3);
    // M/2 is "COIN,x", whose amount is broken. M/4 is "RAMP,1,1", which has two commas and so is
    // skipped without a word.
    EXPECT_TRUE(log.Contains("M/2"));
    EXPECT_FALSE(log.Contains("M/4"));
}

class MissionsSceneTest : public testing_support::GameSceneFixture {
protected:
    static Missions& M() { return *Missions::Instance(); }
    // The scene's missions replaced by these, in groups of three.
    static void UseMissions(std::vector<Missions::MissionData> list) {
        M().missions = std::move(list);
        M().maxMissionGroup = static_cast<int>(M().missions.size()) / 3;
        M().missionGroup = 0;
        M().scoreMultiply = 1;
    }
};

TEST_F(MissionsSceneTest, TheShippedTermsGiveGroupsAndSevenMissionsMakeTwo) {
    LoadMenu();
    EXPECT_GE(M().maxMissionGroup, 10);
    EXPECT_EQ(M().missions[2].key, "SAVE_ME");
    EXPECT_EQ(M().missions[2].amount, 1);
    EXPECT_EQ(M().GetKey(2), "GPMISSIONS/MISSION_02");
    UseMissions({{"A", 1}, {"A", 1}, {"A", 1}, {"A", 1}, {"A", 1}, {"A", 1}, {"A", 1}});
    EXPECT_EQ(M().maxMissionGroup, 2);
}

// Six saved missions fill two groups, but each frame completes only one. Loading may already have
// completed the first, so the expected values are counted from the group found after the load. The
// multiplier starts at 1 and gains 1 per group, which makes 3.
TEST_F(MissionsSceneTest, RestoredGroupsCompleteOneAFrameAndRaiseTheLevel) {
    // Saved before the menu loads, so that Missions finds the flags as it would after a restart.
    for (int i = 0; i < 6; ++i) GameData::SaveMissionDone(i, true);
    LoadMenu();
    int changes = 0;
    M().OnMissionGroupCompleted.Add([&changes] { ++changes; });
    const int groupAfterLoad = M().GetMissionGroup();
    ASSERT_LE(groupAfterLoad, 1);
    StepFrames(1);
    EXPECT_EQ(M().GetMissionGroup(), groupAfterLoad + 1);
    StepFrames(3);
    EXPECT_EQ(M().GetMissionGroup(), 2);
    EXPECT_EQ(M().GetScoreMultiplyReward(), 3);
    EXPECT_EQ(changes, 2 - groupAfterLoad);
}

// Missions 1 and 2 are already done, so ten coins finish the group. The first frame marks mission
// 0 as done, and the second moves to group 1 and raises the multiplier to 2. The coin counter is
// cleared on the way; otherwise the ten old coins would at once complete mission 3, which needs
// five.
TEST_F(MissionsSceneTest, AMissionDoneInARaceCountsForItsGroupTheFrameAfter) {
    LoadMenu();
    StartRace();
    UseMissions({{"COIN", 10}, {"RAMP", 1}, {"BILL", 1}, {"COIN", 5}, {"RAMP", 9}, {"RAMP", 9}});
    GameData::SaveMissionDone(1, true);
    GameData::SaveMissionDone(2, true);
    M().oneRaceMissionsProgress["COIN"] = 10.0f;
    StepFrames(1);
    EXPECT_TRUE(Missions::IsMissionDone(0));
    EXPECT_EQ(M().GetMissionGroup(), 0);
    StepFrames(1);
    EXPECT_EQ(M().GetMissionGroup(), 1);
    EXPECT_EQ(M().GetScoreMultiplyReward(), 2);
    // The coins taken before the completion do not count for the new group's coin mission.
    EXPECT_EQ(M().oneRaceMissionsProgress["COIN"], 0.0f);
    EXPECT_FALSE(Missions::IsMissionDone(3));
}

TEST_F(MissionsSceneTest, AMultiRaceMissionSavesItsCounterBackAtZero) {
    LoadMenu();
    UseMissions({{"TOTAL_DISTANCE", 5000}, {"RAMP", 9}, {"RAMP", 9}, {"TOTAL_DISTANCE", 100}, {"RAMP", 9}, {"RAMP", 9}});
    M().missionsProgress["TOTAL_DISTANCE"] = 5200.0f;
    // The saved counter starts above zero, so reading 0 later proves that the reset was written to
    // storage and not only made in memory. The surplus of 200 is dropped, so it can't complete
    // mission 3, which needs 100.
    GameData::SaveTotalDistance(5200);
    StepFrames(1);
    EXPECT_TRUE(Missions::IsMissionDone(0));
    EXPECT_EQ(M().GetMultipleRacesMissionProgress("TOTAL_DISTANCE"), 0.0f);
    EXPECT_EQ(GameData::LoadTotalDistance(), 0);
    EXPECT_FALSE(Missions::IsMissionDone(3));
}

TEST_F(MissionsSceneTest, AKeyIsActiveOnlyWhileANotDoneMissionOfTheGroupHasIt) {
    LoadMenu();
    UseMissions({{"USE_SHIELD", 1}, {"RAMP", 9}, {"RAMP", 9}, {"USE_IMPULSE", 1}, {"RAMP", 9}, {"RAMP", 9}});
    EXPECT_FALSE(M().IsMissionKeyActive("USE_IMPULSE"));  // in the next group only
    EXPECT_TRUE(M().IsMissionKeyActive("USE_SHIELD"));
    // No frame is stepped after this save: the query looks at the saved flag on each call.
    GameData::SaveMissionDone(0, true);
    EXPECT_FALSE(M().IsMissionKeyActive("USE_SHIELD"));
}

TEST_F(MissionsSceneTest, AnUpgradeMissionWaitsForTheRunToClose) {
    LoadMenu();
    StartRace();
    UseMissions({{"NITRO", 3}, {"RAMP", 9}, {"RAMP", 9}});
    auto& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    ASSERT_FALSE(vehicles.empty());
    vehicles[0].isUnLocked = true;
    // The level already meets the mission's amount of 3, so the open run is the only thing holding
    // it back during the next two frames.
    vehicles[0].nitroLevel = 3;
    StepFrames(2);
    EXPECT_FALSE(Missions::IsMissionDone(0));
    Run().gameplay = false;
    StepFrames(1);
    EXPECT_TRUE(Missions::IsMissionDone(0));
}

TEST_F(MissionsSceneTest, ACarMissionCompletesOnlyInARaceWithThatCar) {
    LoadMenu();
    // For USE_CAR the number is the index of the car to drive, not a count, so 0 is a real target
    // here.
    UseMissions({{"USE_CAR", 0}, {"USE_CAR", 1}, {"RAMP", 9}});
    ASSERT_EQ(ShopCharacter::Instance()->GetSelectedCar(), 0);
    StepFrames(1);
    EXPECT_FALSE(Missions::IsMissionDone(0));  // no race
    StartRace();
    StepFrames(1);
    EXPECT_TRUE(Missions::IsMissionDone(0));
    EXPECT_FALSE(Missions::IsMissionDone(1));
}

TEST_F(MissionsSceneTest, TheProgressTextCutsAtTheColonAndGroupsThousandsWithDots) {
    LoadMenu();
    UseMissions({{"TOTAL_DISTANCE", 1500}, {"COIN", 1}, {"DISTANCE", 900}});
    // 1500 less 499.7 leaves 1000.3, which is shown as 1001: a started unit still counts as left
    // to do.
    M().missionsProgress["TOTAL_DISTANCE"] = 499.7f;
    M().oneRaceMissionsProgress["DISTANCE"] = 100.0f;
    engine::GameObject* go = Make("Updater");
    // Inactive until its labels are assigned, so the updater never runs with an empty list.
    go->SetActive(false);
    auto* updater = go->AddComponent<MenuGameplayMissionUpdater>();
    std::vector<engine::UILabel*> labels;
    for (const char* text : {"Score 1500 points: old", "One coin: 0", "Run 900"}) {
        auto* label = Make(text)->AddComponent<engine::UILabel>();
        label->SetText(text);
        labels.push_back(label);
    }
    updater->missionLabels = labels;
    go->SetActive(true);
    StepFrames(1);
    ASSERT_FALSE(updater->progressText.empty());
    // The expected text is built from the updater's own pattern, so the check holds in whatever
    // language the pattern is in.
    std::string expected = updater->progressText;
    expected.replace(expected.find("{0}"), 3, "1.001");
    EXPECT_EQ(labels[0]->text(), "Score 1500 points: " + expected);
    EXPECT_EQ(labels[1]->text(), "One coin");  // an amount of 1 gets no text
    EXPECT_EQ(labels[2]->text(), "Run 900");   // per-race missions are left alone here
    // With this flag on, per-race missions get a progress text as well. Only the start of the
    // label is compared, as the wording after the colon isn't the point here.
    updater->showOneRaceMissions = true;
    StepFrames(1);
    EXPECT_EQ(labels[2]->text().rfind("Run 900: ", 0), 0u);
}

// Digits are grouped in threes from the right, so 1234567 splits into 1, 234 and 567. The sign
// stays outside the grouping, and zero gives an empty text instead of "0".
TEST(MissionRemainingFormatTest, ThousandsTakeDotsAndZeroIsEmpty) {
    EXPECT_EQ(MenuGameplayMissionUpdater::FormatRemaining(0), "");
    EXPECT_EQ(MenuGameplayMissionUpdater::FormatRemaining(7), "7");
    EXPECT_EQ(MenuGameplayMissionUpdater::FormatRemaining(1001), "1.001");
    EXPECT_EQ(MenuGameplayMissionUpdater::FormatRemaining(1234567), "1.234.567");
    EXPECT_EQ(MenuGameplayMissionUpdater::FormatRemaining(-1500), "-1.500");
}

}  // namespace

namespace {

struct TermsCase {
    const char* name;
    const char* csv;
    std::vector<const char*> faults;  // a word of each expected line, in order
};

class MissionTermsCheckTest : public ::testing::TestWithParam<TermsCase> {};

constexpr const char* kHeader = "term,type,description,English [en]\n";

TEST_P(MissionTermsCheckTest, RefusesMisplacedBrokenOrTooFewMissionsNamingTheLine) {
    const TermsCase& c = GetParam();
    const std::vector<std::string> faults = MissionTerms::Check(std::string(kHeader) + c.csv, "i18n/T.csv");
    // The counts must match exactly, so an extra fault fails the case as surely as a missing one.
    ASSERT_EQ(faults.size(), c.faults.size());
    for (std::size_t i = 0; i < faults.size(); ++i) {
        EXPECT_NE(faults[i].find("i18n/T.csv"), std::string::npos) << faults[i];
        EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << faults[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissionTermsCheckTest,
    ::testing::Values(
        TermsCase{"Fine", "GPMISSIONS/A,Text,\"COIN,1\",a\nGPMISSIONS/B,Text,\"RAMP,2\",b\nGPMISSIONS/C,Text,\"BILL,3\",c\n"
                          "X/Y,Text,Title,t\n", {}},
        TermsCase{"Broken", "GPMISSIONS/A,Text,\"COIN,1\",a\nGPMISSIONS/B,Text,\"RAMP,x\",b\nGPMISSIONS/C,Text,\"BILL,3\",c\n"
                            "GPMISSIONS/D,Text,\"BILL,4\",d\n", {"line 3"}},
        TermsCase{"AfterOthers", "GPMISSIONS/A,Text,\"COIN,1\",a\nX/Y,Text,Title,t\nGPMISSIONS/B,Text,\"RAMP,2\",b\n"
                                 "GPMISSIONS/C,Text,\"BILL,3\",c\n", {"line 4", "line 5", "only 1"}},
        TermsCase{"OtherLooksLikeOne", "GPMISSIONS/A,Text,\"COIN,1\",a\nGPMISSIONS/B,Text,\"RAMP,2\",b\n"
                                       "GPMISSIONS/C,Text,\"BILL,3\",c\nX/Y,Text,\"Coins, 5\",t\n", {"line 5"}},
        TermsCase{"TooFew", "GPMISSIONS/A,Text,\"COIN,1\",a\nGPMISSIONS/B,Text,\"RAMP,2\",b\n", {"only 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MissionTermsCheckTest, TheShippedTermsPass) {
    std::ifstream in(std::string(BRACKENVOLT_DATA_DIR) + "/i18n/Terms.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened reads as empty text; stopping here names that cause instead of a
    // list of mission faults.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(MissionTerms::Check(text, "i18n/Terms.csv"), std::vector<std::string>{});
}

}  // namespace

namespace {

// The screens' texts go through the missions' source in the current language; before the
// missions exist a term stands for itself.
TEST_F(MissionsSceneTest, TermTextIsTheCurrentLanguagesTextOrTheTermItself) {
    // Runs before LoadMenu on purpose, while there is no Missions object to translate through.
    EXPECT_EQ(Missions::TermText("TEXTOS/ITEMS_OWNED"), "TEXTOS/ITEMS_OWNED");
    LoadMenu();
    const std::string before = engine::LocalizationManager::CurrentLanguage();
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("English"));
    EXPECT_EQ(Missions::TermText("TEXTOS/ITEMS_OWNED"), "Owned: {0}");
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("Spanish"));
    EXPECT_EQ(Missions::TermText("TEXTOS/ITEMS_OWNED"), "Tienes: {0}");
    // The language is static state that outlives the scene, so it is put back for the tests that
    // follow.
    engine::LocalizationManager::SetCurrentLanguage(before);
}

}  // namespace
