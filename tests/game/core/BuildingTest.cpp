/*
 * Checks the block itself: the stops and cars of a crossing, the markers and distances it answers,
 * its lights and clips, and the refusal of broken data. The crossing tests share a run controller
 * whose crossBorders and crossStops the block reads; a stop is a pair of border indexes, first for
 * cars heading right, then for cars heading left. Enable places the block, Disable parks it and
 * Reset detaches it. The light tests step the clock because lights change at timed checks, and the
 * data tests build a prefab from JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/track/Building.h"
#include "game/track_contents/SettingMaterial.h"
#include "tests/support/DataRoot.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::ScriptedRandom;

// A crossing block among the run controller's crossing stops.
class BuildingTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        run = Make("GameController")->AddComponent<GameController>();
        run->SetEnabled(false);  // its answers only
        run->crossBorders = {-3.0f, -1.0f, 1.0f, 3.0f};  // whole numbers: a car's front can sit exactly on one
        engine::GameObject* block = Make("Crossing");
        // The car and both markers are made before the block's first Enable, so they are in place
        // when it wakes and gathers its cars.
        car = Make("CrossingCar", block->transform())->AddComponent<Item>();
        car->transform()->SetLocalPosition({-4.0f, 0.0f, -2.0f});
        min = Make("Min", block->transform());
        min->transform()->SetLocalPosition({-3.0f, 0.0f, -3.9f});
        max = Make("Max", block->transform());
        max->transform()->SetLocalPosition({-3.0f, 0.0f, -0.1f});
        block->SetActive(false);  // woken by its first Enable, as a pooled copy is, with its kind set
        crossing = block->AddComponent<Building>();
        crossing->typeBuilding = Building::TypeBuilding::Cross;
    }
    GameController* run = nullptr;
    Building* crossing = nullptr;
    Item* car = nullptr;
    engine::GameObject* min = nullptr;
    engine::GameObject* max = nullptr;
    ScriptedRandom random;
};

TEST_F(BuildingTest, EachNewStopDiffersFromThePreviousWhateverTheDraw) {
    // With three stops, two remain once the previous one is left out, and later draws of 0 and 1
    // can name either. The draws repeat 1 and then 0 on purpose: used as plain indexes into the
    // whole list, they would give the same stop twice running.
    run->crossStops = {{{0, 1}}, {{1, 2}}, {{2, 3}}};
    random.Int(1);
    crossing->ChooseStop();
    EXPECT_EQ(crossing->GetStop().stop, (std::array<int, 2>{1, 2}));
    for (std::uint32_t draw : {1u, 0u, 0u, 1u}) {
        const auto previous = crossing->GetStop().stop;
        random.Int(draw);
        crossing->ChooseStop();
        EXPECT_NE(crossing->GetStop().stop, previous);
    }
}

TEST_F(BuildingTest, WithASingleStopTheStopStays) {
    run->crossStops = {{{1, 2}}};
    // Leaving out the previous stop would leave nothing to choose from, so the second call has to
    // take the same one again.
    crossing->ChooseStop();
    crossing->ChooseStop();
    EXPECT_EQ(crossing->GetStop().stop, (std::array<int, 2>{1, 2}));
}

TEST_F(BuildingTest, ACrossingBlockSwitchesItsCarsWithItAndPutsThemBack) {
    run->crossStops = {{{1, 2}}};
    crossing->Enable();
    ASSERT_EQ(crossing->GetItems().size(), 1u);
    EXPECT_TRUE(crossing->buildingActive);
    EXPECT_TRUE(car->IsItemActive());
    // Moves the car off its place as if it had driven across, so that its return to x -4 in
    // Disable can be seen.
    car->transform()->SetLocalPosition({3.0f, 0.0f, -2.0f});
    crossing->Disable();
    EXPECT_FALSE(crossing->gameObject()->activeSelf());
    EXPECT_FALSE(car->IsItemActive());
    EXPECT_EQ(car->transform()->localPosition(), glm::vec3(-4.0f, 0.0f, -2.0f));
}

TEST_F(BuildingTest, ItsCarsAreTheItemsSwitchedOnWhenTheBlockIsMade) {
    run->crossStops = {{{1, 2}}};
    // LaneCar sits one level deeper and is still found. ParkedCar is switched off, and UnderParked
    // is on itself but below a switched-off parent, so neither is gathered. All of them are made
    // before the first Enable, when the list is built.
    engine::GameObject* lane = Make("Lane", crossing->transform());
    Item* laneCar = Make("LaneCar", lane->transform())->AddComponent<Item>();
    Item* parked = Make("ParkedCar", crossing->transform())->AddComponent<Item>();
    parked->gameObject()->SetActive(false);
    Item* underParked = Make("UnderParked", parked->transform())->AddComponent<Item>();
    crossing->Enable();
    EXPECT_EQ(crossing->GetItems(), (std::vector<Item*>{car, laneCar}));
    EXPECT_FALSE(underParked->IsItemActive());
}

TEST_F(BuildingTest, AResetBlockIsFreeAndDetached) {
    run->crossStops = {{{1, 2}}};
    engine::GameObject* floor = Make("Floor");
    // The block is attached and enabled first, so both results of Reset are real changes and not
    // the starting state.
    crossing->transform()->SetParent(floor->transform());
    crossing->Enable();
    crossing->Reset();
    EXPECT_FALSE(crossing->buildingActive);
    EXPECT_EQ(crossing->transform()->parent(), nullptr);
}

struct SideCase {
    const char* name;
    bool right;  // the car heading right, else left
    friend void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }
};

// Each test runs once per direction. Record and Recorded pick the matching pair of accessors,
// which holds the right and left records to the same rule.
class BuildingStoppingCarTest : public BuildingTest, public ::testing::WithParamInterface<SideCase> {
protected:
    void Record(Item* it) {
        if (GetParam().right)
            crossing->SetRightItemToStop(it);
        else
            crossing->SetLeftItemToStop(it);
    }
    Item* Recorded() const { return GetParam().right ? crossing->GetRightItemToStop() : crossing->GetLeftItemToStop(); }
};

TEST_P(BuildingStoppingCarTest, TheFirstStoppingCarRecordedStaysUntilTheNextStop) {
    run->crossStops = {{{1, 2}}};
    Item* later = Make("LaterCar")->AddComponent<Item>();
    Record(car);
    // A car is already recorded, so this second one is ignored. The block has not been enabled
    // here: recording a car and choosing a stop both work before it is placed.
    Record(later);
    EXPECT_EQ(Recorded(), car);
    // The list has a single stop, so the stop itself does not change, yet choosing it still clears
    // the record and lets the next car in.
    crossing->ChooseStop();
    EXPECT_EQ(Recorded(), nullptr);
    Record(later);
    EXPECT_EQ(Recorded(), later);
}

INSTANTIATE_TEST_SUITE_P(Building, BuildingStoppingCarTest,
                         ::testing::Values(SideCase{"Right", true}, SideCase{"Left", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingTest, ANewStopClearsTheStopFlags) {
    // No draw is queued, so either stop may come up, and the flags must be cleared whichever it
    // is.
    run->crossStops = {{{1, 2}}, {{0, 3}}};
    crossing->SetStopRightDone(true);
    crossing->SetStopLeftDone(true);
    crossing->ChooseStop();
    EXPECT_FALSE(crossing->GetStopRightDone());
    EXPECT_FALSE(crossing->GetStopLeftDone());
}

TEST_F(BuildingTest, EnablingACrossingBlockClearsItsCrash) {
    run->crossStops = {{{1, 2}}};
    // Set before Enable, like a crash left over from an earlier placing of the same block.
    crossing->SetCrashed(true);
    crossing->Enable();
    EXPECT_FALSE(crossing->GetCrashed());
}

// The farther marker is judged by its world z and not by its name. Turned by 180 degrees, "Min" at
// local z -3.9 lies at 3.9 and "Max" at -0.1 lies at 0.1, so GetCrossMax answers "Min". On a tie
// both answers are the one point the markers share.
struct MarkerCase {
    const char* name;
    float yaw;     // of the block
    float minZ;    // local z of "Min"
    float maxZ;    // local z of "Max"
    bool maxIsMax; // GetCrossMax answers the "Max" marker
    friend void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
};

class BuildingMarkerTest : public BuildingTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(BuildingMarkerTest, CrossMaxIsTheMarkerFartherAlongTheRoadAndMinOnATie) {
    const MarkerCase& c = GetParam();
    crossing->transform()->SetEulerAngles({0.0f, c.yaw, 0.0f});
    min->transform()->SetLocalPosition({-3.0f, 0.0f, c.minZ});
    max->transform()->SetLocalPosition({-3.0f, 0.0f, c.maxZ});
    run->crossStops = {{{1, 2}}};
    crossing->Enable();
    // The expected places are read from the markers themselves, so the rounding of the turn is the
    // same on both sides and they can be compared exactly.
    const glm::vec3 minAt = min->transform()->position(), maxAt = max->transform()->position();
    EXPECT_EQ(crossing->GetCrossMax(), c.maxIsMax ? maxAt : minAt);
    EXPECT_EQ(crossing->GetCrossMin(), c.maxIsMax || c.minZ == c.maxZ ? minAt : maxAt);
}

INSTANTIATE_TEST_SUITE_P(Building, BuildingMarkerTest,
                         ::testing::Values(MarkerCase{"AsPlaced", 0.0f, -3.9f, -0.1f, true},
                                           MarkerCase{"TurnedRound", 180.0f, -3.9f, -0.1f, false},
                                           MarkerCase{"Tie", 0.0f, -2.0f, -2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingTest, AStandardBlockHasNoCrossingMarkers) {
    Building* standard = Make("Standard")->AddComponent<Building>();
    // The block has a child named "Min" and stands away from the origin, so an answer of zero is
    // neither that child's place nor the block's own.
    Make("Min", standard->transform())->transform()->SetLocalPosition({1.0f, 0.0f, 4.0f});
    standard->transform()->SetPosition({3.0f, 0.0f, 50.0f});
    EXPECT_EQ(standard->GetCrossMax(), glm::vec3(0.0f));
    EXPECT_EQ(standard->GetCrossMin(), glm::vec3(0.0f));
}

// Heading right from x -4, the front is at -3 and the border at 1, so the distance is 4; heading
// left from 4, the front is at 3 and the border at -1, again 4. From -1200 the distance would be
// 1200 and is capped at 1000. The same 1000 answers for a car past its border or not heading
// straight across.
struct StopDistCase {
    const char* name;
    float yaw;  // of the car: 90 heads right, -90 left, 0 along the road
    float x;    // of the car, whose front is 1 ahead of it
    float dist;
    friend void PrintTo(const StopDistCase& c, std::ostream* os) { *os << c.name; }
};

class BuildingStopDistTest : public BuildingTest, public ::testing::WithParamInterface<StopDistCase> {};

TEST_P(BuildingStopDistTest, TheDistanceFromACarsFrontToItsStopBorderOr1000) {
    const StopDistCase& c = GetParam();
    run->crossStops = {{{2, 1}}};  // heading right stop at 1, heading left at -1
    // The box is 2 long, which puts the front 1 ahead of the car's position.
    car->gameObject()->AddComponent<engine::BoxCollider>()->size = {1.0f, 1.0f, 2.0f};
    crossing->Enable();
    StepFrames(1);  // the car found its box
    // The z of 30 is well away from the block at the origin; the expected distances depend on x
    // alone.
    car->transform()->SetPosition({c.x, 0.0f, 30.0f});
    car->transform()->SetEulerAngles({0.0f, c.yaw, 0.0f});
    EXPECT_NEAR(crossing->GetItemToStopDist(car), c.dist, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Building, BuildingStopDistTest,
    ::testing::Values(StopDistCase{"RightBefore", 90.0f, -4.0f, 4.0f}, StopDistCase{"RightJustBefore", 90.0f, -0.25f, 0.25f},
                      StopDistCase{"RightPast", 90.0f, 0.5f, 1000.0f},
                      StopDistCase{"RightFarAway", 90.0f, -1200.0f, 1000.0f}, StopDistCase{"LeftBefore", -90.0f, 4.0f, 4.0f},
                      StopDistCase{"LeftPast", -90.0f, -0.5f, 1000.0f},
                      StopDistCase{"AlongTheRoad", 0.0f, -4.0f, 1000.0f}, StopDistCase{"Slanted", 45.0f, -4.0f, 1000.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingTest, ACarWhoseFrontIsOnItsBorderIsNotBeforeIt) {
    run->crossStops = {{{2, 1}}};
    car->gameObject()->AddComponent<engine::BoxCollider>()->size = {1.0f, 1.0f, 2.0f};
    crossing->Enable();
    StepFrames(1);
    for (const float yaw : {90.0f, -90.0f}) {
        car->transform()->SetEulerAngles({0.0f, yaw, 0.0f});
        // The front is worked out from the car's own box, as its rear edge plus its length in the
        // heading. A literal could miss it by the rounding of the turn, and this test needs the
        // border exactly on it.
        const float front = yaw > 0 ? car->GetBoxMin().x + car->GetBoxSize().z : car->GetBoxMax().x - car->GetBoxSize().z;
        // A car heading right uses border 2 and one heading left border 1, so both get the front's
        // x. The gap is then 0, which already counts as past the border.
        run->crossBorders = {-3.0f, front, front, 3.0f};
        EXPECT_EQ(crossing->GetItemToStopDist(car), 1000.0f) << yaw;
    }
}

// Lights and clips of a standard block in a run with the world look.
class BuildingLookTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        race = Make("GameSingleton")->AddComponent<GameAttribute>();
        look = Make("SettingMaterial")->AddComponent<SettingMaterial>();
        engine::GameObject* go = Make("Block");
        for (const char* name : {"Window", "Lamp"}) lights.push_back(Make(name, go->transform()));
        go->SetActive(false);
        block = go->AddComponent<Building>();
        block->lights = lights;
    }
    // Both lights must agree. A half-lit block is neither on nor off, so it fails this check and
    // LightsOff alike.
    bool LightsOn() const { return lights[0]->activeSelf() && lights[1]->activeSelf(); }
    bool LightsOff() const { return !lights[0]->activeSelf() && !lights[1]->activeSelf(); }
    // Seconds until the lights are all on (or all off), at most `limit`.
    double SecondsUntil(bool on, double limit = 3.0) {
        // The result is 0 when the lights are already as wanted, and about `limit` when they do
        // not get there. The default of 3 lies well above the bounds of about a second in the
        // tests, so running out of time fails them.
        double waited = 0.0;
        while ((on ? !LightsOn() : !LightsOff()) && waited < limit) {
            StepFrames(1);
            waited += 1.0 / 60.0;
        }
        return waited;
    }
    void Night() { look->brightness = look->brightnessMin; }
    // Brightness one above the minimum counts as day, while the minimum itself is night.
    void Day() { look->brightness = look->brightnessMin + 1.0f; }
    void SetPause(bool paused) {
        // The event is raised even when the flag keeps its value, and the clip test relies on this
        // for its last check.
        race->pause = paused;
        race->OnPauseStateChanged.Raise();
    }

    GameAttribute* race = nullptr;
    SettingMaterial* look = nullptr;
    Building* block = nullptr;
    std::vector<engine::GameObject*> lights;
};

TEST_F(BuildingLookTest, ABlockPlacedAtNightLightsUpWithinASecondAndGoesDarkWithinASecondOfDay) {
    Night();
    // Half a second runs before the placing, so the block does not start together with the clock.
    StepSeconds(0.5);
    block->Enable();
    EXPECT_TRUE(LightsOff()) << "placed dark";
    EXPECT_LE(SecondsUntil(true), 1.0 + 1e-6);
    EXPECT_TRUE(LightsOn());
    // Checks come about a second apart, so two more fall within these 2.4 s and the next is a
    // little over half a second away.
    StepSeconds(2.4);  // the last check was a moment ago
    Day();
    const double untilOff = SecondsUntil(false);
    EXPECT_TRUE(LightsOff());
    EXPECT_LE(untilOff, 1.0 + 1e-6);
    // More than 0 means the lights did not react to Day itself but waited for the next check.
    EXPECT_GT(untilOff, 0.0);
}

TEST_F(BuildingLookTest, ChecksComeAtMostOnceASecond) {
    Night();
    block->Enable();
    ASSERT_LE(SecondsUntil(true), 1.0 + 1.0 / 60.0 + 1e-6);  // the first frame past a second
    Day();
    // The lights came on at a check, so one was made just now, and 0.9 s ends before the next is
    // due.
    StepSeconds(0.9);
    EXPECT_TRUE(LightsOn()) << "no check within a second of the last one";
}

TEST_F(BuildingLookTest, ByDayAndWhenParkedTheLightsStayOff) {
    Day();
    block->Enable();
    // Long enough for at least two checks, so the lights stay off because it is day and not
    // because nothing was checked.
    StepSeconds(2.5);
    EXPECT_TRUE(LightsOff());
    Night();
    StepSeconds(1.5);
    ASSERT_TRUE(LightsOn());
    // It is still night and no frame is stepped afterwards, so Disable itself puts the lights out
    // without waiting for a check.
    block->Disable();
    EXPECT_TRUE(LightsOff());
}

TEST_F(BuildingLookTest, ClipsPlayWhenPlacedAndHoldWhileTheRunIsPaused) {
    engine::GameObject* sign = Make("Sign", block->transform());
    auto* animation = sign->AddComponent<engine::Animation>();
    // With automatic play off, a clip that runs after Enable was started by the block.
    animation->playAutomatically = false;
    engine::AnimationClip spin;
    spin.name = "Spin";
    spin.length = 1.0f;
    spin.wrapMode = engine::WrapMode::Loop;
    spin.SetCurve("", "localEulerAngles.y", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 360.0f));
    animation->clips = {spin};
    animation->clip = "Spin";
    block->Enable();
    EXPECT_TRUE(animation->isPlaying());
    SetPause(true);
    // No frame passes between the event and this check, so the block stops the clip while the
    // event is being raised.
    EXPECT_FALSE(animation->isPlaying());
    SetPause(false);
    EXPECT_TRUE(animation->isPlaying());
    block->Disable();
    block->gameObject()->SetActive(true);  // seen again without a new placement
    // The clip is stopped by hand and the event raised with the run not paused. A block that still
    // listened would start the clip again, as it did on the resume above.
    animation->Stop();
    SetPause(false);
    EXPECT_FALSE(animation->isPlaying()) << "a parked block no longer hears the pause";
}

// The load checks of blocks and props.
struct BrokenBlock {
    const char* name;
    // This text goes straight after the component's type, so it begins with a comma.
    const char* building;  // the Building component's fields
    // The path the error must report: the component, then the field, with the prop's index in
    // brackets.
    const char* field;
    friend void PrintTo(const BrokenBlock& c, std::ostream* os) { *os << c.name; }
};

// Plain and parameterized tests share this fixture. A TEST_F on it must not call GetParam, which
// has a value only in a TEST_P.
class BuildingDataTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<BrokenBlock> {
protected:
    engine::GameObject* Build(const std::string& fields) {
        // The fields are spliced in before the component's closing brace. The block gets the
        // children "Prop" and "Min" but no "Max", which is what the crossing case depends on.
        data.Write("prefabs/Test.json", R"({"name": "Block", "components": [{"type": "Building")" + fields +
                                            R"(}], "children": [{"name": "Prop"}, {"name": "Min"}]})");
        return engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
    }
    testing_support::DataRoot data;
};

TEST_F(BuildingDataTest, ABlockWithGoodPropsLoads) {
    // Covers accepted edges: a hideProbability of exactly 100, two entries for the same object,
    // and a scale step of 0 while scaleEffect is off.
    EXPECT_NO_THROW(Build(R"(, "atrezo": [{"obj": "./Prop", "hideProbability": 100, "movingOdsRangeMax": 3,
                                           "scaleEffect": {"enable": true, "min": [1, 1, 1], "max": [2, 2, 2], "inc": 0.01}},
                                          {"obj": "./Prop", "scaleEffect": {"enable": false, "inc": 0}}])"));
}

TEST_P(BuildingDataTest, ABrokenBlockIsRefusedNamingTheField) {
    try {
        Build(GetParam().building);
        // FAIL records the failure and returns without throwing, so the catch below cannot swallow
        // it. An exception of another type is not caught here and fails the test as well.
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "prefabs/Test.json");
        EXPECT_EQ(e.objectPath, "Block");
        EXPECT_EQ(e.field, GetParam().field);
    }
}

// Each case breaks one rule. NoObject has a good first prop, so the error must name index 1 and
// not 0. The values 100.5 and -1 lie just outside the range from 0 to 100, and a scale step of 0
// is refused once the effect is on. The missing "Max" is reported on typeBuilding, the field that
// makes the marker necessary.
INSTANTIATE_TEST_SUITE_P(
    Building, BuildingDataTest,
    ::testing::Values(
        BrokenBlock{"NoObject", R"(, "atrezo": [{"obj": "./Prop"}, {"hideProbability": 10}])", "Building.atrezo[1].obj"},
        BrokenBlock{"HideAbove100", R"(, "atrezo": [{"obj": "./Prop", "hideProbability": 100.5}])",
                    "Building.atrezo[0].hideProbability"},
        BrokenBlock{"HideBelow0", R"(, "atrezo": [{"obj": "./Prop", "hideProbability": -1}])",
                    "Building.atrezo[0].hideProbability"},
        BrokenBlock{"OddsZero", R"(, "atrezo": [{"obj": "./Prop", "movingOdsRangeMax": 0}])",
                    "Building.atrezo[0].movingOdsRangeMax"},
        BrokenBlock{"ScaleStepZero", R"(, "atrezo": [{"obj": "./Prop", "scaleEffect": {"enable": true, "inc": 0}}])",
                    "Building.atrezo[0].scaleEffect.inc"},
        BrokenBlock{"CrossingWithoutMax", R"(, "typeBuilding": 1)", "Building.typeBuilding"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
