#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/InertScene.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Item.h"
#include "game/core/track/ItemPatternSet.h"
#include "game/core/track/RoadLane.h"
#include "game/core/track/TunnelType.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

// A stretch along the road.
struct Span {
    float min;
    float max;
    bool Holds(float z) const { return z >= min && z <= max; }
};

// The z-extent of an object's boxes (mesh renderers of unit primitives scaled by their local
// transform), relative to the object, over its direct children.
Span RendererSpan(const engine::GameObject& object) {
    Span span{1e9f, -1e9f};
    for (engine::Transform* child : object.transform()->children()) {
        if (!child->gameObject()->GetComponent<engine::MeshRenderer>()) continue;
        const float z = child->localPosition().z;
        const float half = child->localScale().z / 2.0f;
        span = {std::min(span.min, z - half), std::max(span.max, z + half)};
    }
    return span;
}

// The z-extent of a renderer of the floor, in the floor's coordinates.
Span Strip(const engine::Transform& renderer) {
    return {renderer.localPosition().z - renderer.localScale().z / 2.0f,
            renderer.localPosition().z + renderer.localScale().z / 2.0f};
}

// The floor's tunnel transition strips are its first and last renderers (the entrance floor's
// first takes the old theme's strip, the exit floor's last the new theme's); the shipped tunnel
// pieces must open onto those strips, so no tunnel paving lies outside a tunnel.
class TunnelMouthTest : public testing_support::ShippedDataFixture {};

TEST_F(TunnelMouthTest, EntrancesAndExitsOpenOntoTheFloorsTransitionStrips) {
    engine::InertScene scratch("tunnel mouths");
    const engine::GameObject* floor = engine::SceneLoader::BuildPrefab(scratch.scene(), "prefabs/track/Floor.json");
    ASSERT_NE(floor, nullptr);
    const auto renderers = floor->GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_GE(renderers.size(), 2u);
    const Span first = Strip(*renderers.front()->transform());
    const Span last = Strip(*renderers.back()->transform());

    const ItemPatternSet items = ItemPatternSet::Read("patterns/Road.items.txt");
    std::vector<const engine::GameObject*> templates;
    for (const std::string& prefab : items.templates.prefabs)
        templates.push_back(engine::SceneLoader::BuildPrefab(scratch.scene(), prefab));

    int mouths = 0;
    for (std::size_t p = 0; p < items.patternItem.size(); ++p) {
        for (const RoadLane* lane : RoadLane::CirculablePositions()) {
            const std::vector<glm::vec2>& rows = *items.patternItem[p].GetPatternItemTypesOn(lane);
            for (std::size_t row = 0; row < rows.size(); ++row) {
                const int type = static_cast<int>(rows[row].x);
                if (type < 1 || type > static_cast<int>(templates.size())) continue;
                const engine::GameObject* piece = templates[static_cast<std::size_t>(type - 1)];
                const Item* item = piece ? piece->GetComponent<Item>() : nullptr;
                if (!item) continue;
                for (const TunnelType* kind : TunnelType::AllTypes()) {
                    if (!kind->EqualsTo(item->itemType) || kind->building == TunnelType::BuildingType::Corridor) continue;
                    SCOPED_TRACE("pattern " + std::to_string(p) + ", row " + std::to_string(row));
                    const float at = lane->Position().z - static_cast<float>(row);
                    const Span covered = RendererSpan(*piece);
                    const bool entrance = kind->building == TunnelType::BuildingType::Entrance;
                    // The mouth on its strip, the covered part reaching the floor's other end.
                    const float mouth = at + (entrance ? covered.min : covered.max);
                    const float far = at + (entrance ? covered.max : covered.min);
                    const Span& mouthStrip = entrance ? first : last;
                    const Span& farStrip = entrance ? last : first;
                    EXPECT_TRUE(mouthStrip.Holds(mouth)) << "the mouth stands at z " << mouth << ", off the strip from "
                                                         << mouthStrip.min << " to " << mouthStrip.max;
                    EXPECT_TRUE(farStrip.Holds(far)) << "the tunnel ends at z " << far << ", short of the strip from "
                                                     << farStrip.min << " to " << farStrip.max;
                    ++mouths;
                }
            }
        }
    }
    EXPECT_GE(mouths, 6) << "three entrances and three exits";
}

}  // namespace
