/*
 * Proves that the data validator notices damage to the shipped data and reports it usefully. Each
 * case copies the whole data directory, alters one JSON file, validates the copy and searches the
 * returned lines for the expected one. The first test removes or corrupts things the game needs,
 * while the second puts numbers outside their allowed range. The helpers that find objects and
 * components return references into the parsed document, so a case's edit lands in the JSON that
 * is written back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/DataValidator.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One change to one file of a copy of the shipped data, and the line the validator must give for it.
struct Breakage {
    // Names the case in failure output; it plays no part in the check.
    const char* label;
    // Relative to the data root. It is the file that gets edited, which need not be the file the
    // validator blames.
    const char* file;
    // Receives the whole parsed document and edits it in place.
    std::function<void(json&)> change;
    const char* lineStart;  // the file the line must name first
    // Fragments that must all occur in the one line found through lineStart, in any order.
    std::vector<std::string> mentions;
};

// Searches only the given array, not the children of its objects, and returns the first match. A
// missing name throws, so a renamed object in the shipped data ends the test with a clear message
// instead of leaving the file unchanged.
json& Named(json& objects, const std::string& name) {
    for (json& object : objects)
        if (object.value("name", "") == name) return object;
    throw std::runtime_error("no object '" + name + "' in the shipped scene");
}

void EraseNamed(json& objects, const std::string& name) {
    objects.erase(std::find_if(objects.begin(), objects.end(), [&](const json& o) { return o.value("name", "") == name; }));
}

// Returns the first component of that type, by reference, so that a field can be assigned straight
// through the result.
json& ComponentOf(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + object.value("name", ""));
}

// The scenes of the demo use components only the app registers: their lines are not this test's.
std::string FirstStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    // Gives the first match in the validator's order, or an empty string when there is none, which
    // the callers assert against.
    for (const std::string& line : lines)
        if (line.starts_with(start)) return line;
    return "";
}

// Each call works on its own full copy, so cases cannot affect one another and the shipped files
// stay untouched. The temporary directory remains in scope until the validator has returned its
// lines.
std::vector<std::string> ValidateChanged(const Breakage& b) {
    const testing_support::TempDir dir;
    const fs::path root = dir.path() / "data";
    fs::copy(BRACKENVOLT_DATA_DIR, root, fs::copy_options::recursive);
    json j = json::parse(std::ifstream(root / b.file));
    b.change(j);
    // The stream is a temporary that closes at the end of this statement, so the file is
    // completely written before validation reads it.
    std::ofstream(root / b.file) << j.dump(1);
    return engine::DataValidator::ValidateAll(root);
}

TEST(ShippedDataChecksTest, WhatTheGameRequiresOfItsDataIsAnErrorOfTheFileThatLacksIt) {
    // The edited file and the blamed file can differ. Dropping "speed" from animators/Car.json,
    // for example, is reported against prefabs/vehicles/Vehicle00.json, because the vehicle's
    // AnimatorController is what needs the parameter. Where a prefab is only required by its user,
    // the mentions also check that the line names the field that refers to it.
    const Breakage cases[] = {
        {"the game scene without its SoundManager", "scenes/GamePlay.json",
         [](json& j) { EraseNamed(j["objects"], "SoundManager"); }, "scenes/GamePlay.json: ",
         {"field 'GameAttribute'", "needs a SoundManager"}},
        {"the game scene without the ShopCharacter", "scenes/GamePlay.json",
         [](json& j) { EraseNamed(j["objects"], "ShopCharacter"); }, "scenes/GamePlay.json: GameController: ",
         {"field 'GameController'", "needs a ShopCharacter"}},
        {"no follow camera", "scenes/GamePlay.json",
         [](json& j) { ComponentOf(Named(j["objects"], "GameController"), "GameController")["cameraFol"] = nullptr; },
         "scenes/GamePlay.json: GameController: field 'GameController.cameraFol'", {"must be given"}},
        {"a police car prefab without its components", "prefabs/police/EnemyRandom.json",
         [](json& j) { j.erase("components"); }, "prefabs/police/EnemyRandom.json: EnemyRandom: ",
         {"has no ControllerEnemyRandom", "(reached from scenes/GamePlay.json: ",
          "field 'EnemyManager.randomEnemyPrefabs[0]'"}},
        {"a vehicle without its model", "catalog/Purchases Manager.json",
         [](json& j) { j["vehicles"][0].erase("vehicleResourcesPath"); },
         "catalog/Purchases Manager.json: field 'vehicles[0].vehicleResourcesPath'", {"needs the prefab of its model"}},
        {"a clip too long", "sounds/game_clips.json",
         [](json& j) { j["clips"]["MainMusic"]["noteLength"] = 59.0; }, "sounds/game_clips.json: clip 'MainMusic'",
         {"a clip may last at most 60 s"}},
        {"a tunnel volume straight under its piece", "prefabs/track/items/TunnelCorridor.json",
         [](json& j) {
             json& children = j["children"];
             json& volumes = Named(children, "Volumes");
             // Copied by value, because erasing "Volumes" destroys the element it comes from.
             // Pushed back among the root's children, the volume moves from
             // TunnelCorridor/Volumes/Volume to TunnelCorridor/Volume, one level too high to have
             // an Item on the parent of its parent.
             const json volume = volumes["children"][0];
             EraseNamed(children, "Volumes");
             children.push_back(volume);
         },
         "prefabs/track/items/TunnelCorridor.json: TunnelCorridor/Volume: field 'layer'",
         {"needs an Item on the parent of its parent"}},
        {"an effect template without its particle system", "prefabs/effects/Coin.json",
         [](json& j) { j.erase("components"); }, "prefabs/effects/Coin.json: Coin: ",
         {"needs a ParticleSystem", "field 'CharacterParticlesPool.coin_Pref'"}},
        {"the nitro effect without its flames", "prefabs/effects/Nitro.json", [](json& j) { j.erase("children"); },
         "prefabs/effects/Nitro.json: Nitro: ", {"two flames"}},
        {"the fall-ramp effect without its second part", "prefabs/effects/FallRamp.json",
         [](json& j) { j.erase("children"); }, "prefabs/effects/FallRamp.json: FallRamp: ", {"second part"}},
        {"the crash-with-car effect without its tagged text", "prefabs/effects/SidecrashCar.json",
         [](json& j) { j["children"][0].erase("tag"); }, "prefabs/effects/SidecrashCar.json: SidecrashCar: ",
         {"\"ParticleChild\""}},
        {"a vehicle effect anchor unset", "prefabs/vehicles/Vehicle00.json",
         [](json& j) {
             // Named does not search deeper levels, so the path is walked one step at a time:
             // Model first, then Effects below it.
             json& effects = Named(Named(j["children"], "Model")["children"], "Effects");
             ComponentOf(effects, "CharacterParticlesController")["coinPosition"] = nullptr;
         },
         "prefabs/vehicles/Vehicle00.json: Vehicle00/Model/Effects: field 'CharacterParticlesController.coinPosition'",
         {"must be set"}},
        {"a car animator without a parameter", "animators/Car.json", [](json& j) { j["parameters"].erase("speed"); },
         "prefabs/vehicles/Vehicle00.json: Vehicle00: field 'AnimatorController.characterAnimator'",
         {"lacks the parameter \"speed\""}},
        {"a car animator with a parameter of another type", "animators/Car.json",
         [](json& j) { j["parameters"]["speed"] = {{"type", "int"}}; },
         "prefabs/vehicles/Vehicle00.json: Vehicle00: field 'AnimatorController.characterAnimator'",
         {"\"speed\" of another type"}},
        {"a broken settings file", "settings/AppEventHandlerData.json",
         [](json& j) { j["gameNameAndroid"] = 7; }, "settings/AppEventHandlerData.json: field '.gameNameAndroid'",
         {"expected a string"}},
    };
    for (const Breakage& b : cases) {
        SCOPED_TRACE(b.label);
        const std::vector<std::string> lines = ValidateChanged(b);
        const std::string line = FirstStartingWith(lines, b.lineStart);
        // A missing line stops the whole test and prints everything the validator said; a missing
        // fragment below is only recorded, and the remaining cases still run.
        ASSERT_FALSE(line.empty()) << ::testing::PrintToString(lines);
        for (const std::string& part : b.mentions) EXPECT_NE(line.find(part), std::string::npos) << line;
    }
}

TEST(ShippedDataChecksTest, CountsThatSizePoolsStayInRange) {
    // The amountFloorSpawn rows try both sides of the range, and 0 as well, since a road needs at
    // least one floor. For maxRandomEnemies only -1 and 100000 are tried, so this table says
    // nothing about 0.
    const struct {
        const char* file;
        const char* object;
        const char* type;
        const char* field;
        json value;
    } cases[] = {
        {"scenes/Loading.json", "PatternSystemManager", "PatternSystem", "amountFloorSpawn", -1},
        {"scenes/Loading.json", "PatternSystemManager", "PatternSystem", "amountFloorSpawn", 0},
        {"scenes/Loading.json", "PatternSystemManager", "PatternSystem", "amountFloorSpawn", 100000},
        {"scenes/GamePlay.json", "EnemyManager", "EnemyManager", "maxRandomEnemies", 100000},
        {"scenes/GamePlay.json", "EnemyManager", "EnemyManager", "maxRandomEnemies", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
        // ValidateChanged reads just the file and the change, so the label, line start and
        // mentions stay empty. The lambda holds c by reference, which is fine because b does not
        // outlive the iteration.
        const Breakage b{"", c.file,
                         [&](json& j) { ComponentOf(Named(j["objects"], c.object), c.type)[c.field] = c.value; }, "", {}};
        const std::vector<std::string> lines = ValidateChanged(b);
        // Matches on the file name alone, so the range error must be the first line reported for
        // that file.
        const std::string line = FirstStartingWith(lines, c.file);
        ASSERT_FALSE(line.empty()) << ::testing::PrintToString(lines);
        // With amountFloorSpawn at -1 the line must contain "field
        // 'PatternSystem.amountFloorSpawn': expected " and, by the next check, "got -1": both the
        // rule and the offending value are shown.
        EXPECT_NE(line.find(std::string("field '") + c.type + "." + c.field + "': expected "), std::string::npos) << line;
        EXPECT_NE(line.find("got " + c.value.dump()), std::string::npos) << line;
    }
}

}  // namespace
