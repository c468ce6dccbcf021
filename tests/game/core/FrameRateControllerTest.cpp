/*
 * Checks the frame-rate meter by feeding the fixture's world frames of chosen lengths and reading
 * the rate back. No real clock is involved, so the expected rates follow from plain arithmetic.
 * The rate is renewed a window at a time, so tests run one frame past a window's end before they
 * read it. The last test leaves the meter's arithmetic aside and loads small scene files with an
 * unusable window length.
 */
#include "game/core/FrameRateController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/InertScene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

namespace {

class FrameRateControllerTest : public testing_support::WorldFixture {
protected:
    // Clears the resource root, which the load test points at its own temporary folder, so the
    // next test does not inherit it.
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Resources::SetRoot({});
    }
    void FramesOf(double seconds, int count) {
        for (int i = 0; i < count; ++i) world().Frame(seconds);
    }
};

TEST_F(FrameRateControllerTest, ASteadyTwentyFramesASecondReadsTwentyOnceTheFirstWindowEnds) {
    auto* meter = Make("Utilities")->AddComponent<FrameRateController>();
    EXPECT_EQ(FrameRateController::Instance(), meter);
    FramesOf(0.05, 9);
    EXPECT_EQ(meter->CurrentFrameRate(), 0.0f) << "a rate before the first window of 0.5 s ended";
    FramesOf(0.05, 4);  // past the frame that finds the window full
    EXPECT_NEAR(meter->CurrentFrameRate(), 20.0f, 0.01f);

    // Windows keep renewing it: a change of pace shows within two windows.
    FramesOf(0.025, 45);
    EXPECT_NEAR(meter->CurrentFrameRate(), 40.0f, 0.01f);
}

TEST_F(FrameRateControllerTest, TheRateIsTheWindowsFramesOverTheTimeItCounted) {
    auto* meter = Make("Utilities")->AddComponent<FrameRateController>();
    // 0.3 s frames overshoot the 0.5 s window: two frames count 0.6 s.
    FramesOf(0.3, 3);
    EXPECT_NEAR(meter->CurrentFrameRate(), 2.0f / 0.6f, 1e-4f);
}

TEST_F(FrameRateControllerTest, TheMeterGoesWithItsObject) {
    auto* meter = Make("Utilities")->AddComponent<FrameRateController>();
    engine::Object::Destroy(meter->gameObject());
    StepFrames(1);
    EXPECT_EQ(FrameRateController::Instance(), nullptr);
}

TEST_F(FrameRateControllerTest, AWindowWithoutLengthIsRefusedAtLoadNamingFileObjectAndField) {
    testing_support::TempDir data;
    std::filesystem::create_directories(data.path() / "scenes");
    engine::Resources::SetRoot(data.path());
    for (const char* refresh : {"0", "-0.5"}) {
        SCOPED_TRACE(refresh);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before BuildScene reads it.
        std::ofstream(data.path() / "scenes" / "Meter.json")
            << R"({"objects": [{"name": "Utilities", "components": [{"type": "FrameRateController", "m_refreshTime": )"
            << refresh << "}]}]}";
        engine::InertScene scratch("Meter");
        try {
            engine::SceneLoader::BuildScene(scratch.scene(), "scenes/Meter.json");
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, "scenes/Meter.json");
            EXPECT_EQ(e.objectPath, "Utilities");
            EXPECT_EQ(e.field, "FrameRateController.m_refreshTime");
        }
    }
}

}  // namespace
