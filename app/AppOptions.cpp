#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <stdexcept>
#include <string>

namespace app {

std::variant<AppOptions, int> AppOptions::Parse(int argc, char** argv) {
    AppOptions o;
    o.dataRoot = BRACKENVOLT_DATA_DIR;
    CLI::App cli{"Brackenvolt: a three-lane endless runner"};
    cli.add_flag("--headless", o.headless, "Run without a window: no pixels, fixed 1/60 s frames");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
    cli.add_option("--seed", o.seed, "Seed of the shared random source");
    cli.add_option("--data-dir", o.dataDir, "Directory of the preferences file");
    cli.add_option("--data-root", o.dataRoot, "Directory of the game data")->capture_default_str();
    cli.add_option("--scene", o.scene, "Scene to load")->capture_default_str();
    cli.add_option("--platform", o.platform, "Platform to report: android, ios, linux or editor")->capture_default_str();
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to FILE.png (needs the window)");
    cli.add_flag("--uncapped", o.uncapped, "Window: draw as fast as possible, without vsync or the 60 Hz cap (measurement only)");
    cli.add_flag("--stats", o.stats,
                 "At exit, print frame time median/p99/max, draw calls median/max, allocations per frame, visible renderers");
    cli.add_flag("--validate-data", o.validateData, "Check every data file, print the errors and exit");
    cli.add_flag("--verbose", o.verbose, "Log debug lines");
    cli.add_option_function<std::string>(
        "--store-outcome",
        [&o](const std::string& name) {
            try {
                o.plugins.storeOutcome = engine::StoreOutcome::FromName(name);
            } catch (const std::invalid_argument& e) {
                throw CLI::ValidationError("--store-outcome", e.what());
            }
        },
        "Answer every store purchase this way: success (default), cancel or a billing error name");
    cli.add_flag("--ads-fail", o.plugins.adsFail, "Answer every ad show with an error");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << "--screenshot needs the window: drop --headless (under no display, run through xvfb-run)\n";
        return 2;
    }
    if (o.headless && o.uncapped) {
        std::cerr << "--uncapped is for the window: headless frames are never paced\n";
        return 2;
    }
    return o;
}

}  // namespace app
