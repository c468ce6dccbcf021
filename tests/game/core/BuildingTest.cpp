#include <gtest/gtest.h>

#include "game/core/track/Building.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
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
        engine::GameObject* block = Make("Crossing");
        car = Make("CrossingCar", block->transform())->AddComponent<Item>();
        car->transform()->SetLocalPosition({-4.0f, 0.0f, -2.0f});
        crossing = block->AddComponent<Building>();
        crossing->typeBuilding = Building::TypeBuilding::Cross;
    }
    GameController* run = nullptr;
    Building* crossing = nullptr;
    Item* car = nullptr;
    ScriptedRandom random;
};

TEST_F(BuildingTest, EachNewStopDiffersFromThePreviousWhateverTheDraw) {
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
    crossing->ChooseStop();
    crossing->ChooseStop();
    EXPECT_EQ(crossing->GetStop().stop, (std::array<int, 2>{1, 2}));
}

TEST_F(BuildingTest, ACrossingBlockSwitchesItsCarsWithItAndPutsThemBack) {
    run->crossStops = {{{1, 2}}};
    ASSERT_EQ(crossing->GetItems().size(), 1u);
    crossing->Enable();
    EXPECT_TRUE(crossing->buildingActive);
    EXPECT_TRUE(car->IsItemActive());
    car->transform()->SetLocalPosition({3.0f, 0.0f, -2.0f});
    crossing->Disable();
    EXPECT_FALSE(crossing->gameObject()->activeSelf());
    EXPECT_FALSE(car->IsItemActive());
    EXPECT_EQ(car->transform()->localPosition(), glm::vec3(-4.0f, 0.0f, -2.0f));
}

}  // namespace
