#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/Network.h"
#include "engine/platform/PluginOptions.h"

namespace app {

// What the command line asks for.
struct AppOptions {
    // The bounds of --frames and --seconds: a run of about six months at 60 frames a second.
    static constexpr long kMaxFrames = 1'000'000'000;
    static constexpr double kMaxSeconds = 10'000'000.0;
    static constexpr int kMaxScreenSide = 8192;

    // One `--set KEY=VALUE`.
    struct PreferenceSetting {
        std::string key;
        std::string value;
    };

    bool headless = false;
    std::optional<long> frames;      // stop after this many frames
    std::optional<double> seconds;   // stop once this much game time has passed
    std::optional<std::uint32_t> seed;
    std::string dataDir;             // preferences directory; empty: the default one
    std::string dataRoot;            // game data
    std::string scene = "Loading";
    std::string platform = "android";
    std::optional<engine::NetworkReachability> network;  // forced reachability; unset: the interfaces'
    std::string screenshot;          // PNG written after the last frame
    int screenWidth = 540;           // window and headless screen, pixels
    int screenHeight = 960;
    bool uncapped = false;           // window: no vsync, no frame-rate cap (measurement only)
    bool stats = false;              // print the frame figures at exit
    bool validateData = false;
    bool verbose = false;
    engine::PluginOptions plugins;   // --store-outcome, --ads-fail
    std::string inputScript;         // touches and keys fed at given frames
    std::vector<PreferenceSetting> settings;  // preferences set before the first scene loads
    bool race = false;               // start a race as soon as the game scene is up
    std::string panel;               // development: open this panel once the home panel is up

    // The options, or the exit code when the program should stop here (--help, bad flags).
    static std::variant<AppOptions, int> Parse(int argc, char** argv);
};

}  // namespace app
