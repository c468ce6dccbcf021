/*
 * Checks the list of button sprites that DebugUIRoot logs for the objects below its own. The test
 * builds a small tree with one object for each rule, activates the root, runs a frame and compares
 * the whole log.
 */
#include "game/core/DebugUIRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/SpriteTexture.h"
#include "engine/ui/UISprite.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

class DebugUIRootTest : public testing_support::WorldFixture {
protected:
    engine::GameObject* WithSprite(const char* name, const engine::SpriteTexture* sprite, engine::Transform* parent) {
        engine::GameObject* object = Make(name, parent);
        object->AddComponent<engine::UISprite>()->SetSprite(sprite);
        return object;
    }
};

TEST_F(DebugUIRootTest, ListsTheButtonAtlasSpritesBelowItsObjectBetweenTwoRules) {
    const engine::SpriteTexture play("Play", "Botones1", {}, 0);
    const engine::SpriteTexture shop("Shop", "Botones2", {}, 0);
    const engine::SpriteTexture panel("Panel", "UI", {}, 0);
    const engine::SpriteTexture other("Own", "Botones1", {}, 0);

    engine::GameObject* root = Make("GUI");
    // Kept inactive while the tree is built, so the listing starts only once every child is in
    // place and the log is being captured.
    root->SetActive(false);
    root->AddComponent<DebugUIRoot>();
    root->AddComponent<engine::UISprite>()->SetSprite(&other);  // its own object is not below it
    engine::GameObject* menu = WithSprite("Menu", &panel, root->transform());
    WithSprite("PlayButton", &play, menu->transform());
    // An inactive object is still listed.
    WithSprite("ShopButton", &shop, root->transform())->SetActive(false);
    WithSprite("Empty", nullptr, root->transform());
    WithSprite("Outside", &play, nullptr);

    testing_support::LogCapture log;
    root->SetActive(true);
    world().Frame(0.02);

    const std::string rule(62, '+');
    // Play comes first because it lies under Menu, which was added before ShopButton. Menu's own
    // sprite is from another atlas, Empty has no sprite, and Outside is not below the root.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{rule, "Botones1 Play", "Botones2 Shop", rule}));
}

}  // namespace
