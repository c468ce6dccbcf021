/*
 * Runs the app headless inside the test process against a temporary data root, using a scene
 * written to fail, and checks the exit code and what reached the log. A listener added before each
 * test collects messages of the exception type into a list. Each test writes its scene, runs it
 * once and then compares the one recorded text and stage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppRunner.h"
#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TempDir.h"

// A component whose every Update fails, for a scene that loads and then breaks mid-frame.
class AppRunnerThrowsInUpdate : public engine::Behaviour {
    BV_COMPONENT(AppRunnerThrowsInUpdate)
public:
    void Update() override { throw std::runtime_error("wheel came off"); }
};
BV_REFLECT(AppRunnerThrowsInUpdate, engine::Behaviour)

namespace {

namespace fs = std::filesystem;

struct Heard {
    std::string text;
    std::string stackTrace;
};

// A run in this process that an exception ends: the log-message event hears it as an exception,
// naming where it ended, before the run returns.
class AppRunnerExceptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root() / "scenes");
        for (const char* file : {"settings/tags_layers.json", "sounds/game_clips.json"}) {
            // copy_file does not create missing folders, so the parent has to exist first.
            fs::create_directories((root() / file).parent_path());
            fs::copy_file(fs::path(BRACKENVOLT_DATA_DIR) / file, root() / file);
        }
        // The lambda captures the fixture, so the token must be kept and the listener removed in
        // TearDown before the fixture is destroyed. Other log types are dropped, which lets the
        // tests expect a size of exactly one.
        token = engine::Log::messageLogged().Add([this](const std::string& text, const std::string& trace, engine::LogType type) {
            if (type == engine::LogType::Exception) exceptions.push_back({text, trace});
        });
    }
    void TearDown() override {
        engine::Log::messageLogged().Remove(token);
        engine::Application::ResetForTests();
    }

    fs::path root() const { return dir.path() / "root"; }
    int Run(const std::string& scene) {
        app::AppOptions options;
        options.headless = true;
        options.dataRoot = root().string();
        options.dataDir = (dir.path() / "player").string();
        options.scene = scene;
        // Bounds the run, so an exception that failed to end it could not leave the test looping.
        options.frames = 5;
        return app::AppRunner(options).Run();
    }

    testing_support::TempDir dir;
    engine::EventToken token = 0;
    std::vector<Heard> exceptions;
};

TEST_F(AppRunnerExceptionTest, ABrokenFirstSceneIsAnExceptionOfTheFirstSceneLoad) {
    // The text stops inside the objects array, so parsing fails before a frame can run. The
    // temporary stream closes at the end of this statement, so the file is complete when Run reads
    // it.
    std::ofstream(root() / "scenes" / "Broken.json") << R"({"objects": [)";
    EXPECT_EQ(Run("Broken"), 1);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].text.find("scenes/Broken.json"), std::string::npos) << exceptions[0].text;
    EXPECT_EQ(exceptions[0].stackTrace, "loading the first scene");
}

TEST_F(AppRunnerExceptionTest, AnExceptionEscapingAFrameNamesTheFramesStage) {
    // This scene is valid JSON and its type matches the class reflected above, so loading succeeds
    // and the failure comes from Update.
    std::ofstream(root() / "scenes" / "Late.json")
        << R"({"objects": [{"name": "Car", "components": [{"type": "AppRunnerThrowsInUpdate"}]}]})";
    EXPECT_EQ(Run("Late"), 1);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].text, "wheel came off");
    EXPECT_EQ(exceptions[0].stackTrace, "frame stage Update");
}

}  // namespace
