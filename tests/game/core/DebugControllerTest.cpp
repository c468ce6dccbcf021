/*
 * Exercises the debug panel's actions: stepping through the languages, wiping the preferences,
 * opening the ad test screen and reloading the game. The first fixture builds the panel by hand
 * over a small language source, while the second writes two scene files and lets the scene loader
 * build them, because a reload needs real scenes. Languages, preferences, the resource root and
 * the mediation instance are global, so each fixture or test puts back what it changed.
 */
#include "game/core/DebugController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "game/core/FrameRateController.h"
#include "game/core/services/OrvaneMediation.h"
#include "game/meta/AppEventHandler.h"
#include "tests/support/FakeMediationObject.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::LocalizationManager;
using engine::PlayerPrefs;

class DebugControllerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Sources or a saved choice left by another test would change the starting language, so
        // both are dropped before the new source is added.
        ResetLanguages();
        // The order matters: ChangeLanguage steps through the languages as they are listed here,
        // and the first is the one it wraps to.
        auto source = std::make_shared<engine::LanguageSource>(
            "i18n/Terms.csv", std::vector<engine::LanguageData>{{"English", "en"}, {"Spanish", "es"}, {"French", "fr"}});
        LocalizationManager::AddSource(source);
        engine::GameObject* panel = Make("DebugPanel");
        label = Make("Language", panel->transform())->AddComponent<engine::UILabel>();
        debug = panel->AddComponent<DebugController>();
        // The handle is set after AddComponent but before any frame, so the controller has its
        // label when the first frame runs.
        debug->currentLanguageLabel = engine::Handle<engine::UILabel>(label);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        ResetLanguages();
    }
    // Run at both ends of a test. Removing the sources alone would not do, since the chosen
    // language is also kept in the preferences.
    static void ResetLanguages() {
        LocalizationManager::RemoveSources();
        PlayerPrefs::DeleteKey(LocalizationManager::kLanguageKey);
    }

    // The three locale variables are unset so that the language of the machine cannot sway the
    // starting one, which the label test expects to be English.
    testing_support::ScopedEnv lcAll{"LC_ALL", nullptr};
    testing_support::ScopedEnv lcMessages{"LC_MESSAGES", nullptr};
    testing_support::ScopedEnv lang{"LANG", nullptr};
    engine::UILabel* label = nullptr;
    DebugController* debug = nullptr;
};

TEST_F(DebugControllerTest, TheLabelShowsTheCurrentLanguageAndChangeLanguageWrapsToTheFirst) {
    StepFrames(1);
    EXPECT_EQ(label->text(), "English");
    // From English the presses give Spanish and French, the third wraps to English, and the fourth
    // shows that the cycle goes on. No frame runs in between, so the label has to change within
    // the call.
    const char* expected[] = {"Spanish", "French", "English", "Spanish"};
    for (const char* language : expected) {
        debug->ChangeLanguage();
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), language);
        EXPECT_EQ(label->text(), language);
    }
    // A change made elsewhere shows as well.
    LocalizationManager::SetCurrentLanguage("French");
    // Again no frame has run: the label follows the change itself and not the panel's own button.
    EXPECT_EQ(label->text(), "French");
}

TEST_F(DebugControllerTest, ResetDataDeletesEveryKeyOfThePreferences) {
    // One key of each stored kind, so a reset that missed a kind would show.
    PlayerPrefs::SetInt("Coins", 120);
    PlayerPrefs::SetString("Tutorial", "False");
    PlayerPrefs::SetFloat("Volume", 0.5f);
    debug->ResetData();
    for (const char* key : {"Coins", "Tutorial", "Volume"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// Notes each app id it is given instead of opening a test screen, so the test can check both the
// id and the number of calls.
class TestScreenRecorder : public testing_support::FakeMediationObject {
public:
    void InitTest(const std::string& appId) override { testScreens.push_back(appId); }
    std::vector<std::string> testScreens;
};

TEST_F(DebugControllerTest, OpenAdTestOpensTheTestScreenWithTheGamesMediationId) {
    OrvaneMediation::sharedInstance = std::make_unique<OrvaneMediation>();
    auto recorder = std::make_unique<TestScreenRecorder>();
    // Taken before the move. Moving a unique_ptr leaves the object where it is, so this pointer
    // stays good until sharedInstance is reset at the end.
    TestScreenRecorder* screens = recorder.get();
    OrvaneMediation::sharedInstance->orvane = std::move(recorder);

    debug->OpenAdTest();  // no AppEventHandler: nothing to open it with
    EXPECT_TRUE(screens->testScreens.empty());

    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);  // the hub reads its settings and the catalogue
    // The component reads its data while it is being added, so the root points at the game's data
    // just for this line.
    auto* app = Make("AppEventHandler")->AddComponent<AppEventHandler>();
    engine::Resources::SetRoot({});
    app->AppId = "5f3a9c0e7b21d4468a0c9e13";
    debug->OpenAdTest();
    // Comparing the whole list also proves that the earlier call, made without a handler, added
    // nothing.
    EXPECT_EQ(screens->testScreens, std::vector<std::string>{"5f3a9c0e7b21d4468a0c9e13"});
    world().DestroyImmediate(app->gameObject());
    // The instance is static and would otherwise carry the recorder into later tests.
    OrvaneMediation::sharedInstance.reset();
}

// Calls what it is given during its Update, as a button press would.
class PressOnUpdate : public engine::Behaviour {
public:
    // The exchange empties press before the call, so the action runs once. The function is called
    // from a temporary, which keeps it alive even if the action destroys this component.
    void Update() override {
        if (press) std::exchange(press, nullptr)();
    }
    std::function<void()> press;
};

// Reload over a loading scene whose "Utilities" is kept across loads, as the shipped one is.
class DebugControllerReloadTest : public testing_support::WorldFixture {
protected:
    // Both scene files have to be written before a test loads them by name. Only Loading holds the
    // Utilities object and only GamePlay holds the panel, so each object tells which scene it came
    // from.
    void SetUp() override {
        WorldFixture::SetUp();
        std::filesystem::create_directories(data.path() / "scenes");
        std::ofstream(data.path() / "scenes" / "Loading.json")
            << R"({"objects": [{"name": "Utilities", "components": [{"type": "AsyncTask"}, {"type": "FrameRateController"}]}]})";
        std::ofstream(data.path() / "scenes" / "GamePlay.json")
            << R"({"objects": [{"name": "DebugPanel", "components": [{"type": "DebugController"}]}]})";
        engine::Resources::SetRoot(data.path());
        engine::SceneLoader::Install(world().scenes());
    }
    void TearDown() override {
        // The world goes before the resource root is cleared, so its objects end with the root
        // they were loaded from.
        WorldFixture::TearDown();
        engine::Resources::SetRoot({});
    }

    // Looks only at the top-level objects of the persistent scene and skips any that are destroyed
    // but still listed, so a copy on its way out is not counted.
    std::vector<engine::GameObject*> Kept(const std::string& name) {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* root : world().scenes().persistentScene()->GetRootGameObjects())
            if (root->name == name && !root->isDestroyed()) found.push_back(root);
        return found;
    }

    testing_support::TempDir data;
};

TEST_F(DebugControllerReloadTest, ReloadStartsOverFromTheLoadingSceneWithoutASecondKeptCopy) {
    // Loading has to come first: it creates the Utilities object that must outlive the change to
    // GamePlay.
    world().scenes().LoadScene("Loading");
    world().scenes().LoadScene("GamePlay");
    StepFrames(2);
    ASSERT_EQ(Kept("Utilities").size(), 1u);
    // A handle turns false once its object is destroyed, whereas a plain pointer would dangle
    // after the reload.
    const engine::Handle<engine::GameObject> first(Kept("Utilities")[0]);

    auto* debug = engine::GameObject::Find("DebugPanel")->GetComponent<DebugController>();
    engine::GameObject* button = engine::GameObject::Create("Button");
    // Reload is called in the middle of a frame, while objects are being updated, as it would be
    // from a real button. The captured pointer is still good then, because the panel goes only
    // with the reload.
    button->AddComponent<PressOnUpdate>()->press = [debug] { debug->Reload(); };
    StepFrames(1);

    EXPECT_EQ(world().scenes().activeScene()->name(), DebugController::kFirstScene);
    EXPECT_FALSE(first) << "what was kept across loads survived the reload";
    ASSERT_EQ(Kept("Utilities").size(), 1u);
    ASSERT_NE(FrameRateController::Instance(), nullptr);
    // The meter's instance must belong to the new copy; a leftover reference to the old one would
    // fail here.
    EXPECT_EQ(FrameRateController::Instance()->gameObject(), Kept("Utilities")[0]);
    EXPECT_EQ(engine::GameObject::Find("DebugPanel"), nullptr);
}

}  // namespace
