/*
 * Builds small piece hierarchies and runs the prefab check over each, expecting either silence or
 * exactly one message with the volume's path and its layer field. Where a layer-18 volume needs an
 * Item, PieceItem is asked as well, so the check and the lookup are held to the same distance of
 * two levels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Item.h"
#include "game/core/track/TunnelVolume.h"
#include "tests/support/WorldFixture.h"

namespace {

// A tunnel piece with one volume, `depth` levels below it (1: a direct child).
struct Layout {
    const char* label;
    bool pieceHasItem;
    int depth;
    int layer;
    bool collider;
    bool reported;
};

class TunnelVolumeTest : public testing_support::WorldFixture {};

TEST_F(TunnelVolumeTest, ALayer18VolumeNeedsTheItemOfThePieceTwoLevelsUp) {
    const Layout cases[] = {
        {"volume under a holder of the piece", true, 2, 18, true, false},
        {"volume straight under the piece", true, 1, 18, true, true},
        {"volume three levels down", true, 3, 18, true, true},
        {"piece without an Item", false, 2, 18, true, true},
        {"leaving volume, no Item needed", false, 2, 19, true, false},
        {"layer-18 object without a collider", false, 2, 18, false, false},
    };
    for (const Layout& c : cases) {
        SCOPED_TRACE(c.label);
        engine::GameObject* piece = Make("Piece");
        Item* item = c.pieceHasItem ? piece->AddComponent<Item>() : nullptr;
        engine::Transform* parent = piece->transform();
        // Adds depth - 1 holders: none at depth 1, Holder1 at depth 2, Holder1 and Holder2 at
        // depth 3.
        for (int level = 1; level < c.depth; ++level) parent = Make("Holder" + std::to_string(level), parent)->transform();
        engine::GameObject* volume = Make("Volume", parent);
        volume->layer = c.layer;
        if (c.collider) volume->AddComponent<engine::BoxCollider>()->isTrigger = true;

        const std::vector<std::string> problems = TunnelVolume::Problems("prefabs/P.json", *piece);

        if (!c.reported) {
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            // The other silent rows need no Item, so what PieceItem answers for them is left open.
            if (c.layer == 18 && c.collider) {
                EXPECT_EQ(TunnelVolume::PieceItem(*volume), item);
            }
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(problems[0].starts_with("prefabs/P.json: Piece/")) << problems[0];
        EXPECT_NE(problems[0].find("/Volume: field 'layer'"), std::string::npos) << problems[0];
        // Null even at depths 1 and 3, where the piece does have an Item: it counts only from
        // exactly two levels below.
        EXPECT_EQ(TunnelVolume::PieceItem(*volume), nullptr);
    }
}

}  // namespace
