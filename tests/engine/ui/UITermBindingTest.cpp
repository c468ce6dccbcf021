/*
 * Checks that a label with a term binding shows the translation of its term and keeps it current.
 * The localization manager's sources and language are static state shared between tests, so the
 * fixture clears them on both sides of each test and installs a small two-language source in
 * between. Each test then drives the binding through its term, its enabled flag or the current
 * language, and reads the result from the label on the same object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITermBinding.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::LocalizationManager;
using engine::UILabel;
using engine::UITermBinding;

class UITermBindingTest : public ui_tests::UITestScene {
protected:
    void SetUp() override {
        UITestScene::SetUp();
        // Clearing comes before the source is added, so a term or a stored language left by an
        // earlier test cannot decide what is shown here.
        Reset();
        auto source = std::make_shared<engine::LanguageSource>(
            "i18n/Menu.csv", std::vector<engine::LanguageData>{{"English", "en"}, {"Spanish", "es"}});
        source->AddTerm({"MENU/PLAY", "Text", "Play button", {"Play", "Jugar"}});
        source->AddTerm({"MENU/DAILY", "Text", "Daily reward", {"Daily reward", "Recompensa diaria"}});
        LocalizationManager::AddSource(source);
        LocalizationManager::SetCurrentLanguage("English");
    }
    void TearDown() override {
        // The scene goes first, so no binding of this test is still alive when its sources are
        // removed.
        UITestScene::TearDown();
        Reset();
    }
    static void Reset() {
        LocalizationManager::RemoveSources();
        engine::PlayerPrefs::DeleteKey(LocalizationManager::kLanguageKey);
    }
    UITermBinding* Bound(const char* term) {
        auto* label = Add<UILabel>("Label");
        // The binding goes on the label's own object, which is where TextOf looks the label up
        // again.
        auto* binding = label->gameObject()->AddComponent<UITermBinding>();
        binding->SetTerm(term, "MENU/SECONDARY");
        return binding;
    }
    static const std::string& TextOf(UITermBinding* b) { return b->GetComponent<UILabel>()->text(); }
};

TEST_F(UITermBindingTest, ALabelShowsItsTermAndFollowsEveryLanguageChangeWhileEnabled) {
    UITermBinding* play = Bound("MENU/PLAY");
    EXPECT_EQ(TextOf(play), "Play");
    EXPECT_EQ(play->secondaryTerm(), "MENU/SECONDARY");
    LocalizationManager::SetCurrentLanguage("Spanish");
    EXPECT_EQ(TextOf(play), "Jugar");

    play->SetEnabled(false);
    LocalizationManager::SetCurrentLanguage("English");
    EXPECT_EQ(TextOf(play), "Jugar");  // disabled: not listening
    play->SetEnabled(true);
    EXPECT_EQ(TextOf(play), "Play");  // enabled: the current language at once

    play->SetTerm("MENU/DAILY");
    EXPECT_EQ(TextOf(play), "Daily reward");
    world().DestroyImmediate(play->gameObject());
    LocalizationManager::SetCurrentLanguage("Spanish");  // nothing left to call
}

TEST_F(UITermBindingTest, AnUnknownTermShowsTheManagersAnswer) {
    testing_support::LogCapture log;
    UITermBinding* missing = Bound("MENU/NOPE");
    // The expected text is asked of the manager rather than spelled out, so this holds whatever it
    // returns for a missing term.
    EXPECT_EQ(TextOf(missing), LocalizationManager::GetTranslation("MENU/NOPE"));
    EXPECT_TRUE(log.Contains("MENU/NOPE")) << log.Text();
}

}  // namespace
