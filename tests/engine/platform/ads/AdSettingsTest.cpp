/*
 * Checks how ad settings come out of JSON: absent keys fall back to the struct's own defaults,
 * while wrong types, out-of-range values and unknown keys raise a DataError. The first two tests
 * hand Parse a document together with a file name, which has to resurface in the error. The last
 * one goes through Load, which depends on the process-wide resource root.
 */
#include "engine/platform/ads/AdSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/data/DataError.h"
#include "engine/data/Resources.h"

using engine::AdSettings;
using engine::DataError;
using nlohmann::json;

namespace {

TEST(AdSettingsTest, MissingKeysKeepTheirDefaults) {
    const AdSettings settings = AdSettings::Parse(json::parse(R"({"showSeconds": 5, "failShow": true})"), "ads.json");
    EXPECT_EQ(settings.showSeconds, 5.0);
    EXPECT_TRUE(settings.failShow);
    // Compared with a default-constructed AdSettings, not a literal, so the defaults can change
    // without breaking this test.
    EXPECT_EQ(settings.loadDelaySeconds, AdSettings{}.loadDelaySeconds);
    EXPECT_EQ(settings.provider, AdSettings{}.provider);
    EXPECT_FALSE(settings.failLoad);
}

TEST(AdSettingsTest, BadValuesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // An unknown key such as "fail" is refused, so a misspelt name can't silently leave a default
    // in place. The array is wrong as a whole, hence the empty field.
    const Case cases[] = {
        {R"({"loadDelaySeconds": -0.5})", "loadDelaySeconds"},
        {R"({"loadDelaySeconds": "2"})", "loadDelaySeconds"},
        {R"({"showSeconds": -1})", "showSeconds"},
        {R"({"provider": ""})", "provider"},
        {R"({"failShow": 1})", "failShow"},
        {R"({"failLoad": "yes"})", "failLoad"},
        {R"({"fail": true})", "fail"},
        {R"([])", ""},
    };
    for (const Case& c : cases) {
        try {
            AdSettings::Parse(json::parse(c.json), "platform/ads.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, "platform/ads.json") << c.json;
            EXPECT_EQ(e.field, c.field) << e.what();
        }
    }
}

TEST(AdSettingsTest, TheShippedSettingsLoadAndFailNothing) {
    const std::filesystem::path previous = engine::Resources::root();
    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    const AdSettings settings = AdSettings::Load();
    // Put back before the checks, since other tests in this process share the root.
    engine::Resources::SetRoot(previous);
    EXPECT_GT(settings.loadDelaySeconds, 0.0);
    EXPECT_GT(settings.showSeconds, 0.0);
    EXPECT_FALSE(settings.failLoad);
    EXPECT_FALSE(settings.failShow);
}

}  // namespace
