/*
 * Steps small test worlds frame by frame and reads the brightness of the blue and red flares on
 * two kinds of siren. One test pins the player's car to a fixed pulse pattern, and the other
 * scripts the random start delays of two police light bars. A shared helper builds a bar with its
 * two flares and points the fixture at the newest one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LensFlare.h"
#include "game/player/PlayerPoliceSiren.h"
#include "game/track_contents/PoliceSiren.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/WorldFixture.h"

namespace {

class SirenTest : public testing_support::WorldFixture {
protected:
    // Each call overwrites blue and red, so a test with two bars has to save the first bar's flare
    // before making the second. Both light fields are filled before the batch ends.
    template <class Siren>
    Siren* MakeSiren() {
        engine::GameObject* bar = Make("LightBar");
        blue = Make("Blue", bar->transform())->AddComponent<engine::LensFlare>();
        red = Make("Red", bar->transform())->AddComponent<engine::LensFlare>();
        world().BeginBatch();
        Siren* siren = bar->AddComponent<Siren>();
        siren->blueLight = blue->gameObject();
        siren->redLight = red->gameObject();
        world().EndBatch();
        return siren;
    }
    engine::LensFlare* blue = nullptr;
    engine::LensFlare* red = nullptr;
};

TEST_F(SirenTest, TheCarSirenPulsesInAnEightFrameCycleBlueThenRed) {
    MakeSiren<PlayerPoliceSiren>();
    std::vector<float> blues, reds;
    for (int frame = 0; frame < 16; ++frame) {
        StepFrames(1);
        blues.push_back(blue->brightness);
        reds.push_back(red->brightness);
    }
    EXPECT_EQ(blues, (std::vector<float>{1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(reds, (std::vector<float>{0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_FLOAT_EQ(blue->fadeSpeed, 10.0f);
}

TEST_F(SirenTest, PoliceLightBarsWaitTheirOwnRandomDelayAndKeepTheirFlaresUntilThen) {
    testing_support::ScriptedRandom random;
    // The answers go out in the order the bars are made: 0 to early, which is lit within two
    // frames, and 1 to late, which is still waiting then.
    random.Value(0.0f).Value(1.0f);
    PoliceSiren* early = MakeSiren<PoliceSiren>();
    engine::LensFlare* earlyBlue = blue;
    PoliceSiren* late = MakeSiren<PoliceSiren>();
    blue->brightness = 0.7f;
    StepFrames(2);
    EXPECT_TRUE(early->shouldTurnOnLights);
    EXPECT_GT(earlyBlue->brightness, 0.0f);
    EXPECT_FALSE(late->shouldTurnOnLights);
    EXPECT_FLOAT_EQ(blue->brightness, 0.7f) << "until the delay is over the flare keeps what it had";
    StepSeconds(0.62);
    EXPECT_TRUE(late->shouldTurnOnLights);
}

}  // namespace
