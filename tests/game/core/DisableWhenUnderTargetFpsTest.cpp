/*
 * Checks that DisableWhenUnderTargetFps, on being enabled, switches its listed objects on or off
 * by the rate that FrameRateController has measured. Each case sets up a meter or none, enables
 * the switch and looks at two objects, then destroys everything so the next case starts without a
 * meter.
 */
#include "game/core/DisableWhenUnderTargetFps.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/core/FrameRateController.h"
#include "tests/support/WorldFixture.h"

namespace {

class DisableWhenUnderTargetFpsTest : public testing_support::WorldFixture {};

// The listed objects after the switch is enabled with the meter at a given state.
TEST_F(DisableWhenUnderTargetFpsTest, ListedObjectsFollowTheMetersRateWhenEnabled) {
    struct Case {
        const char* what;
        std::optional<double> frameSeconds;  // none: no meter in the scene
        bool active;
    };
    const Case cases[] = {
        {"rate 0: the first window has not ended", 0.0, false},
        {"20 fps, under the target of 35", 0.05, false},
        {"60 fps", 1.0 / 60.0, true},
        {"no meter", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* meterObject = nullptr;
        if (c.frameSeconds) {
            meterObject = Make("Utilities");
            meterObject->AddComponent<FrameRateController>();
            // Forty frames last 2 seconds at 0.05 and about 0.67 at 1/60, which the cases count on
            // to end the meter's first window. With 0.0 no frame runs and the rate stays 0.
            if (*c.frameSeconds > 0)
                for (int i = 0; i < 40; ++i) world().Frame(*c.frameSeconds);
        }
        engine::GameObject* shadows = Make("Shadows");
        engine::GameObject* rain = Make("Rain");
        // Rain starts off and Shadows on, so the cases show that objects are switched in both
        // directions.
        rain->SetActive(false);
        engine::GameObject* holder = Make("Switch");
        // The holder is inactive while the list is filled, because the objects are switched at the
        // moment it is enabled.
        holder->SetActive(false);
        auto* sw = holder->AddComponent<DisableWhenUnderTargetFps>();
        sw->objects = {engine::Handle<engine::GameObject>(shadows), engine::Handle<engine::GameObject>(rain)};

        holder->SetActive(true);
        EXPECT_EQ(shadows->activeSelf(), c.active);
        EXPECT_EQ(rain->activeSelf(), c.active);

        for (engine::GameObject* o : {meterObject, shadows, rain, holder})
            if (o) world().DestroyImmediate(o);
        // A meter left over would decide the result of the next case, so the test stops here if
        // there is one.
        ASSERT_EQ(FrameRateController::Instance(), nullptr);
    }
}

TEST_F(DisableWhenUnderTargetFpsTest, AListedObjectThatIsGoneIsSkipped) {
    engine::GameObject* gone = Make("Gone");
    engine::GameObject* kept = Make("Kept");
    kept->SetActive(false);
    engine::GameObject* holder = Make("Switch");
    holder->SetActive(false);
    auto* sw = holder->AddComponent<DisableWhenUnderTargetFps>();
    // The lost object stands first, so the switch has to step over it and go on to the next. There
    // is no meter, so the kept object is turned on.
    sw->objects = {engine::Handle<engine::GameObject>(gone), engine::Handle<engine::GameObject>(kept)};
    world().DestroyImmediate(gone);
    holder->SetActive(true);
    EXPECT_TRUE(kept->activeSelf());
}

}  // namespace
