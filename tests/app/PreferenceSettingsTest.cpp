/*
 * Checks how key and value texts are applied to the preference store: a new key gets its kind from
 * the text, an existing key keeps its own, and one bad entry rejects the whole list. Keys starting
 * with Dev. go to DevSettings instead of the store. Both are reached through static calls and
 * outlive a test, so the fixture clears them around each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/PreferenceSettings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/DevSettings.h"

namespace {

using app::PreferenceSettings;
using engine::PlayerPrefs;
using Kind = engine::PrefsStore::Kind;

class PreferenceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        DevSettings::Reset();
    }
};

TEST_F(PreferenceSettingsTest, ANewKeyTakesTheKindItsTextReadsAs) {
    PreferenceSettings::Apply({{"Coin", "300"}, {"Volume", "0.5"}, {"Tutorial", "False"}, {"Big", "3000000000"}});
    EXPECT_EQ(PlayerPrefs::KindOf("Coin"), Kind::Int);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 300);
    EXPECT_EQ(PlayerPrefs::KindOf("Volume"), Kind::Float);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("Tutorial"), "False");
    // Past an int it is no whole number the store can hold; a float would round it.
    EXPECT_EQ(PlayerPrefs::KindOf("Big"), Kind::Float);
}

// Read as new keys, 12 and 3 would both become whole numbers. Here the kinds already stored win,
// so 12 stays text and 3 is saved as 3.0.
TEST_F(PreferenceSettingsTest, AKeyAlreadySetKeepsItsKind) {
    PlayerPrefs::SetString("Symbol", "0");
    PlayerPrefs::SetFloat("Speed", 1.0f);
    PreferenceSettings::Apply({{"Symbol", "12"}, {"Speed", "3"}});
    EXPECT_EQ(PlayerPrefs::GetString("Symbol"), "12");
    EXPECT_EQ(PlayerPrefs::KindOf("Speed"), Kind::Float);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Speed"), 3.0f);
}

TEST_F(PreferenceSettingsTest, AValueThatDoesNotFitItsKeyIsRefusedAndNothingIsSet) {
    struct Case {
        const char* key;
        const char* value;
        const char* message;
    };
    PlayerPrefs::SetInt("Coin", 1);
    PlayerPrefs::SetFloat("Volume", 1.0f);
    // Each message is matched as a substring: the first row spells out the command-line prefix and
    // the reason, the others just the part that names the expected kind. The nan row shows that a
    // float key also refuses text that number parsers commonly accept.
    for (const Case& c : {Case{"Coin", "lots", "--set Coin=lots: 'Coin' holds a whole number, and 'lots' is not one"},
                          Case{"Coin", "2.5", "'Coin' holds a whole number"},
                          Case{"Volume", "loud", "'Volume' holds a number"},
                          Case{"Volume", "nan", "'Volume' holds a number"}}) {
        try {
            // The good pair comes first on purpose. If Apply wrote entries as it went, Fresh would
            // already be stored when the second pair threw.
            PreferenceSettings::Apply({{"Fresh", "1"}, {c.key, c.value}});
            ADD_FAILURE() << c.key << "=" << c.value << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(PlayerPrefs::HasKey("Fresh"));
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 1);
    }
}

TEST_F(PreferenceSettingsTest, ADevelopmentKeyIsHeldForTheRunAndNeverSaved) {
    // An ordinary key sits between two development keys, so the split is made per entry and not
    // for the list as a whole.
    PreferenceSettings::Apply({{"Dev.ItemPattern", "46"}, {"Tutorial", "False"}, {"Dev.RaceTime", "61"}});
    EXPECT_EQ(DevSettings::ItemPattern(100), 46);
    EXPECT_EQ(DevSettings::RaceTime(), 61.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Dev.ItemPattern"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Dev.RaceTime"));
    EXPECT_EQ(PlayerPrefs::GetString("Tutorial"), "False");
}

TEST_F(PreferenceSettingsTest, ABadDevelopmentKeyLeavesEverythingUnset) {
    // The first list fails on an unknown development name, the second on an ordinary value after a
    // valid development key. Neither store may keep the entries that preceded the bad one.
    for (const std::vector<app::AppOptions::PreferenceSetting>& settings :
         {std::vector<app::AppOptions::PreferenceSetting>{{"Fresh", "1"}, {"Dev.ItemPattern", "1"}, {"Dev.Nope", "1"}},
          std::vector<app::AppOptions::PreferenceSetting>{{"Dev.ItemPattern", "1"}, {"Coin", "lots"}}}) {
        // Coin must already hold a whole number for lots to be refused; as a new key it would
        // simply be stored as text.
        PlayerPrefs::SetInt("Coin", 1);
        EXPECT_THROW(PreferenceSettings::Apply(settings), std::invalid_argument);
        EXPECT_FALSE(PlayerPrefs::HasKey("Fresh"));
        EXPECT_FALSE(DevSettings::ItemPattern(100));
    }
}

}  // namespace
