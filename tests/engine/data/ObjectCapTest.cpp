/*
 * Builds generated scenes just at and just past the loader's object limit, and checks which ones
 * are refused. Each case is written out as JSON, built into a scratch scene and judged by whether
 * a DataError comes back. The child counts are worked out from the loader's own constant, so they
 * follow it if it changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataError.h"
#include "engine/data/InertScene.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/DataRoot.h"
#include "tests/support/WorldFixture.h"

using engine::SceneLoader;

namespace {

// The comma goes before each entry except the first, so a count of 2 gives [x,x] and 0 gives [].
std::string Children(std::size_t count, const std::string& child) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i) list += (i ? "," : "") + child;
    return "[" + list + "]";
}

class ObjectCapTest : public testing_support::WorldFixture {};

TEST_F(ObjectCapTest, AFileMakingMoreObjectsThanTheCapIsRefusedItsPrefabsCounted) {
    const testing_support::DataRoot data;
    const std::size_t cap = SceneLoader::kMostObjects;
    // One instance makes 100 objects, the root and its 99 children. If the cap were 1000, the last
    // case would place 1000 / 100 + 1 = 11 instances, or 1100 objects, from a short scene file.
    data.Write("prefabs/Hundred.json", "{\"name\": \"H\", \"children\": " + Children(99, "{\"name\": \"c\"}") + "}");
    // Row counts too: cap - 1 children land exactly on the cap, and cap children go one past it.
    const struct {
        const char* label;
        std::string children;
        bool refused;
        const char* file;  // where the cap is met
    } cases[] = {
        {"at the cap", Children(cap - 1, "{\"name\": \"c\"}"), false, ""},
        {"one past", Children(cap, "{\"name\": \"c\"}"), true, "scenes/Many.json"},
        {"through prefab instances", Children(cap / 100 + 1, "{\"prefab\": \"prefabs/Hundred.json\"}"), true,
         "prefabs/Hundred.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        data.Write("scenes/Many.json", "{\"objects\": [{\"name\": \"Row\", \"children\": " + c.children + "}]}");
        engine::InertScene scratch("cap");
        try {
            SceneLoader::BuildScene(scratch.scene(), "scenes/Many.json");
            EXPECT_FALSE(c.refused) << "built";
        } catch (const engine::DataError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_EQ(e.file, c.file);
            EXPECT_NE(std::string(e.what()).find("more than " + std::to_string(cap) + " objects in one load"),
                      std::string::npos)
                << e.what();
            // The limit is met part way through a build, so the roots made before it must be gone
            // again.
            EXPECT_TRUE(scratch.scene().GetRootGameObjects().empty());
        }
    }
}

}  // namespace
