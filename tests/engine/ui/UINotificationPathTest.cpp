/*
 * Checks how an onClick entry that names its object by path is resolved when the panel prefab
 * holding the button is nested inside another prefab. Each test hands JSON fragments to Build,
 * which writes both prefab files under a temporary resource root and loads the outer one below the
 * fixture's UI root. The tests then either raise the click and read the call counter on each
 * candidate object, or catch the load error and check which file it blames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/Reflect.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/UIButton.h"
#include "tests/engine/ui/UIEventTestScene.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

// Counts the calls a path binding delivers.
class PathClickTarget final : public engine::Behaviour {
    BV_COMPONENT(PathClickTarget)
public:
    PathClickTarget() {
        // Bindings find the handler by this string, so it has to equal the "method" value in the
        // JSON.
        RegisterMethod("OnRate", [this] { ++calls; });
    }
    int calls = 0;
};
BV_REFLECT(PathClickTarget, engine::Behaviour)

namespace {

using engine::GameObject;
using engine::UIButton;

// A panel prefab whose button names an object beside the panel, which its own file cannot
// reach, placed by a GUI prefab next to that object.
class UINotificationPathTest : public ui_tests::UIEventTestScene {
protected:
    void SetUp() override {
        UIEventTestScene::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(temp_.path());
        // std::ofstream does not create folders, so without this the writes in Build would fail
        // silently.
        fs::create_directories(temp_.path() / "prefabs");
    }
    void TearDown() override {
        // The scene is torn down first, while the resource root still points at the temporary
        // folder it was loaded from.
        UIEventTestScene::TearDown();
        engine::Resources::SetRoot(previousRoot_);
    }

    // Both arguments are comma-separated JSON objects pasted between the brackets of an array, so
    // one call can supply several bindings or children.
    GameObject* Build(const std::string& binding, const std::string& guiChildren) {
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before the loader reads them. Opening truncates, so a later call replaces the
        // earlier prefabs.
        std::ofstream(temp_.path() / "prefabs/Options.json")
            << R"({"name": "Options", "children": [{"name": "RateBtt", "components": [
                  {"type": "UISprite"}, {"type": "UIButton", "onClick": [)" + binding + "]}]}]}";
        std::ofstream(temp_.path() / "prefabs/Gui.json")
            << R"({"name": "Gui", "components": [{"type": "UIRoot"}], "children": [)" + guiChildren + "]}";
        return engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Gui.json", root->transform());
    }
    static UIButton& ButtonIn(GameObject& gui, const char* panelPath) {
        return *gui.transform()->Find(std::string(panelPath) + "/RateBtt")->gameObject()->GetComponent<UIButton>();
    }
    static int CallsOn(GameObject& gui, const char* path) {
        return gui.transform()->Find(path)->gameObject()->GetComponent<PathClickTarget>()->calls;
    }

    testing_support::TempDir temp_;
    fs::path previousRoot_;
};

constexpr const char* kRateMe = R"({"name": "RateMe", "components": [{"type": "PathClickTarget"}]})";

TEST_F(UINotificationPathTest, APathBindingReachesTheNearestObjectAtThatPathAboveTheButton) {
    const std::string nested = R"({"name": "Menu", "children": [{"prefab": "prefabs/Options.json"}, )" +
                               std::string(kRateMe) + "]}, " + kRateMe;
    GameObject* gui = Build(R"({"path": "RateMe", "method": "OnRate"}, {"path": "RateMe", "method": "OnRate"})",
                            nested);
    UIButton& button = ButtonIn(*gui, "Menu/Options");
    button.onClick.Raise(button.gameObject());
    EXPECT_EQ(CallsOn(*gui, "Menu/RateMe"), 2) << "both bindings, the nearest match";
    EXPECT_EQ(CallsOn(*gui, "RateMe"), 0);

    // Once that object is gone the next one up takes the call.
    gui->transform()->Find("Menu/RateMe")->gameObject()->name = "Gone";
    // Both bindings look past the renamed object without a reload, so the outer counter goes from
    // 0 to 2.
    button.onClick.Raise(button.gameObject());
    EXPECT_EQ(CallsOn(*gui, "RateMe"), 2);
}

TEST_F(UINotificationPathTest, APathThatReachesNoHandlerIsADataErrorOfTheIncludingFile) {
    const struct {
        const char* binding;
        const char* file;
        const char* message;
    } cases[] = {
        {R"({"path": "RateMee", "method": "OnRate"})", "prefabs/Gui.json",
         R"(field 'UIButton.onClick[0]': no object at "path": "RateMee")"},
        {R"({"path": "RateMe", "method": "OnRaet"})", "prefabs/Gui.json",
         R"(field 'UIButton.onClick[0]': no behaviour on 'RateMe' ("path": "RateMe") has a method 'OnRaet')"},
        {R"({"target": ".", "path": "RateMe", "method": "OnRate"})", "prefabs/Options.json",
         "field 'UIButton.onClick[0]': the binding names its object twice"},
    };
    // The first two bindings can only fail once the surroundings are known, so Gui.json is blamed;
    // the third is already contradictory within Options.json.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binding);
        try {
            Build(c.binding, std::string(R"({"prefab": "prefabs/Options.json"}, )") + kRateMe);
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, c.file);
            // The object path leads to the button even when the file blamed is the including one.
            EXPECT_NE(e.objectPath.find("Options/RateBtt"), std::string::npos) << e.objectPath;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
