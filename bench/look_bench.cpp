// The world look under load: the shipped game scene with a short day (dusk after 5 s, so
// the race runs through dusk into the night's rain or snow) and a scripted race that
// changes lanes and fires nitro sprints over the road's coins. Headless first (fixed
// 1/60 s frames), then 1,200 frames in a 540x960 window, uncapped (skipped without a display;
// run it under `xvfb-run -a -s "-screen 0 540x960x24"`). Each run prints the --stats
// report: frame cost median/p99 as a share of 16.7 ms, draw calls, allocations per frame.
// Printed, never judged.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/AppOptions.h"
#include "app/AppRunner.h"

namespace fs = std::filesystem;

namespace {

// The shipped data with the day shortened, so one run sees day, dusk and night.
fs::path ShortDayData(const fs::path& base) {
    const fs::path root = base / "data";
    fs::copy(BRACKENVOLT_DATA_DIR, root, fs::copy_options::recursive);
    const fs::path scene = root / "scenes" / "GamePlay.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    std::string s = text.str();
    const std::string key = "\"type\": \"SettingMaterial\",";
    s.insert(s.find(key) + key.size(), " \"dayDuration\": 5, \"nightDuration\": 120,");
    std::ofstream(scene) << s;
    return root;
}

fs::path Script(const fs::path& base) {
    const fs::path file = base / "race.txt";
    std::ofstream out(file);
    for (int frame = 400; frame < 3400; frame += 240) {
        out << frame << " key a 2\n" << frame + 60 << " key d 2\n" << frame + 120 << " key q 2\n";
    }
    return file;
}

app::AppOptions Options(const fs::path& base, const std::string& prefs) {
    app::AppOptions o;
    o.dataRoot = (base / "data").string();
    o.dataDir = (base / prefs).string();
    o.inputScript = Script(base).string();
    o.settings = {{"Tutorial", "False"}, {"Impulse", "50"}};
    o.race = true;
    o.stats = true;
    o.seed = 11;
    return o;
}

}  // namespace

int main() {
    const fs::path base = fs::temp_directory_path() / "brackenvolt_look_bench";
    fs::remove_all(base);
    fs::create_directories(base);
    ShortDayData(base);
    app::AppOptions headless = Options(base, "headless");
    headless.headless = true;
    headless.seconds = 60.0;
    std::cout << "== headless, 60 s of game time through day, dusk and night\n" << std::flush;
    int code = app::AppRunner(headless).Run();
    if (!std::getenv("DISPLAY")) {
        std::cout << "== window: skipped (no DISPLAY; run under xvfb-run -a -s \"-screen 0 540x960x24\")\n";
    } else {
        app::AppOptions window = Options(base, "window");
        window.uncapped = true;
        window.frames = 1200;
        std::cout << "== window 540x960, 1,200 frames uncapped\n" << std::flush;
        code |= app::AppRunner(window).Run();
    }
    fs::remove_all(base);
    return code;
}
