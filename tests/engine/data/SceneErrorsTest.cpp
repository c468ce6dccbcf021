/*
 * Loads one faulty scene after another and checks that each error says exactly where the fault is
 * and that the world is unchanged afterwards. A case names the scene to load and the file, object
 * path, field and message expected from the DataError. All cases run in the same world, so
 * anything left behind by one load would show up in the checks that follow it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/DataTestComponents.h"

using engine::GameObject;

namespace {

class SceneErrorsTest : public data_test::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The base fixture prepares its own data first, and this then switches to the set of
        // faulty files.
        UseData("errors");
    }
};

TEST_F(SceneErrorsTest, BadDataNamesFileObjectPathAndFieldAndLeavesNothingBehind) {
    // file, objectPath and field are compared in full, while what need only occur somewhere in the
    // message. When the fault lies in a prefab, file names that prefab and not the scene that was
    // asked for.
    struct Case {
        const char* scene;
        const char* file;
        const char* objectPath;
        const char* field;
        const char* what;
    };
    // The kind of fault decides how its place is given. Once objects are being built, the path is
    // made of names, as in Rig/Body, with an index such as children[0] for a child that has no
    // name yet. Faults found while the text is read have an empty object path; where a field is
    // given, it is counted through the JSON, as in objects[0].children[0]. A prefab cycle is
    // reported in CycleB, the file whose entry leads back to CycleA. The whole number 4294967296
    // is 2 to the power of 32, beyond a 32-bit int.
    const Case cases[] = {
        {"UnknownType", "scenes/UnknownType.json", "Rig/Body", "components[0]", "unknown component type 'NoSuchComponent'"},
        {"UnknownField", "scenes/UnknownField.json", "Rig/Body", "KindsProbe.sped", "unknown field of KindsProbe"},
        {"WrongType", "scenes/WrongType.json", "Rig/Body", "KindsProbe.speed", "expected a number"},
        {"WrongNestedType", "scenes/WrongNestedType.json", "Rig/Body", "KindsProbe.route[1].wait", "expected a number"},
        {"BadReference", "scenes/BadReference.json", "Rig/Body", "KindsProbe.target", "no object at 'Rig/Nobody'"},
        {"WrongReferenceType", "scenes/WrongReferenceType.json", "Rig/Body", "KindsProbe.partner", "'Rig' has no KindsProbe"},
        {"RelativeInScene", "scenes/RelativeInScene.json", "Rig/Body", "KindsProbe.target", "belong in prefab files"},
        {"UnknownTag", "scenes/UnknownTag.json", "Rig/Body", "tag", "unknown tag 'NoSuchTag'"},
        {"UnknownLayer", "scenes/UnknownLayer.json", "Rig/Body", "layer", "unknown layer 'NoSuchLayer'"},
        {"UnknownKey", "scenes/UnknownKey.json", "Rig/Body", "colour", "unknown key"},
        {"MissingPrefab", "scenes/MissingPrefab.json", "Rig/Body/children[0]", "prefab", "no prefab file 'prefabs/Nope.json'"},
        {"PrefabCycle", "prefabs/CycleB.json", "B/children[0]", "prefab",
         "prefab include cycle: prefabs/CycleA.json -> prefabs/CycleB.json -> prefabs/CycleA.json"},
        {"BadFieldInPrefab", "prefabs/BadField.json", "Bad/Part", "KindsProbe.count", "expected a whole number"},
        {"UnpairedLists", "scenes/UnpairedLists.json", "Rig/Body", "PairedProbe.highs", "one entry per entry of lows"},
        {"MissingAnchor", "scenes/MissingAnchor.json", "Rig/Body", "PairedProbe.anchor", "must be given"},
        {"Syntax", "scenes/Syntax.json", "", "", "invalid JSON at line 3, column"},
        // Numbers the field's type cannot hold, and values no reader may walk.
        {"FloatOutOfRange", "scenes/FloatOutOfRange.json", "Rig/Body", "KindsProbe.speed", "is out of range here"},
        {"WholeOutOfRange", "scenes/WholeOutOfRange.json", "Rig/Body", "KindsProbe.count",
         "the number 4294967296 is out of range here (-2147483648 to 2147483647)"},
        {"NegativeOutOfRange", "scenes/NegativeOutOfRange.json", "Rig/Body", "KindsProbe.numbers[1]", "is out of range here"},
        {"ColourPastDouble", "scenes/ColourPastDouble.json", "", "objects[0].children[0].components[0].colour[1]",
         "line 1, column 112: the number 1e400 is out of range (it must fit a double)"},
        {"TooDeep", "scenes/TooDeep.json", "", "objects[0].children[0].components[0].numbers[0]...",
         "values nest deeper than 64 levels"},
    };
    // This object and its scene stand for the state before the loads, and must be found untouched
    // after each failure.
    GameObject* before = GameObject::Create("Before");
    // Counts live components directly, which also catches a probe that survives on an object no
    // longer reachable by name.
    const int probes = data_test::KindsProbe::alive;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        try {
            world().scenes().LoadScene(c.scene);
            // ADD_FAILURE records the failure and goes on, so the state checks below and the
            // remaining cases still run.
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, c.file);
            EXPECT_EQ(e.objectPath, c.objectPath);
            EXPECT_EQ(e.field, c.field);
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
        // The old scene must stay active, which means it may not be given up until the new one has
        // been built without error.
        EXPECT_EQ(world().scenes().activeScene(), before->scene());
        // Nearly all the faulty scenes have Rig as their root, so finding it would mean that part
        // of a failed load stayed in the world.
        EXPECT_EQ(GameObject::Find("Rig"), nullptr);
        EXPECT_EQ(data_test::KindsProbe::alive, probes);
        EXPECT_EQ(GameObject::Find("Before"), before);
    }
}

}  // namespace
