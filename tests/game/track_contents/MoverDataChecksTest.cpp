/*
 * Checks which moving obstacles and crossing cars the loader accepts and which it refuses,
 * according to their sibling components and the block they sit in. JSON fragments are joined into
 * whole prefabs, and each is written to a fresh data root and built in a scratch scene. One test
 * body serves both outcomes, because an empty expected object path stands for a prefab that must
 * load.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/InertScene.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/DataRoot.h"
#include "tests/support/WorldFixture.h"

namespace {

// What the loader refuses in a moving obstacle's or a crossing car's file, naming the file, the object
// and the component.
struct CheckCase {
    const char* what;
    const char* json;      // prefabs/Thing.json
    const char* object;    // empty: the file loads
    const char* field;
    const char* message;
    // GoogleTest finds this overload by argument lookup and prints the case's description instead
    // of the raw bytes of the struct.
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }
};

class MoverDataChecksTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<CheckCase> {};

// Two components without the enclosing brackets, so that the prefabs below can append a Rigidbody,
// an AudioSource or both to the same list.
constexpr const char* kMoverParts =
    R"({"type": "BoxCollider", "isTrigger": true}, {"type": "MovingObstacle", "itemType": 7, "speedMove": -8})";
constexpr const char* kCrossCar = R"({"name": "Car", "components": [{"type": "CrossMovingObstacle", "itemType": 12}]})";

// Wraps the children in a root named "Block", which is why the refused cars are reported at
// "Block/Car". The cases use 1 for a crossing block and 0 for a standard one.
std::string Block(int typeBuilding, const std::string& children) {
    return R"({"name": "Block", "components": [{"type": "Building", "typeBuilding": )" + std::to_string(typeBuilding) +
           R"(}], "children": [)" + children + "]}";
}

TEST_P(MoverDataChecksTest, TheLoaderRefusesAMoverWithoutWhatItNeeds) {
    const CheckCase& c = GetParam();
    testing_support::DataRoot data;
    data.Write("prefabs/Thing.json", c.json);
    engine::InertScene scratch("Checks");
    try {
        engine::SceneLoader::BuildPrefab(scratch.scene(), "prefabs/Thing.json");
        // Reached only when the load succeeded: the check holds for an empty object path and
        // otherwise reports the case as wrongly loaded. If a prefab that should load throws
        // instead, the path comparison in the catch block fails it.
        EXPECT_STREQ(c.object, "") << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "prefabs/Thing.json");
        EXPECT_EQ(e.objectPath, c.object);
        EXPECT_EQ(e.field, c.field);
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// The std::string conversion is needed because two char pointers cannot be joined with +. These
// strings live at namespace scope because CheckCase keeps just the c_str() pointers, which must
// stay valid until the tests have run.
const std::string kWithBoth = std::string(R"({"name": "Mover", "components": [)") + kMoverParts +
                              R"(, {"type": "Rigidbody", "isKinematic": true}, {"type": "AudioSource"}]})";
const std::string kNoBody =
    std::string(R"({"name": "Mover", "components": [)") + kMoverParts + R"(, {"type": "AudioSource"}]})";
const std::string kNoSound = std::string(R"({"name": "Mover", "components": [)") + kMoverParts +
                             R"(, {"type": "Rigidbody", "isKinematic": true}]})";
const std::string kCrossingBlock =
    Block(1, R"({"name": "Min"}, {"name": "Max"}, )" + std::string(kCrossCar));
const std::string kStandardBlock = Block(0, kCrossCar);
// Same shape as the blocks above but without a Building component, so the car has a parent that is
// no block at all.
const std::string kNoBlock = std::string(R"({"name": "Block", "children": [)") + kCrossCar + "]}";

INSTANTIATE_TEST_SUITE_P(
    Movers, MoverDataChecksTest,
    ::testing::Values(
        CheckCase{"a moving obstacle with its body and engine sound", kWithBoth.c_str(), "", "", ""},
        CheckCase{"a moving obstacle without a body", kNoBody.c_str(), "Mover", "MovingObstacle", "needs a Rigidbody"},
        CheckCase{"a moving obstacle without an audio source", kNoSound.c_str(), "Mover", "MovingObstacle",
                  "needs an AudioSource"},
        CheckCase{"a crossing car alone: the template a block places", kCrossCar, "", "", ""},
        CheckCase{"a crossing car in a crossing block", kCrossingBlock.c_str(), "", "", ""},
        CheckCase{"a crossing car in a standard block", kStandardBlock.c_str(), "Block/Car", "CrossMovingObstacle",
                  "not 'Block'"},
        CheckCase{"a crossing car under an object that is no block", kNoBlock.c_str(), "Block/Car",
                  "CrossMovingObstacle", "needs a crossing block"}),
    [](const auto& info) {
        // Test names may not contain spaces or punctuation, so just letters and digits are kept:
        // "a moving obstacle without a body" becomes "amovingobstaclewithoutabody". Two
        // descriptions that differ only in punctuation would collide.
        std::string name;
        for (const char ch : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

}  // namespace
