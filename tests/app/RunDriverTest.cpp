/*
 * Runs the app with a driver that counts its callbacks, to pin down the contract between the
 * runner and a RunDriver. The input source returned by the driver adds to a poll count kept in the
 * driver, and AfterFrame records that count, so the order of polling and frame end can be checked
 * once the run is over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppRunner.h"
#include "app/RunDriver.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/platform/Application.h"
#include "tests/support/TempDir.h"

namespace {

// Counts what the run asks of it and ends the run after `framesWanted` frames.
class CountingDriver final : public app::RunDriver {
public:
    explicit CountingDriver(int framesWanted) : framesWanted_(framesWanted) {}

    std::unique_ptr<engine::InputSource> WrapInput(std::unique_ptr<engine::InputSource> input) override {
        ++wraps;
        wrappedNothing = input == nullptr;
        // The source keeps a plain pointer to this driver, so the driver must outlive the run that
        // owns the source.
        return std::make_unique<Counted>(*this);
    }
    void AfterFrame() override {
        ++frames;
        // Entry n equals n only if exactly one poll came before each frame's end; a poll made
        // after AfterFrame would start the list at 0.
        pollsSeenAfterFrame.push_back(polls);
    }
    bool Done() const override { return frames >= framesWanted_; }

    int wraps = 0;
    bool wrappedNothing = false;
    int frames = 0;
    int polls = 0;
    std::vector<int> pollsSeenAfterFrame;

private:
    struct Counted final : engine::InputSource {
        explicit Counted(CountingDriver& d) : driver(&d) {}
        // Adds no events, so the scene runs without input.
        void Poll(double, std::vector<engine::InputEvent>&) override { ++driver->polls; }
        CountingDriver* driver;
    };
    int framesWanted_;
};

TEST(RunDriverTest, TheDriverWrapsTheInputOnceSeesEveryFrameAfterItsPollAndEndsTheRun) {
    const testing_support::TempDir dir;
    app::AppOptions options;
    options.headless = true;
    options.dataRoot = BRACKENVOLT_DATA_DIR;
    options.dataDir = (dir.path() / "player").string();
    options.scene = "UIDemo";
    options.frames = 100;  // the driver ends it sooner
    CountingDriver driver(7);
    EXPECT_EQ(app::AppRunner(options, &driver).Run(), 0);
    engine::Application::ResetForTests();
    EXPECT_EQ(driver.wraps, 1);
    EXPECT_TRUE(driver.wrappedNothing) << "headless without a script there is no source to wrap";
    EXPECT_EQ(driver.frames, 7);
    EXPECT_EQ(driver.pollsSeenAfterFrame, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
