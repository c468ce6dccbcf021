/*
 * Checks how UI components are read from prefab data: that field values arrive, that references
 * between objects resolve, that copies refer to their own parts, and that bad values are refused
 * with a message naming the field. Each test hands JSON to Build, which writes it to a temporary
 * data root and loads it into the active scene. The results are then read through Find by path
 * below the prefab's root. Most checks need no frame; the anchor test steps one so that the
 * widgets get placed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using engine::GameObject;

// UI objects written as prefab files in a fresh data root.
class UIDataTest : public ui_tests::UITestScene {
protected:
    // The previous root must be read before SetRoot replaces it, since the setting is global and
    // outlives the fixture.
    void SetUp() override {
        UITestScene::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(root_);
    }
    // The world goes first, while its data root is still in place; then the old root is put back
    // so that later tests in the process are not left with this directory.
    void TearDown() override {
        UITestScene::TearDown();
        engine::Resources::SetRoot(previousRoot_);
    }

    // Every call writes the same file, replacing the text before it, so a test may build many
    // prefabs in turn. The result has no parent, so a prefab that depends on a UIRoot must bring
    // its own.
    GameObject* Build(const std::string& prefab) {
        fs::create_directories(root_ / "prefabs");
        // The unnamed stream closes at the semicolon, which gets the text onto disk before the
        // next line reads it.
        std::ofstream(root_ / "prefabs/Test.json") << prefab;
        return engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Test.json");
    }

    // The path starts below the given object and leaves out its name: "Window/Back", not
    // "Loading/Window/Back". It must exist, because the result is dereferenced at once.
    template <class T> static T* Find(GameObject* root, const char* path) {
        return root->transform()->Find(path)->gameObject()->GetComponent<T>();
    }

    testing_support::TempDir temp_;
    // Initialised from temp_, so it must stay declared after it: members are built in order of
    // declaration.
    const fs::path root_ = temp_.path();
    fs::path previousRoot_;
};

// One screen that holds a root, a panel, sprites, a label, a progress bar and a slider. The bar's
// "foreground" is a path from the prefab's root, where "." is Loading, and it names a child of the
// bar that comes later in the text. The reference can therefore not be settled while the bar's own
// fields are being read.
constexpr const char* kLoadingScreen = R"({"name": "Loading", "components": [{"type": "UIRoot", "manualHeight": 720,
 "scalingStyle": "Flexible", "minimumHeight": 600, "maximumHeight": 1000}],
 "children": [
  {"name": "Window", "components": [{"type": "UIPanel", "alpha": 0.5, "depth": 10}], "children": [
    {"name": "Back", "components": [{"type": "UISprite", "sprite": "rounded", "width": 500, "height": 300,
                                     "pivot": [0, 1], "depth": -1, "color": [0, 0, 0, 0.5], "alpha": 0.8}]},
    {"name": "Title", "transform": {"position": [0, 100, 0]},
     "components": [{"type": "UILabel", "text": "Loading", "fontSize": 40, "alignment": "Left",
                     "overflow": "Clamp", "width": 300, "height": 50}]},
    {"name": "Bar", "components": [{"type": "UIProgressBar", "value": 0.5, "width": 400, "height": 24,
                                    "backgroundSprite": "white", "foregroundSprite": null,
                                    "foregroundColor": [1, 0, 0, 1], "padding": 2, "foreground": "./Window/Bar/Fill"}],
     "children": [{"name": "Fill", "components": [{"type": "UISprite", "sprite": "bar", "pivot": [0, 0.5]}]}]},
    {"name": "Volume", "components": [{"type": "UISlider", "numberOfSteps": 11, "thumbSprite": "rounded",
                                       "thumbColor": [0, 0, 1, 1], "thumbSize": 30}]}]}]})";

TEST_F(UIDataTest, ScenesHoldUIObjectsWithEveryField) {
    // No frame is stepped in this test, so the values are those the loader left, before any layout
    // has run.
    GameObject* ui = Build(kLoadingScreen);
    const auto* uiRoot = ui->GetComponent<engine::UIRoot>();
    EXPECT_FLOAT_EQ(uiRoot->manualHeight(), 720.0f);
    EXPECT_EQ(uiRoot->scalingStyle(), engine::UIRoot::Scaling::Flexible);
    EXPECT_FLOAT_EQ(uiRoot->minimumHeight(), 600.0f);
    EXPECT_FLOAT_EQ(uiRoot->maximumHeight(), 1000.0f);
    auto* panel = Find<engine::UIPanel>(ui, "Window");
    EXPECT_FLOAT_EQ(panel->alpha(), 0.5f);
    EXPECT_EQ(panel->depth(), 10);
    auto* back = Find<engine::UISprite>(ui, "Window/Back");
    // Sprites are named in the data and compared here by address, so the loader must hand out the
    // library's own entry.
    EXPECT_EQ(back->sprite(), engine::SpriteLibrary::Find("rounded"));
    EXPECT_EQ(back->width(), 500.0f);
    EXPECT_EQ(back->height(), 300.0f);
    EXPECT_EQ(back->pivot(), glm::vec2(0, 1));
    EXPECT_EQ(back->depth(), -1);
    // The colour's own alpha of 0.5 and the widget's alpha of 0.8 are separate fields; reading
    // either must not give their product, 0.4.
    EXPECT_EQ(back->color(), glm::vec4(0, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(back->alpha(), 0.8f);
    // The draw depth adds the panel's depth to the widget's: 10 + (-1) = 9.
    EXPECT_EQ(back->drawDepth(), 9);
    auto* title = Find<engine::UILabel>(ui, "Window/Title");
    EXPECT_EQ(title->text(), "Loading");
    EXPECT_EQ(title->fontSize(), 40);
    EXPECT_EQ(title->alignment(), engine::TextAlignment::Left);
    EXPECT_EQ(title->overflow(), engine::UILabel::Overflow::Clamp);
    auto* bar = Find<engine::UIProgressBar>(ui, "Window/Bar");
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_EQ(bar->backgroundSprite(), engine::SpriteLibrary::Find("white"));
    // An explicit null in the data means no sprite; it is neither an error nor a name to look up.
    EXPECT_EQ(bar->foregroundSprite(), nullptr);
    EXPECT_EQ(bar->foregroundColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(bar->padding(), 2.0f);
    // The data names an object, but the field holds the sprite component found on it.
    EXPECT_EQ(bar->foreground(), Find<engine::UISprite>(ui, "Window/Bar/Fill"));
    auto* volume = Find<engine::UISlider>(ui, "Window/Volume");
    EXPECT_EQ(volume->numberOfSteps(), 11);
    EXPECT_EQ(volume->thumbSprite(), engine::SpriteLibrary::Find("rounded"));
    EXPECT_EQ(volume->thumbColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(volume->thumbSize(), 30.0f);
}

TEST_F(UIDataTest, ACopyKeepsTheFieldsAndItsForegroundIsItsOwn) {
    // The original stays in the scene beside the copy, so a reference that was merely duplicated
    // would still point at a living object and go unnoticed without the check on the foreground.
    GameObject* copy = engine::Instantiate(Build(kLoadingScreen));
    auto* bar = Find<engine::UIProgressBar>(copy, "Window/Bar");
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    // References inside the copied tree are redirected to the matching object of the copy;
    // otherwise the new bar would resize the fill of the old one.
    EXPECT_EQ(bar->foreground(), Find<engine::UISprite>(copy, "Window/Bar/Fill"));
    EXPECT_EQ(Find<engine::UILabel>(copy, "Window/Title")->text(), "Loading");
    // A library sprite lies outside the copied tree, so here the copy must share the same entry.
    EXPECT_EQ(Find<engine::UISprite>(copy, "Window/Back")->sprite(), engine::SpriteLibrary::Find("rounded"));
}

TEST_F(UIDataTest, BadUIDataIsADataErrorNamingTheField) {
    // The first text is pasted into the "components" array, so a row may hold several components
    // separated by commas, as the row with a panel followed by a scroll view does. The second is a
    // part of the expected message.
    struct Case {
        const char* component;
        const char* message;
    };
    // The rows cover unknown names, wrong types, numbers out of range, unknown fields and
    // components that lack a partner on their object. Some errors depend on more than one field: a
    // minimumHeight of 900 is positive and fails only against the maximumHeight of 800. In the
    // cycle row "." is the object itself, so its anchor leads straight back to it.
    const Case cases[] = {
        {R"({"type": "UISprite", "sprite": "hexagon"})",
         "field 'UISprite.sprite': unknown sprite \"hexagon\" (known: white, rounded, circle, bar)"},
        {R"({"type": "UISprite", "sprite": 4})", "expected a sprite name"},
        {R"({"type": "UILabel", "alignment": "Middle"})", "unknown alignment \"Middle\" (expected one of \"Left\""},
        {R"({"type": "UILabel", "overflow": 1})", "unknown overflow 1"},
        {R"({"type": "UILabel", "fontSize": 0})", "field 'UILabel.fontSize': must be positive"},
        {R"({"type": "UIProgressBar", "value": 1.5})", "field 'UIProgressBar.value': must lie in 0..1"},
        {R"({"type": "UISlider", "width": -4})", "field 'UISlider.width': must not be negative"},
        {R"({"type": "UISprite", "alpha": 2})", "field 'UISprite.alpha': must lie in 0..1"},
        {R"({"type": "UIWidget"})", "cannot be added from data"},
        {R"({"type": "UISprite", "leftAnchor": {"relative": 2}})", "field 'UISprite.leftAnchor.relative': must lie in 0..1"},
        {R"({"type": "UISprite", "topAnchor": {"target": "."}})",
         "field 'UISprite.topAnchor': the anchors' targets lead back to 'Bad' (a cycle)"},
        {R"({"type": "UISprite", "anchorUpdate": "Always"})", "unknown anchor update \"Always\""},
        {R"({"type": "UISprite", "leftAnchor": {"offset": 3}})", "unknown field of UIAnchorPoint"},
        {R"({"type": "UISprite", "spriteType": "Filled", "fillAmount": 1.5})", "field 'UISprite.fillAmount': must lie in 0..1"},
        {R"({"type": "UISprite", "fillDirection": "Radial180"})", "unknown fill direction \"Radial180\""},
        {R"({"type": "TweenPosition", "duration": -1})", "field 'TweenPosition.duration': must not be negative"},
        {R"({"type": "TweenScale", "delay": -0.5})", "field 'TweenScale.delay': must not be negative"},
        {R"({"type": "TweenAlpha", "to": 0})", "an alpha tween needs a widget or a panel on its object to fade"},
        {R"({"type": "TweenPosition", "style": "Bounce"})", "unknown tween style \"Bounce\""},
        {R"({"type": "UIPanel", "clipping": "Rect", "clipRect": [0, 0, -10, 50]})",
         "field 'UIPanel.clipRect': its width and height must not be negative"},
        {R"({"type": "UIPanel", "clipping": "Soft"})", "unknown clipping \"Soft\""},
        {R"({"type": "UIScrollView"})", "a scroll view needs a UIPanel with clipping Rect on its object"},
        {R"({"type": "UIPanel", "clipping": "Rect"}, {"type": "UIScrollView"})",
         "field 'UIScrollView.content': must name an object below the scroll view"},
        {R"({"type": "UICenterOnChild"})", "centring on a child needs its object to be the content of a UIScrollView"},
        {R"({"type": "UIGrid", "cellHeight": -1})", "field 'UIGrid.cellHeight': must not be negative"},
        {R"({"type": "UISpriteMask", "size": [10, -1]})", "field 'UISpriteMask.size': must not be negative"},
        {R"({"type": "UISpriteMask", "texture": "NoSuchMask"})", "unknown texture 'NoSuchMask'"},
        {R"({"type": "UITexture", "texture": "NoSuchPicture"})", "unknown texture 'NoSuchPicture'"},
        {R"({"type": "UIRoot", "manualHeight": 0})", "field 'UIRoot.manualHeight': must be positive"},
        {R"({"type": "UIRoot", "minimumHeight": -1})", "field 'UIRoot.minimumHeight': must be positive"},
        {R"({"type": "UIRoot", "maximumHeight": 0})", "field 'UIRoot.maximumHeight': must be positive"},
        {R"({"type": "UIRoot", "minimumHeight": 900, "maximumHeight": 800})",
         "field 'UIRoot.minimumHeight': must not be above maximumHeight"},
        {R"({"type": "UIRoot", "scalingStyle": "Stretch"})", "unknown scaling style \"Stretch\""},
    };
    for (const Case& c : cases) {
        // All rows share the same expectation lines, so the trace is what tells which component
        // failed.
        SCOPED_TRACE(c.component);
        try {
            // The object is called Bad because the message about anchor cycles quotes its name.
            Build(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
            // Reached when the loader accepts the data; without it a missing check would pass
            // silently.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

TEST_F(UIDataTest, AnchorsFromDataFollowTheirTargetsAndCopiesFollowTheirOwn) {
    // Each widget anchors just its right side, so it keeps its width and is moved. Icon hangs on
    // Coins, which itself hangs on the screen, so a right result for Icon needs Coins to be placed
    // first.
    GameObject* hud = Build(R"({"name": "Hud", "components": [{"type": "UIRoot"}], "children": [
      {"name": "Coins", "components": [{"type": "UISprite", "width": 100, "height": 40,
        "rightAnchor": {"screen": true, "relative": 1, "absolute": -10}, "anchorUpdate": "OnStart"}]},
      {"name": "Icon", "components": [{"type": "UISprite", "width": 30, "height": 30,
        "rightAnchor": {"target": "./Coins", "relative": 0, "absolute": -5}}]}]})");
    // The anchors are applied as the frame runs, so the positions mean nothing before this.
    StepFrames(1);
    // The screen's right edge is at 540 / 2 = 270. The offset brings the widget's edge to 260, and
    // half its width of 100 puts the centre at 210.
    EXPECT_FLOAT_EQ(Find<engine::UISprite>(hud, "Coins")->transform()->localPosition().x, 270.0f - 10.0f - 50.0f);
    // Relative 0 is the left edge of Coins: 210 - 50 = 160. The offset gives 155 for the icon's
    // right edge, and half its width of 30 puts the centre at 140.
    EXPECT_FLOAT_EQ(Find<engine::UISprite>(hud, "Icon")->transform()->localPosition().x, 210.0f - 50.0f - 5.0f - 15.0f);
    EXPECT_EQ(Find<engine::UISprite>(hud, "Coins")->anchorUpdate, engine::UIWidget::AnchorUpdate::OnStart);

    GameObject* copy = engine::Instantiate(hud);
    auto* copiedCoins = Find<engine::UISprite>(copy, "Coins");
    // The copied icon must follow the copied coins; left on the old target, it would move with the
    // first HUD.
    EXPECT_EQ(Find<engine::UISprite>(copy, "Icon")->rightAnchor->target.get(), copiedCoins);
    // Both anchors come from the same data, so they differ here by identity: the copy has an
    // anchor of its own, and changing one leaves the other alone.
    EXPECT_NE(copiedCoins->rightAnchor, Find<engine::UISprite>(hud, "Coins")->rightAnchor);
}

}  // namespace
