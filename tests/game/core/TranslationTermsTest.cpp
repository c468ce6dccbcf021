/*
 * Writes a small data root with a vehicle catalogue and a terms file, then compares the exact
 * lines TranslationTerms::CheckData returns. TermsWithout takes its rows from the named terms
 * themselves, so the tests keep up when that list changes, and each test leaves out or adds just
 * the rows it is about. The last test checks how an index becomes a term name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/services/TranslationTerms.h"
#include "tests/support/DataRoot.h"

namespace {

// Five columns; a row with fewer fields counts as faulty.
const std::string kHeader = "term,type,description,English [en],Spanish [es]\n";

// A terms file with every named term but `left`, plus `extra` rows.
std::string TermsWithout(std::string_view left, const std::string& extra = "") {
    // A `left` that matches no named term leaves nothing out.
    std::string text = kHeader;
    for (std::string_view term : TranslationTerms::Named())
        if (term != left) text += std::string(term) + ",Text,Where it shows,Text,Texto\n";
    return text + extra;
}

// The ids count from 0 while the names in the terms file count from 1: car_00 goes with
// CARS/CAR_01.
std::string Catalogue(int vehicles) {
    std::string list;
    for (int i = 0; i < vehicles; ++i)
        list += std::string(i ? "," : "") + "{\"id\": \"car_0" + std::to_string(i) + "\", \"vehicleResourcesPath\": \"prefabs/V.json\"}";
    return "{\"vehicles\": [" + list + "]}";
}

class TranslationTermsTest : public ::testing::Test {
protected:
    // Every vehicle of the catalogue points to this one prefab, so their paths lead to a real
    // file.
    void SetUp() override { root.Write("prefabs/V.json", "{\"name\": \"V\"}"); }
    std::vector<std::string> Check() const { return TranslationTerms::CheckData({}); }
    testing_support::DataRoot root;
};

TEST_F(TranslationTermsTest, EveryNamedTermAndEveryVehicleNameIsThere) {
    root.Write("catalog/Purchases Manager.json", Catalogue(2));
    root.Write("i18n/Terms.csv", TermsWithout("", "CARS/CAR_01,Text,d,A,A\nCARS/CAR_02,Text,d,B,B\n"));
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(TranslationTermsTest, AMissingNamedTermIsNamed) {
    root.Write("catalog/Purchases Manager.json", Catalogue(1));
    root.Write("i18n/Terms.csv", TermsWithout("TEXTOS/TEXTO_27", "CARS/CAR_01,Text,d,A,A\n"));
    EXPECT_EQ(Check(), std::vector<std::string>{"i18n/Terms.csv: missing term 'TEXTOS/TEXTO_27' (the game shows it)"});
}

TEST_F(TranslationTermsTest, EachCatalogueVehicleNeedsItsName) {
    root.Write("catalog/Purchases Manager.json", Catalogue(3));
    // Only the second of three names is there. The lines give the vehicle's index from 0 but the
    // term's number from 1, so vehicles[2] lacks CARS/CAR_03.
    root.Write("i18n/Terms.csv", TermsWithout("", "CARS/CAR_02,Text,d,B,B\n"));
    EXPECT_EQ(Check(), (std::vector<std::string>{
                           "i18n/Terms.csv: missing term 'CARS/CAR_01' (the name of vehicles[0] in catalog/Purchases Manager.json)",
                           "i18n/Terms.csv: missing term 'CARS/CAR_03' (the name of vehicles[2] in catalog/Purchases Manager.json)"}));
}

TEST_F(TranslationTermsTest, AnUnreadableCatalogueLeavesOnlyTheNamedTerms) {
    // A number where the list should be: no vehicle name is asked for, and the catalogue itself
    // gets no line from this check.
    root.Write("catalog/Purchases Manager.json", "{\"vehicles\": 5}");
    root.Write("i18n/Terms.csv", TermsWithout(""));
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(TranslationTermsTest, AFileWithFaultsStillHasItsGoodTermsCounted) {
    // The faulty rows are the language-source check's; only the term that is really absent shows here.
    root.Write("catalog/Purchases Manager.json", Catalogue(1));
    // The car's row lacks a description and a Spanish text, and the BROKEN row has four fields
    // instead of five. The car's term still counts as present.
    root.Write("i18n/Terms.csv", TermsWithout("TEXTOS/TEXTO_01", "CARS/CAR_01,Text,,A,\nBROKEN,Text,d,a\n"));
    EXPECT_EQ(Check(), std::vector<std::string>{"i18n/Terms.csv: missing term 'TEXTOS/TEXTO_01' (the game shows it)"});
}

TEST_F(TranslationTermsTest, NoTermsFileIsOneLine) {
    const auto lines = Check();
    // One line for the whole file, not one for each term that cannot be found in it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("i18n/Terms.csv: no such file")) << lines[0];
}

TEST(TranslationTermsEntryName, NumbersFromOneWithAtLeastTwoDigits) {
    struct Case {
        std::size_t index;
        const char* term;
    };
    // The number is index + 1, padded to two digits but not cut to them: 8 gives 09, 9 gives 10,
    // 99 gives 100.
    for (const Case& c : {Case{0, "CARS/CAR_01"}, Case{8, "CARS/CAR_09"}, Case{9, "CARS/CAR_10"}, Case{11, "CARS/CAR_12"},
                          Case{99, "CARS/CAR_100"}})
        EXPECT_EQ(TranslationTerms::EntryName(TranslationTerms::kVehicleNamePrefix, c.index), c.term);
    EXPECT_EQ(TranslationTerms::EntryName("SKINS/SKIN_", 2), "SKINS/SKIN_03");
}

}  // namespace
