/*
 * Turns the command line into one AppOptions value, or into an exit code when the program should
 * stop before it starts. Parse ties the flags to a local AppOptions, either directly to a field or
 * through a callback that converts the text, and CLI11 fills it while parsing. The helpers refuse
 * bad text by throwing CLI::ValidationError, which CLI11 reports like its own errors, or by
 * returning a message where an empty string means no problem. Rules that involve two options at
 * once are tested only after parsing has ended, when both values are known.
 */
#include "app/AppOptions.h"

#include "app/PanelOpener.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "game/core/DevSettings.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Numbers are read whole, without CLI11's conversions: those accept NaN, wrap or saturate
// what does not fit, and print their bounds as 309-digit numbers.
long WholeNumber(const std::string& flag, std::string_view text, long min, long max) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading space or plus sign and stops at the first character it cannot
    // use, so end must reach the end of the text: "12x" reads as 12 but leaves end at the "x" and
    // is refused. Empty text and numbers too large for a long come back as an error code.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw CLI::ValidationError(flag, fmt::format("'{}' is not a whole number from {} to {}", text, min, max));
    }
    return value;
}

double Seconds(const std::string& flag, std::string_view text, double max) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan" as valid doubles. The isfinite test is needed for NaN,
    // because both comparisons are false for it and would let it pass. Fractions and exponents are
    // accepted, so "1.5" and "1e3" work.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0 ||
        value > max) {
        throw CLI::ValidationError(flag, fmt::format("'{}' is not a number of seconds above 0 and at most {:.0f}",
                                                     text, max));
    }
    return value;
}

// "WxH", each side a whole number of pixels from 1 to kMaxScreenSide.
std::pair<int, int> ScreenSize(const std::string& text) {
    const std::size_t x = text.find('x');
    // Reads one side but quotes the whole argument in the error, so the user sees what was typed
    // and not just the half that failed.
    const auto side = [&](std::string_view part) {
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc() || end != part.data() + part.size() || value < 1 || value > AppOptions::kMaxScreenSide)
            throw CLI::ValidationError("--screen", fmt::format("'{}' is not WIDTHxHEIGHT in pixels, each from 1 to {}",
                                                               text, AppOptions::kMaxScreenSide));
        return value;
    };
    // Empty text holds no number, so this call throws. Without it, x + 1 would wrap from npos to 0
    // and "540" would pass as both width and height.
    if (x == std::string::npos) side("");
    const std::string_view all(text);
    // "540x960" splits at index 3 into "540" and "960". Only the first 'x' splits, so "540x960x2"
    // leaves "960x2" for the height, which is refused because of the characters after the number.
    return {side(all.substr(0, x)), side(all.substr(x + 1))};
}

// For the options that use this, an empty string in AppOptions means "not given". An empty
// argument must therefore be refused here, or it would silently act as if the flag were absent.
void RequireName(const std::string& flag, const std::string& name) {
    if (name.empty()) throw CLI::ValidationError(flag, "the name is empty");
}

// A CLI11 validator: the returned text is the error, and an empty string accepts the value. The
// error_code overload keeps is_directory from throwing, so a path that cannot be examined is
// reported as not being a directory.
std::string CheckDataRoot(const std::string& root) {
    if (root.empty()) return "the directory name is empty";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "'" + root + "' is not a directory";
    return {};
}

AppOptions::PreferenceSetting Setting(const std::string& text) {
    const std::size_t equals = text.find('=');
    // The first '=' splits, so "A=b=c" gives key "A" and value "b=c". An empty value, as in "A=",
    // is allowed; an empty key is not.
    if (equals == std::string::npos || equals == 0) {
        throw CLI::ValidationError("--set", "'" + text + "' is not KEY=VALUE");
    }
    return {text.substr(0, equals), text.substr(equals + 1)};
}

// Said before the run, so a long scripted drive does not end without its picture.
std::string ScreenshotProblem(const AppOptions& o) {
    if (o.headless) return "it needs the window: drop --headless (under no display, run through xvfb-run)";
    const fs::path file(o.screenshot);
    std::error_code ec;
    if (fs::is_directory(file, ec)) return "'" + o.screenshot + "' is a directory";
    // A bare name such as "shot.png" has an empty parent path, which is_directory would reject, so
    // the current directory stands in for it.
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(dir, ec)) return "the directory '" + dir.string() + "' does not exist";
    if (access(dir.c_str(), W_OK) != 0) {
        return "the directory '" + dir.string() + "' is not writable (" + std::strerror(errno) + ")";
    }
    return {};
}

}  // namespace

std::variant<AppOptions, int> AppOptions::Parse(int argc, char** argv) {
    AppOptions o;
    // Set before the options are registered, because capture_default_str copies the field's
    // present value into the help text.
    o.dataRoot = BRACKENVOLT_DATA_DIR;
    CLI::App cli{"Brackenvolt: a three-lane endless runner"};
    cli.add_flag("--headless", o.headless, "Run without a window: no pixels, fixed 1/60 s frames");
    cli.add_option_function<std::string>(
        "--frames", [&o](const std::string& s) { o.frames = WholeNumber("--frames", s, 1, kMaxFrames); },
        "Stop after N frames");
    cli.add_option_function<std::string>(
        "--seconds", [&o](const std::string& s) { o.seconds = Seconds("--seconds", s, kMaxSeconds); },
        "Stop after S seconds of game time");
    cli.add_option_function<std::string>(
        "--seed",
        [&o](const std::string& s) {
            // The range is checked on the long, before the cast, so 4294967296 is refused instead
            // of wrapping to seed 0.
            o.seed = static_cast<std::uint32_t>(
                WholeNumber("--seed", s, 0, static_cast<long>(std::numeric_limits<std::uint32_t>::max())));
        },
        "Seed of the shared random source");
    cli.add_option_function<std::string>(
        "--data-dir",
        [&o](const std::string& dir) {
            RequireName("--data-dir", dir);
            o.dataDir = dir;
        },
        "Directory of the preferences file; one that cannot be used is an error");
    cli.add_option("--data-root", o.dataRoot, "Directory of the game data")
        ->capture_default_str()
        ->check(CLI::Validator(CheckDataRoot, "DIR"));
    cli.add_option("--scene", o.scene, "Scene to load")->capture_default_str();
    cli.add_option("--platform", o.platform, "Platform to report: android, ios, linux or editor")->capture_default_str();
    cli.add_option_function<std::string>(
        "--network",
        [&o](const std::string& name) {
            // FromName reports an unknown name with std::invalid_argument, which is no
            // CLI::ParseError and would escape the catch around cli.parse. Rethrown as a
            // ValidationError, it ends in the usual message and exit code. The two store options
            // below do the same.
            try {
                o.network = engine::Network::FromName(name);
            } catch (const std::invalid_argument& e) {
                throw CLI::ValidationError("--network", e.what());
            }
        },
        "Network reachability to report: none, carrier or lan (default: lan while an interface other than "
        "loopback is up with an address, else none)");
    cli.add_option_function<std::string>(
        "--screenshot",
        [&o](const std::string& file) {
            RequireName("--screenshot", file);
            o.screenshot = file;
        },
        "Write the last frame to FILE.png (needs the window)");
    cli.add_option_function<std::string>(
        "--screen", [&o](const std::string& s) { std::tie(o.screenWidth, o.screenHeight) = ScreenSize(s); },
        "Window and headless screen size WIDTHxHEIGHT in pixels (default 540x960)");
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
    cli.add_option_function<std::string>(
        "--store-kill-at",
        [&o](const std::string& name) {
            try {
                o.plugins.storeKillAt = engine::StoreKillPointFromName(name);
            } catch (const std::invalid_argument& e) {
                throw CLI::ValidationError("--store-kill-at", e.what());
            }
        },
        "SIGKILL the game right after a purchase is recorded (purchase) or when a consumption is asked (consume)");
    cli.add_flag("--ads-fail", o.plugins.adsFail, "Answer every ad show with an error");
    cli.add_option_function<std::string>(
        "--input-script",
        [&o](const std::string& file) {
            RequireName("--input-script", file);
            o.inputScript = file;
        },
        "Feed the touches, drags and keys of FILE at the frames it gives (format: README)");
    // CLI11 gathers the values of repeated flags into one vector, and they are appended in the
    // order given. By default a vector option also swallows the plain arguments that follow it;
    // allow_extra_args(false) limits each --set to one value.
    cli.add_option_function<std::vector<std::string>>(
        "--set",
        [&o](const std::vector<std::string>& all) {
            for (const std::string& s : all) o.settings.push_back(Setting(s));
        },
        "Set a preference before the start, e.g. Tutorial=False (repeatable); development keys, held "
        "for the run and never saved:" +
            DevSettings::Help())
        ->allow_extra_args(false);
    cli.add_flag("--race", o.race, "Start a race as soon as the game scene is up");
    cli.add_option("--panel", o.panel,
                   "Development: open the panel of this report name once the home panel is up (HomeScreen, "
                   "PlayerCars, PlayerSkins, PlayerUpgrades, ShopCoinsPacks, ShopBillsPacks, ShopConsumables, "
                   "ShopBox, Options, News, Waiting, BuyDialog, ScoreMultiplierMissions, DailyMission, "
                   "WeeklyMissions)")
        ->check([](const std::string& name) {
            // An empty result accepts the name. Otherwise the message lists the names PanelOpener
            // knows, so the list in the error follows its table. PanelOpener later looks the name
            // up without testing it again and relies on this check.
            if (PanelOpener::Known(name)) return std::string();
            std::string known;
            for (std::string_view n : PanelOpener::Names()) known += (known.empty() ? "" : ", ") + std::string(n);
            return "unknown panel '" + name + "'; the panels: " + known;
        });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help arrives here as an exception too: exit prints the help and returns 0, while for a
        // real error it prints the message and returns a non-zero code. A returned 0 therefore
        // still means "stop here", not "go on".
        return cli.exit(e);
    }
    // Waits until parsing is over because --headless may stand after --screenshot on the command
    // line.
    if (!o.screenshot.empty()) {
        if (const std::string problem = ScreenshotProblem(o); !problem.empty()) {
            std::cerr << "--screenshot: " << problem << '\n';
            return 2;
        }
    }
    if (o.headless && o.uncapped) {
        std::cerr << "--uncapped is for the window: headless frames are never paced\n";
        return 2;
    }
    return o;
}

}  // namespace app
