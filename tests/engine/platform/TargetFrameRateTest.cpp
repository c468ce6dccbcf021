/*
 * Checks the frame rate the application keeps when asked for one, and that headless frames ignore
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Application;

class TargetFrameRateTest : public testing_support::WorldFixture {
protected:
    void TearDown() override {
        Application::ResetForTests();
        WorldFixture::TearDown();
    }
};

TEST_F(TargetFrameRateTest, ZeroOrLessAsksForSixty) {
    EXPECT_EQ(Application::targetFrameRate(), 60);
    struct Case {
        int asked;
        int kept;
    };
    // Zero follows 20, so a rejected value must yield 60 and not the rate kept before.
    for (const Case c : {Case{20, 20}, Case{0, 60}, Case{-1, 60}, Case{120, 120}, Case{-30, 60}}) {
        Application::SetTargetFrameRate(c.asked);
        EXPECT_EQ(Application::targetFrameRate(), c.kept) << "asked " << c.asked;
    }
}

TEST_F(TargetFrameRateTest, HeadlessFramesKeepTheirSixtiethWhateverIsAsked) {
    Application::SetTargetFrameRate(20);
    StepFrames(3);
    EXPECT_DOUBLE_EQ(engine::Time::deltaTime(), 1.0f / 60.0f);
    // At 20 frames a second the time would be 0.15 s, not 0.05 s. The tolerance is tighter than
    // the error of about 2.6e-9 that adding up three float steps would bring.
    EXPECT_NEAR(engine::Time::timeAsDouble(), 3.0 / 60.0, 1e-9);
}

}  // namespace
