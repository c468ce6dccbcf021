/*
 * Drives PatternSystem floor by floor and checks which item pattern getItemPattern answers, with
 * -1 for a floor without items. The fixture builds a small road of 14 patterns and puts a race at
 * 20 seconds, then each test changes the road, run or boss state and may queue random draws.
 * Answers depend on the calls before them, since the road carries tunnels, ramps, multi-step
 * patterns and the tutorial position from floor to floor. The parameterized fixtures check the
 * edges of the time windows, and the last test watches the theme clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "game/core/GameAttribute.h"
#include "game/core/DevSettings.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/BomberBossBehaviour.h"
#include "game/opponents/HelicopterBomberBossBehaviour.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TrackFixture.h"

namespace {

using testing_support::ScriptedRandom;
using testing_support::TrackFixture;

// Item numbers count from 1 in the order of item_Pref, so kRamp, 2, is the second prefab in that
// list.
constexpr float kCoin = 1, kRamp = 2, kEntrance = 3, kCorridor = 4, kExit = 5;
// Patterns of the fixture: 0 to 9 coins, then the tunnel pieces and a ramp.
constexpr int kEntrancePattern = 10, kCorridorPattern = 11, kExitPattern = 12, kRampPattern = 13;

// Adds nothing to its base. It exists to show that the road compares the exact class of the
// selected boss, so even a subclass of the helicopter bomber is treated as another boss.
class DerivedBomber : public HelicopterBomberBossBehaviour {};

// The choice of the item pattern of each laid floor, with the random draws scripted.
class ItemPatternSelectionTest : public TrackFixture {
protected:
    // Prefabs, patterns, levels and windows are all filled in before LoadRoad, and StartRace comes
    // last because it resets the counters of the loaded road.
    void SetUp() override {
        TrackFixture::SetUp();
        bosses = Make("Bosses")->AddComponent<BossManager>();
        PatternSystem& road = Road();
        road.item_Pref = {Prefab("items/Coin"), Prefab("items/Ramp"), Prefab("items/TunnelEntrance3"),
                          Prefab("items/TunnelCorridor3"), Prefab("items/TunnelExit3")};
        road.patternItem.clear();
        for (int i = 0; i < 10; ++i) road.patternItem.push_back(Items({{RoadLane::Middle(), i, kCoin}}));
        road.patternItem.push_back(Items({{RoadLane::Middle(), 15, kEntrance}}));
        road.patternItem.push_back(Items({{RoadLane::Middle(), 15, kCorridor}}));
        road.patternItem.push_back(Items({{RoadLane::Middle(), 15, kExit}}));
        road.patternItem.push_back(Items({{RoadLane::Left(), 20, kRamp}}));
        // Coins and the ramp are opening patterns (level 0), the tunnel pieces of level 1.
        road.itemPatternDifficulty = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0};
        road.difficultyTimeMin = {1000};  // two levels, the second reached only by hand
        road.difficultyTimeMax = {2000};
        // Minimum and maximum are equal, so the drawn times are fixed: level 0 is open until 40
        // seconds and again from 115.
        road.difficultyIniMinDuration = road.difficultyIniMaxDuration = 40;
        road.difficultyIniMinReappear = road.difficultyIniMaxReappear = 115;
        LoadRoad();
        StartRace();
    }
    // A race under way: past the empty opening floors, inside the opening window.
    void StartRace() {
        // The reset comes first so that the values below are not overwritten by it. A
        // randomBuilding of -1 matches no crossing.
        Road().ResetCounters();
        Road().nItemPatterns = 10;
        Road().randomBuilding = -1;
        Race().saveMeCount = 0;
        Run().raceTime = 20.0f;
    }
    // Level 1 reached and the last tunnel long gone.
    void AllowTunnels() {
        // At 20 seconds of race time this leaves 120 seconds since the last tunnel, well over the
        // 30 that a random tunnel needs.
        Road().difficulty = 1;
        Road().noTunnelTime = -100.0f;
    }
    // Selects an exact helicopter bomber and turns items off, which together lead to the boss
    // patterns. The curve runs straight from 0 to 10, so the difficulty passed in comes out
    // unchanged and picks the bossPatterns entries with that number. A second call replaces the
    // selected boss.
    HelicopterBomberBossBehaviour* SelectBomber(int difficultyAnswered) {
        auto* boss = Make("Bomber")->AddComponent<HelicopterBomberBossBehaviour>();
        boss->patternDifficulty = engine::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 10.0f);
        boss->difficulty = difficultyAnswered;
        bosses->selectedBoss = boss;
        Road().SetShouldInstantiateItems(false);
        return boss;
    }

    BossManager* bosses = nullptr;
    // Queued Int values are handed out in order, and pending tells how many are still unused.
    ScriptedRandom random;
};

// --- precedence --------------------------------------------------------------------------

TEST_F(ItemPatternSelectionTest, WhileABossOfAnotherClassRunsEveryFloorGetsTheBossRoad) {
    Road().SetShouldInstantiateItems(false);
    // With items off, a boss being shown is enough for the boss road, even while selectedBoss is
    // empty.
    bosses->showingBoss = true;
    EXPECT_EQ(Road().getItemPattern(false), PatternSystem::kBossRoadPattern) << "a boss being shown, none selected";
    bosses->selectedBoss = Make("Derived")->AddComponent<DerivedBomber>();
    EXPECT_EQ(Road().getItemPattern(false), PatternSystem::kBossRoadPattern) << "a derived class does not count";
    bosses->selectedBoss = Make("Plain")->AddComponent<BomberBossBehaviour>();
    EXPECT_EQ(Road().getItemPattern(false), PatternSystem::kBossRoadPattern) << "nor does the plain bomber it derives from";
    Road().SetShouldInstantiateItems(true);
    EXPECT_NE(Road().getItemPattern(false), PatternSystem::kBossRoadPattern) << "items on: the boss changes nothing";
}

TEST_F(ItemPatternSelectionTest, TheBomberDrawsItsBossPatternsByWeightAndFallsBackToTheLast) {
    // Each entry holds a difficulty, a pattern and a weight. For difficulty 1 only the weights 30
    // and 70 add up: a draw of 30 stops at pattern 3, while 31 passes it and stops at 100 with
    // pattern 5. Counting the skipped entry of difficulty 2 would have given pattern 4 instead.
    Road().bossPatterns = {{1, 3, 30.0f}, {2, 4, 50.0f}, {1, 5, 70.0f}, {0, 6, 100.0f}};
    SelectBomber(1);
    random.Int(30);
    EXPECT_EQ(Road().getItemPattern(false), 3) << "30 >= 30";
    random.Int(31);
    EXPECT_EQ(Road().getItemPattern(false), 5) << "30 + 70 >= 31";
    // No entry has difficulty 7, so the last one is taken although its own difficulty is 0.
    SelectBomber(7);
    random.Int(0);
    EXPECT_EQ(Road().getItemPattern(false), 6) << "no entry of that difficulty";
}

TEST_F(ItemPatternSelectionTest, OpeningFloorsAndCrossingFloorsGetNoItems) {
    // The call itself counts the floor, so the first answer is empty and the second one, with
    // nothing else changed, already holds items.
    Road().nItemPatterns = 0;
    EXPECT_EQ(Road().getItemPattern(false), -1) << "within nEmptyPatterns";
    EXPECT_NE(Road().getItemPattern(false), -1);

    // The building pattern 4 is listed as a crossing, which empties the floor even after the
    // opening floors are over.
    Road().patternCrossIndex = {4};
    Road().randomBuilding = 4;
    EXPECT_EQ(Road().getItemPattern(false), -1) << "beside a crossing";
}

TEST_F(ItemPatternSelectionTest, AForcedPatternIsLaidOnEveryFloorThatGetsItems) {
    // The settings outlive the test, so the destructor clears them however the test body is left;
    // otherwise later tests would be forced to the same pattern.
    struct Reset {
        ~Reset() { DevSettings::Reset(); }
    } reset;
    DevSettings::Set("Dev.ItemPattern", "7");
    // Tutorial and multi-step pattern are both set up to compete, and the forced pattern must win
    // over them.
    Run().tutorial = true;
    Road().tutorialPattern = {{0}, {1}};
    Road().mpInd = 0;
    Road().multiplePatterns = {{{2, 3}}};
    for (int floor = 0; floor < 5; ++floor) EXPECT_EQ(Road().getItemPattern(false), 7) << floor;
    EXPECT_EQ(random.pending(), 0u) << "nothing drawn";

    Road().nItemPatterns = 0;
    EXPECT_EQ(Road().getItemPattern(false), -1) << "the opening floors stay empty";
    Road().patternCrossIndex = {4};
    Road().randomBuilding = 4;
    EXPECT_EQ(Road().getItemPattern(false), -1) << "so do the crossing floors";

    // Off the crossing again, since a crossing floor is answered with -1 even while a pattern is
    // forced.
    Road().randomBuilding = -1;
    DevSettings::Set("Dev.ItemPattern", "14");
    EXPECT_THROW(Road().getItemPattern(false), std::invalid_argument) << "the road has patterns 0 to 13";
}

TEST_F(ItemPatternSelectionTest, ACountedSaveMeLeavesMoreFloorsEmpty) {
    // The count is set before the reset and the floor counter after it. One counted save gives two
    // empty floors, against one at the normal opening.
    Race().saveMeCount = 1;
    Road().ResetCountersSaveMe();
    Road().nItemPatterns = 0;
    EXPECT_EQ(Road().getItemPattern(false), -1);
    EXPECT_EQ(Road().getItemPattern(false), -1);
    EXPECT_NE(Road().getItemPattern(false), -1);
}

TEST_F(ItemPatternSelectionTest, TheTutorialSequenceRepeatsUntilItsStepIsDoneThenLaysTheNextFaster) {
    Run().tutorial = true;
    Road().tutorialPattern = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}};
    // The sequence is held at its first position until tutorialStep moves past 0.
    Road().tutorialRepeatPattern = {{0, 0}};
    Run().tutorialStep = 0;
    EXPECT_EQ(Road().getItemPattern(false), 0);
    EXPECT_EQ(Road().getItemPattern(false), 0) << "repeated while step 0 is not done";
    EXPECT_FALSE(Road().showItemPatternFaster);

    Run().tutorialStep = 1;
    EXPECT_EQ(Road().getItemPattern(false), 1);
    EXPECT_TRUE(Road().showItemPatternFaster);
    // The floor number is set together with the flag and tells where the pattern goes early.
    EXPECT_EQ(Road().showItemPatternFasterFloor, 1);
    // The flag is cleared by hand here and in the loop, so that a true answer belongs to the
    // latest call and is not left over from an earlier one.
    Road().showItemPatternFaster = false;

    std::vector<int> rest;
    std::vector<bool> faster;
    // Seven calls finish positions 2 to 8, and the eighth falls outside the sequence.
    for (int i = 0; i < 8; ++i) {
        rest.push_back(Road().getItemPattern(false));
        faster.push_back(Road().showItemPatternFaster);
        Road().showItemPatternFaster = false;
    }
    EXPECT_EQ(std::vector<int>(rest.begin(), rest.begin() + 7), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(std::vector<bool>(faster.begin(), faster.begin() + 6),
              (std::vector<bool>{false, false, false, false, true, true}))
        << "positions 6 and 7 go on the next floor at once";
    // Patterns 0 to 8 belong to the tutorial, so of the level 0 patterns only coin pattern 9 and
    // the ramp, 13, are left for the random choice.
    EXPECT_FALSE(Road().IsTutorialItemPattern(rest[7])) << "after the sequence the random choice takes over";
}

TEST_F(ItemPatternSelectionTest, AMultiStepPatternLaysItsStepsOnTheNextFloorsBeforeAnything) {
    Road().multiplePatterns = {{{2, 7, 8}}, {{9}}};
    // Only the first step is drawn. Picking pattern 2 starts the group, and 7 and 8 then follow on
    // the next calls without a pick of their own.
    random.Int(2);
    EXPECT_EQ(Road().getItemPattern(false), 2);
    EXPECT_TRUE(Road().IsMakingComplexPattern());
    EXPECT_EQ(Road().getItemPattern(false), 7);
    EXPECT_EQ(Road().getItemPattern(false), 8);
    EXPECT_FALSE(Road().DoingMultipleItemPattern());

    // The group {9} has no second step to lay, so the call after it answers -1, whereas the
    // three-step group ended with its last pattern.
    random.Int(9);
    EXPECT_EQ(Road().getItemPattern(false), 9);
    EXPECT_EQ(Road().getItemPattern(false), -1) << "a one-step pattern leaves the next floor empty";
}

TEST_F(ItemPatternSelectionTest, LaterStepsAndFirstStepsOnFirstFloorsAreNotPickedAtRandom) {
    Road().multiplePatterns = {{{2, 7}}};
    // Pattern 7 makes sense only after 2, so it is refused everywhere. Pattern 2 may start the
    // group, but not on a first floor.
    EXPECT_FALSE(Road().isAllowedPattern(7, false));
    EXPECT_TRUE(Road().isAllowedPattern(2, false));
    EXPECT_FALSE(Road().isAllowedPattern(2, true));
    // Raised to level 1 so that the corridor passes the difficulty check and only the first-floor
    // rule can refuse it.
    Road().difficulty = 1;
    EXPECT_TRUE(Road().isAllowedPattern(kCorridorPattern, false));
    EXPECT_FALSE(Road().isAllowedPattern(kCorridorPattern, true)) << "no tunnel piece on a first floor";
}

// --- tunnels -----------------------------------------------------------------------------

TEST_F(ItemPatternSelectionTest, ARandomTunnelLaysItsEntranceThenCorridorsThenItsExit) {
    AllowTunnels();
    // The corridor that was picked is not laid itself. It only decides that a tunnel begins, and
    // the entrance is then drawn from its own list.
    random.Int(kCorridorPattern);  // the random pick holds a tunnel piece
    random.Int(0);                 // the entrance list's only pattern
    EXPECT_EQ(Road().getItemPattern(false), kEntrancePattern);
    EXPECT_TRUE(Road().makeTunnel);
    // The stamp is the race time at the entrance, and the length of the tunnel is measured from
    // it.
    EXPECT_EQ(Road().tunnelTime, 20.0f);

    Run().raceTime = 20.5f;  // not past tunnelTimeMin
    EXPECT_EQ(Road().getItemPattern(false), kCorridorPattern);
    // Five seconds in, past the minimum, each floor rolls for the exit. A draw below 25 ends the
    // tunnel, so 25 misses and 24 hits.
    Run().raceTime = 25.0f;
    random.Int(25);  // the exit's 1 in 4 misses
    EXPECT_EQ(Road().getItemPattern(false), kCorridorPattern);
    random.Int(24);
    EXPECT_EQ(Road().getItemPattern(false), kExitPattern);
    EXPECT_FALSE(Road().makeTunnel);
    // The exit stamps the time from which the pause before the next random tunnel counts.
    EXPECT_EQ(Road().noTunnelTime, 25.0f);
}

TEST_F(ItemPatternSelectionTest, PastTunnelTimeMaxTheExitComesButNeverOnAFirstFloor) {
    AllowTunnels();
    Road().makeTunnel = true;
    // Entered at 0 with the race at 20 seconds, the tunnel is past its maximum, so no roll is
    // needed. The first-floor rule still delays the exit by one floor.
    Road().tunnelTime = 0.0f;
    EXPECT_EQ(Road().getItemPattern(true), kCorridorPattern);
    EXPECT_EQ(Road().getItemPattern(false), kExitPattern);
}

TEST_F(ItemPatternSelectionTest, ATunnelWhoseExitIsNotAvailableEndsWithACorridor) {
    AllowTunnels();
    auto& exitLevels = Road().tunnelTypesAvailableForEachDifficulty.at(TunnelType::ThreeLanesExit());
    // With every level switched off, the exit cannot be laid at any difficulty. The tunnel must
    // still close, or the road would stay underground.
    std::fill(exitLevels.begin(), exitLevels.end(), false);
    Road().makeTunnel = true;
    Road().tunnelTime = 0.0f;
    EXPECT_EQ(Road().getItemPattern(false), kCorridorPattern);
    EXPECT_FALSE(Road().makeTunnel);
}

TEST_F(ItemPatternSelectionTest, AFloorAfterARampGetsNoTunnelPieceAndTheTunnelGoesOnAfterwards) {
    AllowTunnels();
    Road().makeTunnel = true;
    // The tunnel has only just begun at 20 seconds, so the exit cannot come and the later answer
    // must be a corridor.
    Road().tunnelTime = 20.0f;
    Road().previousRamp = true;
    random.Int(kCorridorPattern).Int(3);  // a tunnel pick is refused, then a coin pattern
    EXPECT_EQ(Road().getItemPattern(false), 3);
    EXPECT_TRUE(Road().makeTunnel);
    // Pattern 3 holds no ramp, so it cleared previousRamp and the open tunnel takes over again.
    EXPECT_EQ(Road().getItemPattern(false), kCorridorPattern);
}

TEST_F(ItemPatternSelectionTest, ARampPatternMarksTheNextFloor) {
    random.Int(kRampPattern);
    EXPECT_EQ(Road().getItemPattern(false), kRampPattern);
    EXPECT_TRUE(Road().previousRamp);
    // A coin pattern follows, which takes the mark off again.
    random.Int(1);
    Road().getItemPattern(false);
    EXPECT_FALSE(Road().previousRamp);
}

// --- difficulty --------------------------------------------------------------------------

struct WindowCase {
    float raceTime;
    bool levelZeroAllowed;
};

// Runs on the same road, with level 0 open up to 40 seconds and again from 115. Both edges count
// as open.
class DifficultyWindowTest : public ItemPatternSelectionTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(DifficultyWindowTest, LevelZeroPatternsComeInTheOpeningWindowAndAgainFromItsReturn) {
    Run().raceTime = GetParam().raceTime;
    EXPECT_EQ(Road().patternHasAppropiateDifficulty(0), GetParam().levelZeroAllowed) << GetParam().raceTime;
}

INSTANTIATE_TEST_SUITE_P(Edges, DifficultyWindowTest,
                         testing::Values(WindowCase{0.0f, true}, WindowCase{40.0f, true}, WindowCase{40.5f, false},
                                         WindowCase{114.5f, false}, WindowCase{115.0f, true}));

TEST_F(ItemPatternSelectionTest, LevelsAboveZeroComeUpToTheCurrentLevel) {
    EXPECT_FALSE(Road().patternHasAppropiateDifficulty(kCorridorPattern));
    Road().difficulty = 1;
    EXPECT_TRUE(Road().patternHasAppropiateDifficulty(kCorridorPattern));
    // Removes the entry of the ramp, the last pattern. Its level was 0 and the race is at 20
    // seconds, so it would have been allowed with the entry in place.
    Road().itemPatternDifficulty.pop_back();
    EXPECT_FALSE(Road().patternHasAppropiateDifficulty(kRampPattern)) << "a pattern without an entry";
}

TEST_F(ItemPatternSelectionTest, TheDifficultyRisesOneLevelAtATime) {
    Road().difficultyTimeMin = {50, 60, 70};
    Road().difficultyTimeMax = {55, 65, 75};
    Road().difficultyIniDuration = 40;
    // The first window begins only at 50, so the rise at 40 must come from the end of the opening
    // window.
    Run().raceTime = 40.0f;
    Road().CheckDifficulty();
    EXPECT_EQ(Road().difficulty, 1) << "the opening window's end raises level 0 before its window";

    // At level 1 the second window, 60 to 65, applies. Inside it a rise needs a draw below 25.
    Run().raceTime = 62.0f;
    random.Int(25);
    Road().CheckDifficulty();
    EXPECT_EQ(Road().difficulty, 1) << "inside the window the 1 in 4 missed";
    random.Int(24);
    Road().CheckDifficulty();
    EXPECT_EQ(Road().difficulty, 2);
    // Past 75 the rise needs no draw. The first call reaches 3, and the second finds no further
    // window, since three windows give levels 0 to 3.
    Run().raceTime = 200.0f;
    Road().CheckDifficulty();
    Road().CheckDifficulty();
    EXPECT_EQ(Road().difficulty, 3) << "forced past the window, and no level beyond the last";
}

TEST_F(ItemPatternSelectionTest, When199PicksFailTheAnswerIs11EvenIfItFailsToo) {
    // A pattern without a level entry is refused, so an empty list makes every pick fail and
    // leaves only the fallback.
    Road().itemPatternDifficulty.clear();
    EXPECT_EQ(Road().getItemPattern(false), PatternSystem::kFallbackPattern);
    EXPECT_FALSE(Road().isAllowedPattern(PatternSystem::kFallbackPattern, false));
}

TEST_F(ItemPatternSelectionTest, TheEndOfTheTutorialMovesTheDifficultyWindowsForTheRestOfTheProcess) {
    Road().difficultyTimeMin = {50, 60};
    Road().difficultyTimeMax = {55, 65};
    Road().difficulty = 2;
    Road().difficultyIniDuration = 40;
    Road().difficultyIniReappear = 115;
    // The shift is the race time in whole seconds: 90.7 gives 90, so 50 becomes 140, 65 becomes
    // 155 and the return at 115 becomes 205.
    Run().raceTime = 90.7f;
    Road().TutorialDone();
    EXPECT_EQ(Road().difficulty, 0);
    EXPECT_EQ(Road().difficultyTimeMin, (std::vector<int>{140, 150}));
    EXPECT_EQ(Road().difficultyTimeMax, (std::vector<int>{145, 155}));
    EXPECT_EQ(Road().difficultyIniDuration, 130);
    EXPECT_EQ(Road().difficultyIniReappear, 205);
    Road().ResetCounters();
    EXPECT_EQ(Road().difficultyTimeMin, (std::vector<int>{140, 150})) << "no reset restores them";
    EXPECT_EQ(Road().difficultyIniDuration, 40) << "the opening window is drawn anew";
}

}  // namespace

namespace {

// --- tunnel timing and lists --------------------------------------------------------------

struct TunnelWindowCase {
    float raceTime;
    bool available;
};

// Repeats the window edges for tunnels. At exactly 40 and 115 seconds a level 0 item pattern is
// allowed but a level 0 tunnel is not.
class TunnelLevelZeroTest : public ItemPatternSelectionTest, public testing::WithParamInterface<TunnelWindowCase> {};

// Unlike a level-0 item pattern, a level-0 tunnel is out at both ends of the window's pause.
TEST_P(TunnelLevelZeroTest, ALevelZeroTunnelIsOutFromTheOpeningWindowsEndToItsReturnBothIncluded) {
    // The entries go by level: available at level 0, not at level 1. The race stays at level 0, so
    // the time alone decides.
    Road().tunnelTypesAvailableForEachDifficulty.at(TunnelType::ThreeLanesCorridor()) = {true, false};
    Run().raceTime = GetParam().raceTime;
    EXPECT_EQ(Road().existsTunnelAtCurrentDifficultyOfType(TunnelType::ThreeLanesCorridor()), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(Edges, TunnelLevelZeroTest,
                         testing::Values(TunnelWindowCase{39.5f, true}, TunnelWindowCase{40.0f, false},
                                         TunnelWindowCase{114.5f, false}, TunnelWindowCase{115.0f, false},
                                         TunnelWindowCase{115.5f, true}));

TEST_F(ItemPatternSelectionTest, ARandomTunnelComesOnlyMoreThanThirtySecondsAfterTheLast) {
    AllowTunnels();
    // Exactly 30 seconds is not enough, because the pause must be longer. With 30.5 the same
    // corridor pick opens a tunnel, and the second draw then chooses from the entrance list.
    Road().noTunnelTime = Run().raceTime - 30.0f;
    random.Int(kCorridorPattern).Int(3);  // a tunnel pick is refused, then a coin pattern
    EXPECT_EQ(Road().getItemPattern(false), 3);
    EXPECT_FALSE(Road().makeTunnel);

    Road().noTunnelTime = Run().raceTime - 30.5f;
    random.Int(kCorridorPattern).Int(0);
    EXPECT_EQ(Road().getItemPattern(false), kEntrancePattern);
    EXPECT_TRUE(Road().makeTunnel);
}

TEST_F(ItemPatternSelectionTest, ATunnelPieceIsDrawnFromItsListAndTheTwentiethDrawIsTaken) {
    Road().difficulty = 1;
    const TunnelType* entrance = TunnelType::ThreeLanesEntrance();
    // The draw is a position in the list. Coin patterns 5 and 7 stand beside the real entrance so
    // that each position gives a different answer.
    Road().tunnelPatternIndexesByTunnelType.at(entrance) = {kEntrancePattern, 5, 7};
    random.Int(2);
    EXPECT_EQ(Road().getRandomPatternIndexWithTunnelOfType(entrance, false), 7);
    random.Int(1);
    EXPECT_EQ(Road().getRandomPatternIndexWithTunnelOfType(entrance, false), 5);

    // On a first floor no tunnel piece is allowed: after twenty draws the last one stands.
    Road().tunnelPatternIndexesByTunnelType.at(entrance) = {kEntrancePattern, kCorridorPattern};
    // Nineteen draws give the entrance and the twentieth the corridor, all refused on a first
    // floor. The extra 0 queued behind them stays pending, which proves there is no twenty-first
    // draw.
    for (int draw = 0; draw < 19; ++draw) random.Int(0);
    random.Int(1).Int(0);
    EXPECT_EQ(Road().getRandomPatternIndexWithTunnelOfType(entrance, true), kCorridorPattern);
    EXPECT_EQ(random.pending(), 1u);
}

TEST_F(ItemPatternSelectionTest, TheNextTunnelsLanesAreDrawnUntilTheirCorridorIsAvailable) {
    Road().difficulty = 1;
    // A reference, so the changes below act on the road itself.
    auto& available = Road().tunnelTypesAvailableForEachDifficulty;
    available.at(TunnelType::ThreeLanesCorridor()) = {false, false};
    available.at(TunnelType::TwoLanesLeftCorridor()) = {false, false};
    available.at(TunnelType::TwoLanesRightCorridor()) = {false, true};
    // 0 is three lanes, 1 the two left lanes and 2 the two right lanes. The first two are refused
    // because their corridors are off, and the third is available at level 1.
    random.Int(0).Int(1).Int(2);
    Road().selectNextTunnelLaneType();
    EXPECT_EQ(Road().nextTunnelLaneType, TunnelType::LaneType::TwoLanesRight);
    EXPECT_EQ(random.pending(), 0u);

    // With no corridor available the hundredth draw stands.
    available.at(TunnelType::TwoLanesRightCorridor()) = {false, false};
    // Ninety-nine refusals followed by a different value show that the hundredth draw is kept
    // although its corridor is off too, and the empty queue shows that all hundred were used.
    for (int draw = 0; draw < 99; ++draw) random.Int(0);
    random.Int(1);
    Road().selectNextTunnelLaneType();
    EXPECT_EQ(Road().nextTunnelLaneType, TunnelType::LaneType::TwoLanesLeft);
    EXPECT_EQ(random.pending(), 0u);
}

// --- the theme clock ---------------------------------------------------------------------

TEST_F(ItemPatternSelectionTest, TheThemeClockStandsStillWhileThePlayerIsNotRunningOrUnderground) {
    // A theme's age is counted from the themeTime stamp. A gain of 1 means the stamp keeps pace
    // with the clock and the theme does not age, and a gain of 0 means it ages normally.
    struct Case {
        const char* name;
        bool paused, inTunnel, itemsOn, tutorial;
        float gain;  // seconds the stamp moves on over one second
    };
    const Case cases[] = {
        {"Running", false, false, true, false, 0.0f},   {"Paused", true, false, true, false, 1.0f},
        {"InATunnel", false, true, true, false, 1.0f},  {"ItemsOff", true, false, false, false, 0.0f},
        {"Tutorial", true, false, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Race().pause = c.paused;
        Road().makeTunnel = c.inTunnel;
        Road().SetShouldInstantiateItems(c.itemsOn);
        Run().SetTutorial(c.tutorial);
        // Read afresh for each case, as the stamp carries over what the earlier cases added.
        const float stamp = Road().themeTime;
        StepSeconds(1.0);
        // The stamp moves frame by frame, so it is compared with a small tolerance.
        EXPECT_NEAR(Road().themeTime - stamp, c.gain, 0.02f);
    }
}

}  // namespace
