/*
 * Starts the built game as a child process and judges it from outside: by exit code, ending
 * signal, printed text and the preferences file it leaves. A temporary directory holds the output,
 * the data directory and the scripts or scenes a test writes. Run adds the headless flag and waits
 * for the end; two tests go round it, one to send a signal midway and one to leave that flag out.
 * Values given with --set, such as Probe=7, are read back through Saved to show that the save took
 * place.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;

// Whole runs of the built program, headless.
class AppRunTest : public ::testing::Test {
protected:
    ChildProcess::Result Run(std::vector<std::string> args) {
        args.insert(args.begin(), {BRACKENVOLT_BINARY, "--headless"});
        return ChildProcess::Run(args, dir.path() / "output.txt");
    }
    fs::path Data() const { return dir.path() / "data"; }
    fs::path Write(const std::string& name, const std::string& text) const {
        const fs::path file = dir.path() / name;
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before a child starts. The parent directory must exist already.
        std::ofstream(file) << text;
        return file;
    }
    // What the run left in its preferences file.
    engine::PrefsStore Saved() const { return engine::PrefsStore(Data() / engine::PrefsStore::kFileName); }

    testing_support::TempDir dir;
};

// A scene that cannot start alone may exit with 1 and an error line, but none may hang or die on a
// signal. The runs share one data directory, so a later scene starts on what earlier ones saved.
TEST_F(AppRunTest, EveryShippedSceneStartsDirectlyOrRefusesInOneLine) {
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(BRACKENVOLT_DATA_DIR) / "scenes")) {
        const std::string scene = e.path().stem().string();
        const ChildProcess::Result r = Run({"--scene", scene, "--seconds", "3", "--data-dir", Data().string()});
        SCOPED_TRACE(scene + ":\n" + r.output);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.signal, 0);
        if (r.exitCode != 0) {
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_NE(r.output.find("E "), std::string::npos);
        }
    }
}

// An exit code of 0 is not enough: the message shows that the request went through the Loading
// scene.
TEST_F(AppRunTest, TheGameSceneAskedForFirstIsBuiltByTheLoadingScene) {
    const ChildProcess::Result r = Run({"--scene", "GamePlay", "--seconds", "3", "--data-dir", Data().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene 'GamePlay' starts through 'Loading'"), std::string::npos) << r.output;
}

// A plain file stands where a directory is needed. Named by --data-dir it ends the run with 1;
// reached through XDG_DATA_HOME it costs only the saving, and the run still ends with 0. The last
// two cases are the same run, each looking for one of its two warnings.
TEST_F(AppRunTest, ADataDirectoryThatCannotBeUsedIsAnErrorTheDefaultPlaceOnlyAWarning) {
    const fs::path file = Write("a-file", "x");
    struct Case {
        std::vector<std::string> args;
        std::string xdg;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{"--data-dir", file.string()}, "", 1, "E prefs: cannot create data directory '" + file.string()},
        {{"--data-dir", (file / "below").string()}, "", 1, "Not a directory"},
        {{}, file.string(), 0, "W preferences stay in memory only"},
        {{}, file.string(), 0, "W purchases, scores and achievements stay in memory only"},
    };
    for (const Case& c : cases) {
        // Set in this process before the child starts, since a child takes its environment from
        // its parent. An empty entry is passed as null, not as an empty value.
        const testing_support::ScopedEnv xdg("XDG_DATA_HOME", c.xdg.empty() ? nullptr : c.xdg.c_str());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "3"});
        const ChildProcess::Result r = Run(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_F(AppRunTest, AQuitSignalEndsAHeadlessRunWithTheFinalSave) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // Without this the file from the SIGTERM round would end the wait below at once in the
        // SIGINT round, and its Probe would pass for a new save.
        fs::remove_all(Data());
        // Neither --frames nor --seconds is given, so the signal is what ends the run.
        ChildProcess child({BRACKENVOLT_BINARY, "--headless", "--data-dir", Data().string(), "--set", "Probe=7"},
                           dir.path() / "output.txt");
        // The file is made after the handlers are in place.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(Data() / engine::PrefsStore::kFileName) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        child.Signal(signal);
        const ChildProcess::Result r = child.Wait();
        // A code of 0 means the program caught the signal and left by itself. SIGTERM is 15, so
        // the first round looks for "quitting on signal 15".
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("quitting on signal " + std::to_string(signal)), std::string::npos) << r.output;
        EXPECT_EQ(Saved().GetInt("Probe"), 7);
    }
}

TEST_F(AppRunTest, AnErrorDuringTheRunIsOneMessageAndAFailureAfterTheSave) {
    // A data root whose only scene is broken: the run stops where it loads.
    fs::create_directories(dir.path() / "root" / "scenes");
    for (const char* file : {"settings/tags_layers.json", "sounds/game_clips.json"}) {
        // copy_file makes no directories, so the parent comes first.
        fs::create_directories((dir.path() / "root" / file).parent_path());
        fs::copy_file(fs::path(BRACKENVOLT_DATA_DIR) / file, dir.path() / "root" / file);
    }
    // Cut short, and a number no double holds (an exception of its own kind).
    for (const char* scene : {"{\"objects\": [", "{\"objects\": [{\"name\": \"a\", \"transform\": "
                                                 "{\"position\": [1e400, 0, 0]}}]}"}) {
        // A Probe kept from the first scene would hide a missing save in the second.
        fs::remove_all(Data());
        Write("root/scenes/Broken.json", scene);
        const ChildProcess::Result r = Run({"--data-root", (dir.path() / "root").string(), "--scene", "Broken",
                                            "--data-dir", Data().string(), "--set", "Probe=7", "--frames", "3"});
        SCOPED_TRACE(scene);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("E "), std::string::npos) << r.output;
        EXPECT_EQ(Saved().GetInt("Probe"), 7);
    }
}

TEST_F(AppRunTest, WithoutADisplayTheWindowBuildSaysItDrawsOffscreenOrRefusesInOneLine) {
    const testing_support::ScopedEnv display("DISPLAY", nullptr);
    const testing_support::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const testing_support::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    // Under the address sanitizer: the GL driver SDL loads keeps a few blocks of its own to the end.
    const testing_support::ScopedEnv leaks("ASAN_OPTIONS", "detect_leaks=0");
    const ChildProcess::Result r =
        ChildProcess::Run({BRACKENVOLT_BINARY, "--frames", "2", "--data-dir", Data().string()},
                          dir.path() / "output.txt");
    ASSERT_EQ(r.signal, 0) << r.output;
    // Either result is accepted, as it depends on whether the machine can draw offscreen, but each
    // must be explained in the output.
    if (r.exitCode == 0) {
        EXPECT_NE(r.output.find("W window: no display"), std::string::npos) << r.output;
    } else {
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("E SDL"), std::string::npos) << r.output;
    }
}

TEST_F(AppRunTest, TheDevelopmentAidsDriveARaceFromTheStart) {
    // The points run from start to end: x from 270 to 470 is the swipe right, and y from 300 to
    // 600 is the jump.
    const fs::path script = Write("drive.txt",
                                  "# swipe right, drag left, jump, then a key\n"
                                  "120 swipe 270 480 470 480 6\n"
                                  "200 drag  470 480 270 480 6\n"
                                  "260 swipe 270 300 270 600 4   # up: a jump\n"
                                  "300 key a 2\n");
    const ChildProcess::Result r =
        Run({"--data-dir", Data().string(), "--set", "Tutorial=False", "--set", "FirstPlay=False", "--race",
             "--input-script", script.string(), "--seconds", "12"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The absence of this text shows that the 12 seconds outlasted the script, down to its last
    // entry at 300.
    EXPECT_EQ(r.output.find("the run ended before the script did"), std::string::npos) << r.output;
    const engine::PrefsStore saved = Saved();
    EXPECT_EQ(saved.GetString("Tutorial"), "False");
    EXPECT_EQ(saved.GetInt("Races"), 1) << "--race started no race";
}

TEST_F(AppRunTest, ABadInputScriptStopsTheRunNamingItsLine) {
    const fs::path script = Write("drive.txt", "10 tap 5 5\n20 jump\n");
    const ChildProcess::Result r =
        Run({"--data-dir", Data().string(), "--input-script", script.string(), "--frames", "3"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(script.string() + ":2: unknown action 'jump'"), std::string::npos) << r.output;
}

// The tap is due at 100 and the run ends after 50 frames. This is reported but is no failure, so
// the exit code stays 0.
TEST_F(AppRunTest, AScriptLongerThanTheRunIsSaid) {
    const fs::path script = Write("drive.txt", "100 tap 5 5\n");
    const ChildProcess::Result r =
        Run({"--data-dir", Data().string(), "--input-script", script.string(), "--frames", "50"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("the run ended before the script did"), std::string::npos) << r.output;
}

// The same point is tapped at 70 and at 100: first the open dialog takes the touch, later it
// reaches Play. The two escapes show likewise that the dialog's handler serves once and is then
// gone. The 110 frames leave room for the last entry.
TEST_F(AppRunTest, TheUIDemoLogsItsClicksAndBackKeysInOrderAndTheDialogTakesTheTouchesUnderIt) {
    const fs::path script = Write("menu.txt",
                                  "60  tap 400 175     # Info opens the dialog\n"
                                  "70  tap 270 275     # Play, under the dialog's backdrop\n"
                                  "80  key escape      # the dialog's back handler closes it\n"
                                  "90  key escape      # no handler left: the game's\n"
                                  "100 tap 270 275     # Play\n");
    const ChildProcess::Result r = Run({"--scene", "UIDemo", "--data-dir", Data().string(), "--input-script",
                                        script.string(), "--frames", "110"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::size_t info = r.output.find("UIDemo: click 'Info'");
    const std::size_t back = r.output.find("UIDemo: back");
    const std::size_t play = r.output.find("UIDemo: click 'Play'");
    // npos is the largest size_t, so a missing text could pass an order check below; these
    // assertions stop the test first.
    ASSERT_NE(info, std::string::npos) << r.output;
    ASSERT_NE(back, std::string::npos) << r.output;
    ASSERT_NE(play, std::string::npos) << r.output;
    EXPECT_LT(info, back);
    EXPECT_LT(back, play);  // the tap under the backdrop clicked nothing
    // Searching from back + 1 skips the match already found, so a hit here would be a second one.
    EXPECT_EQ(r.output.find("UIDemo: back", back + 1), std::string::npos) << "the second back key found a handler";
    EXPECT_EQ(r.output.find("UIDemo: click 'Play'", play + 1), std::string::npos);
}

}  // namespace
