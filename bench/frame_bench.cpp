// The shipped game scene run through the program's own loop: ten minutes of game time
// headless, then 1,200 frames in a 540x960 window, uncapped (skipped without a display;
// run it under `xvfb-run -s "-screen 0 540x960x24"`). Each run prints the --stats report:
// frame time median/p99/max (and as a share of 16.7 ms), draw calls, allocations per
// frame, visible renderers and the loading time. Figures are printed, never judged.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/AppOptions.h"
#include "app/AppRunner.h"

namespace {

app::AppOptions BaseOptions(const std::filesystem::path& prefs) {
    app::AppOptions o;
    o.dataRoot = BRACKENVOLT_DATA_DIR;
    o.dataDir = prefs.string();
    o.stats = true;
    o.seed = 7;
    return o;
}

int RunHeadless(const std::filesystem::path& prefs) {
    app::AppOptions o = BaseOptions(prefs);
    o.headless = true;
    o.seconds = 600.0;
    std::cout << "== headless, 10 minutes of game time\n" << std::flush;
    return app::AppRunner(o).Run();
}

int RunWindow(const std::filesystem::path& prefs) {
    if (!std::getenv("DISPLAY")) {
        std::cout << "== window: skipped (no DISPLAY; run under xvfb-run -s \"-screen 0 540x960x24\")\n";
        return 0;
    }
    app::AppOptions o = BaseOptions(prefs);
    o.uncapped = true;
    o.frames = 1200;
    std::cout << "== window 540x960, 1,200 frames uncapped\n" << std::flush;
    return app::AppRunner(o).Run();
}

}  // namespace

int main() {
    // Fresh preferences for each run, so a first play behaves the same every time.
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "brackenvolt_frame_bench";
    std::filesystem::remove_all(base);
    int code = RunHeadless(base / "headless");
    code |= RunWindow(base / "window");
    std::filesystem::remove_all(base);
    return code;
}
