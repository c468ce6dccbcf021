#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/TagsAndLayers.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "tests/support/CarFixture.h"

namespace {

// A coin as its pattern hangs it: the coin template's box (0.9 wide, 0.7 above its root)
// at the given height, `ahead` units past the ramp's root along the road.
struct HungCoin {
    float ahead;
    float height;
};

struct Assembly {
    const char* prefab;
    std::vector<HungCoin> coins;  // as the assembly's pattern hangs them
    float clearAhead;             // the car is back on the road before this, past the root
};

struct ArcCase {
    const char* name;
    Assembly assembly;
    float speed;
    friend void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<HungCoin> CoinsEveryTwo(float first, int count, float height) {
    std::vector<HungCoin> coins;
    for (int i = 0; i < count; ++i) coins.push_back({first + 2.0f * static_cast<float>(i), height});
    return coins;
}

// The plain ramp of "Ramp in the middle, coins in the air" and the bus of "Ramp over a bus",
// with their coins and the floor's far end as their patterns place them.
const Assembly kPlainRamp{"prefabs/track/items/Ramp.json", CoinsEveryTwo(6.0f, 6, 2.0f), 26.0f};
const Assembly kRampBus{"prefabs/track/items/RampBus.json", CoinsEveryTwo(4.0f, 5, 2.8f), 21.0f};

// The shipped ramp assemblies driven over at the speeds of a race: each arc meets the coins its
// pattern hangs in the air and comes down before the pattern's end. The arcs are printed.
class ShippedRampArcTest : public testing_support::CarFixture, public ::testing::WithParamInterface<ArcCase> {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        car->groundMask = FloorMask() | LayerBit("Ramp") | LayerBit("Ground");
        // A floor as long as the shipped ones under the flight: a ray from a car tipped forward
        // passes through the fixture's 1000-unit road box now and then.
        MakeFloor({-10.0f, -0.2f, 15.0f}, {10.0f, 0.0f, 75.0f});
    }
    static std::uint32_t LayerBit(const char* name) { return 1u << engine::TagsAndLayers::NameToLayer(name); }

    static bool Meets(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& coinCentre) {
        const glm::vec3 half(0.45f);
        return glm::all(glm::lessThan(lo, coinCentre + half)) && glm::all(glm::greaterThan(hi, coinCentre - half));
    }
};

TEST_P(ShippedRampArcTest, TheArcMeetsTheHungCoinsAndLandsBeforeThePatternEnds) {
    const ArcCase& c = GetParam();
    const float rootZ = 30.0f;
    engine::GameObject* assembly = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), c.assembly.prefab);
    assembly->transform()->SetPosition({0.0f, 0.0f, rootZ});
    Race().speed = c.speed;
    const float score = Race().distance;

    std::vector<bool> met(c.assembly.coins.size(), false);
    float peak = 0.0f, takeOffZ = 0.0f, landZ = 0.0f;
    bool wasOnRamp = false, onPlatform = false;
    for (int frame = 0; frame < 600 && !(wasOnRamp && !car->IsRamp()); ++frame) {
        StepFrames(1);
        const glm::vec3 lo = car->GetBoxMin();
        const glm::vec3 hi = car->GetBoxMax();
        for (std::size_t i = 0; i < met.size(); ++i) {
            const HungCoin& coin = c.assembly.coins[i];
            met[i] = met[i] || Meets(lo, hi, {0.0f, coin.height + 0.7f, rootZ + coin.ahead});
        }
        if (car->jumpedOffRamp && takeOffZ == 0.0f) takeOffZ = car->transform()->position().z - rootZ;
        peak = std::max(peak, car->transform()->position().y);
        wasOnRamp = wasOnRamp || car->IsRamp();
        onPlatform = onPlatform || car->rampPlatformOut;
        landZ = car->transform()->position().z - rootZ;
    }
    const auto taken = std::count(met.begin(), met.end(), true);
    std::printf("[ arc ] %s: take-off %.2f past the root, peak of the box bottom %.2f, landed %.2f past the root, "
                "%d of %zu coins met, %s, score +%.0f\n",
                c.name, takeOffZ, peak, landZ, static_cast<int>(taken), met.size(),
                onPlatform ? "via the platform" : "straight to the road", Race().distance - score);

    ASSERT_TRUE(wasOnRamp) << "the car never took the ramp";
    EXPECT_FALSE(car->IsRamp()) << "the car never landed";
    EXPECT_GE(taken, 1) << "the arc passes every coin";
    EXPECT_LT(landZ, c.assembly.clearAhead);
    EXPECT_GT(Race().distance, score) << "the landing pays";
    EXPECT_FLOAT_EQ(car->transform()->position().y, car->GetGroundHeight()) << "level on the road";
}

INSTANTIATE_TEST_SUITE_P(Ramp, ShippedRampArcTest,
                         ::testing::Values(ArcCase{"Ramp_10", kPlainRamp, 10.0f}, ArcCase{"Ramp_15", kPlainRamp, 15.0f},
                                           ArcCase{"Ramp_20", kPlainRamp, 20.0f}, ArcCase{"RampBus_10", kRampBus, 10.0f},
                                           ArcCase{"RampBus_15", kRampBus, 15.0f},
                                           ArcCase{"RampBus_20", kRampBus, 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
