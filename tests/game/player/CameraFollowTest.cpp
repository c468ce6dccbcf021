#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "game/player/CameraFollow.h"
#include "tests/support/WorldFixture.h"

namespace {

struct PitchCase {
    float degrees;
    bool accepted;
};

class CameraPitchTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(CameraPitchTest, APitchThatNeverLooksForwardIsRefusedAtLoad) {
    CameraFollow* camera = Make("Camera")->AddComponent<CameraFollow>();
    engine::LoadContext ctx;
    ctx.file = "scenes/GamePlay.json";
    const engine::FieldInfo* angle = CameraFollow::StaticType().FindField("angle");
    ASSERT_NE(angle, nullptr);

    if (GetParam().accepted) {
        EXPECT_NO_THROW(angle->read(*camera, nlohmann::json(GetParam().degrees), ctx));
        EXPECT_EQ(camera->angle, GetParam().degrees);
    } else {
        EXPECT_THROW(angle->read(*camera, nlohmann::json(GetParam().degrees), ctx), engine::DataError);
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, CameraPitchTest,
                         ::testing::Values(PitchCase{15.0f, true}, PitchCase{-30.0f, true}, PitchCase{31.0f, true},
                                           PitchCase{33.0f, false}, PitchCase{90.0f, false}, PitchCase{180.0f, false}));

}  // namespace
