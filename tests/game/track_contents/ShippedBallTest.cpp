#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "game/player/Controller.h"
#include "game/track_contents/SoccerBall.h"
#include "tests/support/CarFixture.h"

namespace {

// The shipped white house beside the road, 40 ahead of a car driving at race speed: its yard
// ball is kicked as the car nears and rolls onto the road, whichever side the block stands.
class ShippedBallTest : public testing_support::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    }
};

TEST_F(ShippedBallTest, TheYardBallIsKickedOntoTheRoadFromEitherSide) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "left side" : "right side");
        const float z = car->transform()->position().z + 40.0f;
        engine::GameObject* house =
            engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/track/buildings/HouseWhite.json");
        house->transform()->SetPosition({left ? -3.6f : 3.6f, 0.0f, z});
        if (left) house->transform()->SetRotation(glm::quat(glm::vec3(0.0f, glm::radians(180.0f), 0.0f)));
        auto* ball = house->GetComponentInChildren<SoccerBall>();
        ASSERT_NE(ball, nullptr);
        StepFrames(1);
        const float startX = ball->transform()->position().x;
        EXPECT_FALSE(ball->throwed);
        bool thrown = false;
        bool rolledOnTheRoad = false;  // between the kerbs, resting on the surface
        for (int frame = 0; frame < 900 && !rolledOnTheRoad; ++frame) {
            StepFrames(1);
            thrown = thrown || ball->throwed;
            const glm::vec3 at = ball->transform()->position();
            rolledOnTheRoad = thrown && std::abs(at.x) < std::abs(startX) - 2.0f && at.y > 0.15f && at.y < 0.3f;
        }
        EXPECT_TRUE(thrown);
        EXPECT_TRUE(rolledOnTheRoad) << "at " << ball->transform()->position().x << ", "
                                     << ball->transform()->position().y;
        house->SetActive(false);
    }
}

}  // namespace
