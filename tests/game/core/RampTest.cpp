/*
 * Ramp pieces under one parent look for each other when they start, so whichever piece is asked
 * can answer for the slope, the platform and their bounds. The first tests build an assembly in
 * code, set the flags, step a frame to let the pieces start, and then question them; flags changed
 * after that frame no longer count. The later tests write small prefab files and expect the loader
 * to refuse a broken assembly with an error that names the piece.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Ramp.h"
#include "tests/support/DataRoot.h"
#include "tests/support/WorldFixture.h"

namespace {

// Measures the distance between the two vectors, so one tolerance covers all three components.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_LT(glm::length(actual - expected), 1e-4f) << what << ": (" << actual.x << ", " << actual.y << ", "
                                                      << actual.z << ")";
}

// One ramp assembly: entry trigger, ground ramp tilted up the road, platform, exit trigger.
class RampTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The pieces are siblings under this parent, and its children are what they search.
        // Standing away from the origin, it keeps world and local positions apart.
        assembly = Make("Assembly");
        assembly->transform()->SetPosition({1.8f, 0.0f, 20.0f});
        entry = Piece("Entry", [](Ramp* r) { r->ini = true; });
        // This scale differs from the platform's, which lets the box tests tell whose scale was
        // applied.
        entry->transform()->SetLocalScale({2.0f, 1.0f, 3.0f});
        slope = Piece("Slope", [](Ramp* r) { r->groundRamp = true; });
        // A negative X angle lifts the forward direction, so the slope climbs by kPitch degrees.
        slope->transform()->SetLocalEulerAngles({-kPitch, 0.0f, 0.0f});
        slope->transform()->SetLocalScale({1.6f, 0.2f, 4.0f});
        top = Piece("Top", [](Ramp* r) { r->groundPlatform = true; });
        top->transform()->SetLocalPosition({0.0f, 1.2f, 5.0f});
        top->transform()->SetLocalScale({1.6f, 0.4f, 3.0f});
        // On a box of size 1 this centre puts the bottom face at the piece's origin and the top
        // face one scaled height above it.
        top->GetComponent<engine::BoxCollider>()->center = {0.0f, 0.5f, 0.0f};
        exit = Piece("Exit", [](Ramp* r) { r->fin = true; });
    }

    // Adds a child with a box and a ramp, then lets the callback set the flags. It is called
    // before a frame is stepped, so the search at start already sees them.
    template <class Flags>
    Ramp* Piece(const char* name, Flags flags) {
        engine::GameObject* go = Make(name, assembly->transform());
        go->AddComponent<engine::BoxCollider>();
        Ramp* ramp = go->AddComponent<Ramp>();
        flags(ramp);
        return ramp;
    }
    // Holds the four pieces from SetUp only; a piece that a test adds itself is not in the list.
    std::vector<Ramp*> Pieces() const { return {entry, slope, top, exit}; }

    static constexpr float kPitch = 20.0f;
    engine::GameObject* assembly = nullptr;
    Ramp* entry = nullptr;
    Ramp* slope = nullptr;
    Ramp* top = nullptr;
    Ramp* exit = nullptr;
};

TEST_F(RampTest, EveryPieceAnswersWithTheSameGroundRampAndPlatform) {
    StepFrames(1);
    for (const Ramp* piece : Pieces()) {
        const std::string name = piece->gameObject()->name;
        EXPECT_EQ(piece->GetRamp(), slope->transform()) << name;
        EXPECT_EQ(piece->GetPlatform(), top->transform()) << name;
        EXPECT_TRUE(piece->PlatformAfterRamp()) << name;
        ExpectNear(piece->GetGroundRampMax(), slope->GetBoxMax(), name + " ground ramp max");
        ExpectNear(piece->GetGroundRampMin(), slope->GetBoxMin(), name + " ground ramp min");
        // Forward and up together fix a rotation. They are compared instead of the quaternions
        // because q and -q describe the same rotation.
        ExpectNear(piece->GetRampRot() * glm::vec3(0, 0, 1), slope->transform()->forward(), name + " forward");
        ExpectNear(piece->GetRampRot() * glm::vec3(0, 1, 0), slope->transform()->up(), name + " up");
    }
    EXPECT_GT(entry->GetGroundRampMax().y, 0.5f);  // the slope's bounds, not the entry's own flat box
}

TEST_F(RampTest, WhenSeveralSiblingsCarryAFlagTheLastInChildOrderWins) {
    // Added after the pieces from SetUp, these two come later in child order. They must exist
    // before the frame in which the pieces search.
    Ramp* secondSlope = Piece("SecondSlope", [](Ramp* r) { r->groundRamp = true; });
    Ramp* secondTop = Piece("SecondTop", [](Ramp* r) { r->groundPlatform = true; });
    StepFrames(1);
    for (const Ramp* piece : Pieces()) {
        EXPECT_EQ(piece->GetRamp(), secondSlope->transform()) << piece->gameObject()->name;
        EXPECT_EQ(piece->GetPlatform(), secondTop->transform()) << piece->gameObject()->name;
    }
}

TEST_F(RampTest, AnAssemblyWithoutAPlatformSaysSoOnEveryPiece) {
    // The piece stays in the assembly and loses only its flag, so it is the flag, read at start,
    // that makes a platform.
    top->groundPlatform = false;
    StepFrames(1);
    for (const Ramp* piece : Pieces()) {
        EXPECT_FALSE(piece->PlatformAfterRamp()) << piece->gameObject()->name;
        EXPECT_EQ(piece->GetPlatform(), nullptr) << piece->gameObject()->name;
    }
}

TEST_F(RampTest, ThePiecesFoundAtStartStayWhenTheFlagsChangeLater) {
    StepFrames(1);
    slope->groundRamp = false;
    top->groundPlatform = false;
    // Switching the piece off and on shows that being enabled again starts no new search: one made
    // now would find neither a slope nor a platform.
    exit->gameObject()->SetActive(false);
    exit->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(exit->GetRamp(), slope->transform());
    EXPECT_TRUE(exit->PlatformAfterRamp());
}

struct HeadingCase {
    float yaw;
    float pitch;  // degrees the ground ramp rises
};

// Takes over the assembly from RampTest and changes only its heading and the angle of its slope.
class RampInverseRotationTest : public RampTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(RampInverseRotationTest, LeavingTheRampLooksAlongTheSameHeadingWithTheOppositePitchAndNoRoll) {
    const auto [yaw, pitch] = GetParam();
    // Yaw goes on the parent and pitch on the slope, so the slope's world direction combines both.
    assembly->transform()->SetEulerAngles({0.0f, yaw, 0.0f});
    slope->transform()->SetLocalEulerAngles({-pitch, 0.0f, 0.0f});
    StepFrames(1);
    const glm::vec3 climb = slope->transform()->forward();
    // Makes sure the slope really climbs, since on a level ramp the opposite pitch would be no
    // different. At 20 degrees the forward vector has a y of about 0.342, and leaving must give
    // -0.342.
    ASSERT_NEAR(climb.y, std::sin(glm::radians(pitch)), 1e-4f);
    const glm::quat leave = entry->GetRampInvRot();
    ExpectNear(leave * glm::vec3(0, 0, 1), {climb.x, -climb.y, climb.z}, "forward");
    EXPECT_NEAR((leave * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f) << "no roll";
    // The same forward with a level right vector also fits an upside-down orientation, so up is
    // checked too.
    EXPECT_GT((leave * glm::vec3(0, 1, 0)).y, 0.0f) << "upright";
}

INSTANTIATE_TEST_SUITE_P(Ramp, RampInverseRotationTest,
                         ::testing::Values(HeadingCase{0.0f, 20.0f}, HeadingCase{0.0f, 8.0f},
                                           HeadingCase{35.0f, 15.0f}));

TEST_F(RampTest, BoxCentreAndSizeTakeTheScaleOfThePieceAsked) {
    StepFrames(1);
    const engine::BoxCollider* platformBox = top->GetComponent<engine::BoxCollider>();
    // The collider's own centre is (0, 0.5, 0) and its size is 1 on each axis. The entry
    // multiplies by its scale (2, 1, 3), which keeps the centre and gives a size of (2, 1, 3). The
    // platform multiplies by (1.6, 0.4, 3), so its centre is at 0.5 * 0.4 = 0.2. No position is
    // added in either case.
    ExpectNear(entry->GetBoxCenter(platformBox), {0.0f, 0.5f, 0.0f}, "centre asked of the entry");
    ExpectNear(entry->GetBoxSize(platformBox), {2.0f, 1.0f, 3.0f}, "size asked of the entry");
    ExpectNear(top->GetBoxCenter(platformBox), {0.0f, 0.2f, 0.0f}, "centre asked of the platform");
    ExpectNear(top->GetBoxSize(), {1.6f, 0.4f, 3.0f}, "own box of the platform");
    // Bounds are world boxes: the same whoever is asked.
    ExpectNear(entry->GetBoxMax(platformBox), top->GetBoxMax(), "max");
    ExpectNear(entry->GetBoxMin(platformBox), top->GetBoxMin(), "min");
}

TEST_F(RampTest, ThePlatformHeightIsItsTopFace) {
    StepFrames(1);
    // The piece sits at 1.2, its box centre adds 0.5 * 0.4 = 0.2 and half the box height another
    // 0.2, which makes 1.6. Without the box centre it would be 1.4.
    EXPECT_NEAR(top->GetPlatformHeight(), 1.6f, 1e-5f);
    EXPECT_NEAR(top->GetPlatformHeight(), top->GetBoxMax().y, 1e-5f);
}

// The load checks over a prefab holding one assembly.
struct BrokenAssembly {
    const char* name;
    const char* pieces;  // the children of the assembly
    // Path to the piece the error must name, starting at the root object, which Build calls R.
    const char* objectPath;
    const char* field;
    friend void PrintTo(const BrokenAssembly& c, std::ostream* os) { *os << c.name; }
};

// Tests with and without a parameter share this fixture; only the TEST_P ones may call GetParam.
class RampDataTest : public testing_support::WorldFixture, public ::testing::WithParamInterface<BrokenAssembly> {
protected:
    // Wraps the pieces, JSON objects separated by commas, in a root object, because a ramp piece
    // is refused at the root, and then loads the file just written.
    engine::GameObject* Build(const std::string& pieces) {
        data.Write("prefabs/Test.json", R"({"name": "R", "children": [)" + pieces + "]}");
        return engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
    }
    testing_support::DataRoot data;
};

constexpr const char* kEntry = R"({"name": "Ini", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Ramp", "ini": true}]})";
constexpr const char* kSlope = R"({"name": "Slope", "components": [{"type": "BoxCollider"}, {"type": "Ramp", "groundRamp": true}]})";

TEST_F(RampDataTest, AWholeAssemblyLoads) {
    // An entry and a slope are enough: the platform and the exit are optional.
    EXPECT_NO_THROW(Build(std::string(kEntry) + "," + kSlope));
}

TEST_F(RampDataTest, APieceAtTheFilesRootIsRefused) {
    // Written directly, since Build would place the piece under R and the refusal could not
    // happen.
    data.Write("prefabs/Test.json",
               R"({"name": "Slope", "components": [{"type": "BoxCollider"}, {"type": "Ramp", "groundRamp": true}]})");
    try {
        engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.objectPath, "Slope");
        EXPECT_NE(std::string(e.what()).find("not at the file's root"), std::string::npos) << e.what();
    }
}

TEST_P(RampDataTest, ABrokenAssemblyIsRefusedNamingThePieceAndTheFlag) {
    try {
        Build(GetParam().pieces);
        FAIL() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file, "prefabs/Test.json");
        EXPECT_EQ(e.objectPath, GetParam().objectPath);
        // The field is the flag at issue, which the named piece need not carry: in NoGroundRamp
        // the piece Ini has only ini set, yet groundRamp is named.
        EXPECT_EQ(e.field, GetParam().field);
    }
}

// NoGroundRamp expects the first of its two pieces to be named. The other cases expect the flagged
// piece that lacks a BoxCollider; in PlatformWithoutBox the slope has its box, so the error can
// only concern the platform.
INSTANTIATE_TEST_SUITE_P(
    Ramp, RampDataTest,
    ::testing::Values(
        BrokenAssembly{"NoGroundRamp", R"({"name": "Ini", "components": [{"type": "Ramp", "ini": true}]},
                                         {"name": "Fin", "components": [{"type": "Ramp", "fin": true}]})",
                       "R/Ini", "Ramp.groundRamp"},
        BrokenAssembly{"GroundRampWithoutBox",
                       R"({"name": "Slope", "components": [{"type": "Ramp", "groundRamp": true}]})", "R/Slope",
                       "Ramp.groundRamp"},
        BrokenAssembly{"PlatformWithoutBox",
                       R"({"name": "Slope", "components": [{"type": "BoxCollider"}, {"type": "Ramp", "groundRamp": true}]},
                          {"name": "Top", "components": [{"type": "Ramp", "groundPlatform": true}]})",
                       "R/Top", "Ramp.groundPlatform"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
