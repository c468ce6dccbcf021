/*
 * Covers how a device profile is chosen from the screen size and what then follows from it: the UI
 * root height and the phone or tablet texture. The choice is tested as a static function on plain
 * lists, while the effects need a live component built by the fixture. Screen size is global
 * state, so it is set before that component is activated and restored after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "game/ui/GUIRefresh.h"
#include "game/ui/GUIResolution.h"
#include "game/ui/GUITextureResolution.h"
#include "tests/support/WorldFixture.h"

namespace {

using Device = GUIResolution::Device;

// One input for the profile choice; the expected value is an index into the devices, or -1 when
// there is none to choose.
struct ProfileCase {
    const char* what;
    std::vector<Device> devices;
    int width;
    int height;
    bool both;
    int expected;
};

class GUIResolutionTest : public testing_support::WorldFixture {
protected:
    void TearDown() override {
        // The screen size outlives the world, so without this a test would hand its size on to the
        // next one.
        engine::Application::SetScreenSize(540, 960);
        WorldFixture::TearDown();
    }

    // The object stays inactive while the list and the flag are filled in, so activation chooses
    // the profile from the finished data and not from an empty list. The screen size must already
    // be set when this is called.
    GUIResolution& MakeResolution(std::vector<Device> devices, bool both) {
        engine::GameObject* go = Make("Resolution");
        go->SetActive(false);
        auto* resolution = go->AddComponent<GUIResolution>();
        resolution->deviceList = std::move(devices);
        resolution->useForBothLandscapePortrait = both;
        go->SetActive(true);
        return *resolution;
    }
};

TEST_F(GUIResolutionTest, ProfileChoiceByExactSizeThenNearestAspect) {
    // Aspect is width over height. For the 800 x 1280 screen it is 0.625: without the flag Tall
    // (0.5) is 0.125 away and Wide (1.6) is 0.975 away, so index 0 wins. With the flag Wide
    // matches exactly once swapped. In the tie, 1.5 and 1.7 are equally far from 1.6 and the
    // earlier entry stays.
    const std::vector<ProfileCase> cases = {
        {"an exact size wins over an earlier profile of the same aspect",
         {{"Big", 1280, 1920, 1.0f}, {"Small", 640, 960, 1.0f}}, 640, 960, false, 1},
        {"1280x800 is nearer 1.6 than 1.5", {{"A", 1500, 1000, 1.0f}, {"B", 1600, 1000, 1.0f}}, 1280, 800, false, 1},
        {"equal distances keep the first", {{"A", 150, 100, 1.0f}, {"B", 170, 100, 1.0f}}, 160, 100, false, 0},
        {"a portrait screen matches a swapped landscape size",
         {{"Tall", 500, 1000, 1.0f}, {"Wide", 1280, 800, 1.0f}}, 800, 1280, true, 1},
        {"without the flag the swapped size is only an aspect",
         {{"Tall", 500, 1000, 1.0f}, {"Wide", 1280, 800, 1.0f}}, 800, 1280, false, 0},
        {"the swapped aspect counts with the flag", {{"A", 1000, 1000, 1.0f}, {"B", 1600, 900, 1.0f}}, 900, 1600, true, 1},
        {"no profile", {}, 540, 960, true, -1},
    };
    for (const ProfileCase& c : cases)
        EXPECT_EQ(GUIResolution::ChooseDevice(c.devices, c.width, c.height, c.both), c.expected) << c.what;
}

TEST_F(GUIResolutionTest, TheRootsTakeTheProfileHeightAndASwappedProfileGivesItsWidth) {
    engine::GameObject* ui = Make("UI");
    auto* root = ui->AddComponent<engine::UIRoot>();
    root->SetScalingStyle(engine::UIRoot::Scaling::Flexible);
    engine::Application::SetScreenSize(800, 1280);
    GUIResolution& resolution = MakeResolution({{"Land", 1280, 800, 0.75f}}, true);
    ASSERT_EQ(resolution.device, 0);
    // A null panel still updates the roots. The root began as Flexible, so the change to
    // Constrained is visible.
    resolution.RefreshPanel(nullptr);
    EXPECT_EQ(root->scalingStyle(), engine::UIRoot::Scaling::Constrained);
    // Using the profile's own height without the swap would give 0.75 x 800 = 600.
    EXPECT_FLOAT_EQ(root->manualHeight(), 960.0f);  // 0.75 x the profile's width
    EXPECT_FLOAT_EQ(root->minimumHeight(), 960.0f);
    EXPECT_FLOAT_EQ(root->maximumHeight(), 960.0f);
}

TEST_F(GUIResolutionTest, TheTextureFollowsTheProfileName) {
    // Both textures carry the same name, so the checks below can tell them apart only by pointer.
    auto phone = std::make_shared<engine::Texture>("t", engine::TextureRecipe{});
    auto tablet = std::make_shared<engine::Texture>("t", engine::TextureRecipe{});
    const std::vector<std::pair<std::string, bool>> names = {
        {"iPhone4", true}, {"iPhone5", true}, {"iPad", false}, {"iPad2x", false}, {"Nexus7", false}, {"", false}};
    for (const auto& [name, isPhone] : names) {
        // The screen equals the profile's size, so the single profile is an exact match and only
        // its name varies.
        engine::Application::SetScreenSize(640, 1136);
        GUIResolution& resolution = MakeResolution({{name, 640, 1136, 1.0f}}, false);
        engine::GameObject* panel = Make("Panel");
        engine::GameObject* image = Make("Image", panel->transform());
        auto* widget = image->AddComponent<engine::UITexture>();
        auto* swap = image->AddComponent<GUITextureResolution>();
        swap->iphone = phone;
        swap->ipad = tablet;
        panel->AddComponent<GUIRefresh>();
        // The first swap happens within this frame, with no explicit refresh call.
        StepFrames(1);
        EXPECT_EQ(widget->mainTexture(), isPhone ? phone : tablet) << name;
        // Cleared so that the next check passes only if the refresh assigns the texture again.
        widget->SetMainTexture(nullptr);
        resolution.RefreshPanel(panel);  // a refresh swaps again
        EXPECT_EQ(widget->mainTexture(), isPhone ? phone : tablet) << name;
        // Both objects are destroyed and a frame is run before the next pass, so two resolution
        // components never compete.
        engine::Object::Destroy(resolution.gameObject());
        engine::Object::Destroy(panel);
        StepFrames(1);
    }
    EXPECT_FALSE(GUITextureResolution::IsPhoneProfile(nullptr));
}

TEST_F(GUIResolutionTest, AnEmptyListOrANonPositiveSizeIsADataError) {
    const std::vector<std::pair<const char*, std::vector<Device>>> bad = {
        {"empty", {}}, {"zero width", {{"A", 0, 960, 1.0f}}}, {"negative height", {{"A", 640, -1, 1.0f}}},
        {"zero pixel size", {{"A", 640, 960, 0.0f}}}};
    for (const auto& [what, devices] : bad) {
        // Built without a game object and checked by hand, since only the validation of the list
        // is under test.
        GUIResolution resolution;
        resolution.deviceList = devices;
        engine::LoadContext ctx;
        ctx.file = "scenes/Loading.json";
        EXPECT_THROW(resolution.CheckLoaded(ctx), engine::DataError) << what;
    }
}

}  // namespace
