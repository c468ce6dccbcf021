/*
 * Checks how development settings given as text are parsed, stored and read back. Set takes a key
 * and a text and throws invalid_argument with a message that names the fault, and the getters
 * return an empty optional until their key is set. A pattern number is checked twice: against a
 * fixed range when it is set, and against the road's number of patterns when it is read.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/DevSettings.h"

namespace {

class DevSettingsTest : public ::testing::Test {
protected:
    // The settings are static, so a value left here would reach the next test.
    void TearDown() override { DevSettings::Reset(); }
};

TEST_F(DevSettingsTest, AValueIsReadByTheKindAndRangeOfItsKey) {
    struct Case {
        const char* key;
        const char* text;
        double value;
    };
    // The pattern keys take whole numbers and are tried at both ends of their range, 0 and 9999,
    // while the race time also takes a fraction.
    for (const Case& c : {Case{"Dev.ItemPattern", "46", 46}, Case{"Dev.ItemPattern", "0", 0},
                          Case{"Dev.BuildingPattern", "9999", 9999}, Case{"Dev.RaceTime", "61.5", 61.5},
                          Case{"Dev.RaceTime", "0", 0}}) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        EXPECT_EQ(DevSettings::Parse(c.key, c.text), c.value);
    }
}

TEST_F(DevSettingsTest, ABadSettingIsRefusedNamingItAndWhatIsWrong) {
    struct Case {
        const char* key;
        const char* text;
        const char* message;
    };
    // Each message is searched for as a part of the error text, so some rows give only the piece
    // that matters. The text inf is refused as not a number, not as out of range.
    for (const Case& c : {
             Case{"Dev.ItemPatern", "3", "--set Dev.ItemPatern=3: no such development key; known: Dev.ItemPattern, "},
             Case{"Dev.", "3", "no such development key"},
             Case{"Dev.ItemPattern", "4.5", "--set Dev.ItemPattern=4.5: '4.5' is not a whole number"},
             Case{"Dev.ItemPattern", "", "'' is not a whole number"},
             Case{"Dev.ItemPattern", "12x", "'12x' is not a whole number"},
             Case{"Dev.ItemPattern", "-1", "--set Dev.ItemPattern=-1: out of range, 0 to 9999"},
             Case{"Dev.RaceTime", "soon", "'soon' is not a number"},
             Case{"Dev.RaceTime", "inf", "'inf' is not a number"},
             Case{"Dev.RaceTime", "-0.5", "out of range, 0 to 100000"},
         }) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        try {
            DevSettings::Set(c.key, c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // None of the refused settings may leave a value behind.
    EXPECT_FALSE(DevSettings::ItemPattern(100));
    EXPECT_FALSE(DevSettings::RaceTime());
}

TEST_F(DevSettingsTest, AValueHoldsUntilResetAndTheLastOneWins) {
    EXPECT_FALSE(DevSettings::ItemPattern(100));
    DevSettings::Set("Dev.ItemPattern", "12");
    DevSettings::Set("Dev.ItemPattern", "46");
    DevSettings::Set("Dev.RaceTime", "60.25");
    EXPECT_EQ(DevSettings::ItemPattern(100), 46);
    // Setting one pattern key leaves the other unset.
    EXPECT_FALSE(DevSettings::BuildingPattern(100));
    EXPECT_EQ(DevSettings::RaceTime(), 60.25f);
    DevSettings::Reset();
    EXPECT_FALSE(DevSettings::ItemPattern(100));
    EXPECT_FALSE(DevSettings::RaceTime());
}

TEST_F(DevSettingsTest, AForcedPatternPastTheRoadsPatternsIsRefused) {
    // Set accepts 99, which lies within 0 to 9999. With 100 patterns the last index is 99 and the
    // value is used; with 99 patterns the last is 98, so reading it throws.
    DevSettings::Set("Dev.ItemPattern", "99");
    EXPECT_EQ(DevSettings::ItemPattern(100), 99);
    try {
        DevSettings::ItemPattern(99);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "--set Dev.ItemPattern=99: the road has 99 such patterns, 0 to 98");
    }
    DevSettings::Set("Dev.BuildingPattern", "0");
    // A road without patterns has no valid index, so even 0 is refused.
    EXPECT_THROW(DevSettings::BuildingPattern(0), std::invalid_argument);
}

TEST_F(DevSettingsTest, TheHelpNamesEveryKeyWithItsRange) {
    const std::string help = DevSettings::Help();
    for (const DevSettings::Key& key : DevSettings::Keys())
        EXPECT_NE(help.find("Dev." + std::string(key.name) + " ("), std::string::npos) << help;
    EXPECT_NE(help.find("Dev.RaceTime (0 to 100000): seconds on the race clock"), std::string::npos) << help;
}

}  // namespace
