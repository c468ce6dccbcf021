/*
 * Feeds CSV text to LanguageSourceReader::Read and checks both halves of its result: the language
 * source it built and the list of problems it met. Read goes on after a bad row, so the table of
 * faulty inputs states the problems in the order they are reported and the terms that survive. One
 * parameterised test walks that table. Load is checked last, on files written below a test data
 * root: it throws a DataError for broken or missing data instead of handing back a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/i18n/LanguageSourceReader.h"
#include "tests/support/DataRoot.h"

using engine::DataError;
using engine::LanguageSourceReader;

namespace {

const std::string kHeader = "term,type,description,English [en],Spanish [es]\n";

TEST(LanguageSourceReader, KeepsLanguagesTermOrderDescriptionsAndQuotedTexts) {
    // The second row exercises quoting: a comma and a line break inside quotes belong to the cell,
    // and a doubled quote reads as one quote character.
    const auto result = LanguageSourceReader::Read(kHeader +
                                                       "TEXTOS/B,Text,Second in the file,Bee,Abeja\n"
                                                       "TEXTOS/A,Text,\"Shown on the HUD, top\",\"Two\nlines\",\"Dos \"\"líneas\"\"\"\n"
                                                       "CARS/CAR_01,Text,Garage name of vehicle 1,Rocket,Cohete\n",
                                                   "i18n/T.csv");
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(result.problems.empty()) << result.problems.front().what();
    const auto& source = result.source;
    EXPECT_EQ(source.Languages(), (std::vector<std::string>{"English", "Spanish"}));
    // The header cell "Spanish [es]" is split into the name "Spanish" and the code "es".
    EXPECT_EQ(source.languageData()[1].code, "es");
    std::vector<std::string> order;
    for (const auto& term : source.terms()) order.push_back(term.term);
    // B stays ahead of A: terms keep the order of the rows and are not sorted.
    EXPECT_EQ(order, (std::vector<std::string>{"TEXTOS/B", "TEXTOS/A", "CARS/CAR_01"}));
    EXPECT_EQ(source.Description("TEXTOS/A"), "Shown on the HUD, top");
    EXPECT_EQ(source.GetTranslation("TEXTOS/A", "English"), "Two\nlines");
    EXPECT_EQ(source.GetTranslation("TEXTOS/A", "Spanish"), "Dos \"líneas\"");
    EXPECT_EQ(source.file(), "i18n/T.csv");
}

// One problem a case should yield. Place and field must match exactly, while reason need only
// occur somewhere in the reported reason. An empty field stands for a fault of the whole line
// rather than of one column.
struct Expected {
    std::string place;
    std::string field;
    std::string reason;
};

struct ProblemCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    std::string text;
    std::vector<Expected> problems;
    // Ids of the terms still in the source after the faults, in row order.
    std::vector<std::string> termsKept;
};

class ReaderProblemTable : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ReaderProblemTable, NamesLineAndColumnOfEachFaultAndKeepsGoing) {
    const ProblemCase& c = GetParam();
    const auto result = LanguageSourceReader::Read(c.text, "i18n/T.csv");
    // Fatal on a mismatch, because the loop below indexes both lists by the same number.
    ASSERT_EQ(result.problems.size(), c.problems.size());
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
        const DataError& problem = result.problems[i];
        EXPECT_EQ(problem.file, "i18n/T.csv");
        EXPECT_EQ(problem.objectPath, c.problems[i].place) << problem.what();
        EXPECT_EQ(problem.field, c.problems[i].field) << problem.what();
        EXPECT_NE(problem.reason.find(c.problems[i].reason), std::string::npos) << problem.what();
    }
    std::vector<std::string> kept;
    for (const auto& term : result.source.terms()) kept.push_back(term.term);
    EXPECT_EQ(kept, c.termsKept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderProblemTable,
    ::testing::Values(
        ProblemCase{"duplicate_names_its_first_line",
                    kHeader + "T/A,Text,d,a,a\nT/B,Text,d,b,b\nT/A,Text,d,c,c\n",
                    {{"line 4", "term", "duplicate term 'T/A' (first on line 2)"}},
                    {"T/A", "T/B"}},
        ProblemCase{"duplicate_after_multiline_cell_counts_real_lines",
                    kHeader + "T/A,Text,d,\"x\ny\",a\nT/A,Text,d,b,b\n",
                    {{"line 4", "term", "(first on line 2)"}},
                    {"T/A"}},
        ProblemCase{"too_few_and_too_many_cells",
                    kHeader + "T/A,Text,d,a\nT/B,Text,d,b,b,extra\nT/C,Text,d,c,c\n",
                    {{"line 2", "", "has 4 cells, the header 5"}, {"line 3", "", "has 6 cells, the header 5"}},
                    {"T/C"}},
        ProblemCase{"unquoted_comma_in_text_is_a_cell_count_fault", kHeader + "T/A,Text,d,Hello, world,Hola\n",
                    {{"line 2", "", "has 6 cells"}},
                    {}},
        ProblemCase{"bad_terms",
                    kHeader + "NOSLASH,Text,d,a,a\nT/,Text,d,a,a\n/A,Text,d,a,a\nT/A/B,Text,d,a,a\nT/A B,Text,d,a,a\nT/OK,Text,d,a,a\n",
                    {{"line 2", "term", "bad term 'NOSLASH'"},
                     {"line 3", "term", "bad term 'T/'"},
                     {"line 4", "term", "bad term '/A'"},
                     {"line 5", "term", "bad term 'T/A/B'"},
                     {"line 6", "term", "bad term 'T/A B'"}},
                    {"T/OK"}},
        ProblemCase{"bad_type_keeps_the_term", kHeader + "T/A,text,d,a,a\n",
                    {{"line 2", "type", "bad type 'text' (term 'T/A')"}},
                    {"T/A"}},
        ProblemCase{"each_empty_cell_named_by_its_column", kHeader + "T/A,Text,,a,\n,Text,d,b,b\n",
                    {{"line 2", "description", "empty cell (term 'T/A')"},
                     {"line 2", "Spanish [es]", "empty cell (term 'T/A')"},
                     {"line 3", "term", "empty cell"}},
                    {"T/A"}},
        ProblemCase{"syntax_fault_is_one_problem", kHeader + "T/A,Text,d,\"open,a\n",
                    {{"line 2", "", "never closes"}},
                    {}},
        ProblemCase{"empty_file", "", {{"line 1", "", "the file is empty"}}, {}},
        ProblemCase{"header_columns",
                    "key,type,desc,English [en],Spanish,Catalan [CA],English [en]\nT/A,Text,d,a,b,c,d\n",
                    {{"line 1", "", "column 1 must be 'term', got 'key'"},
                     {"line 1", "", "column 3 must be 'description', got 'desc'"},
                     {"line 1", "Spanish", "'Name [code]'"},
                     {"line 1", "Catalan [CA]", "'Name [code]'"},
                     {"line 1", "English [en]", "has a column already"}},
                    {"T/A"}},
        ProblemCase{"header_without_languages", "term,type,description\nT/A,Text,d\n",
                    {{"line 1", "", "names no language column"}},
                    {"T/A"}}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST(LanguageSourceReader, LoadRefusesBrokenDataWithTheFirstFaultAndTheCountOfTheRest) {
    testing_support::DataRoot root;
    root.Write("i18n/Bad.csv", kHeader + "T/A,Text,d,a\nT/B,Text,,b,b\nT/C,Kind,d,c,c\n");
    try {
        LanguageSourceReader::Load("i18n/Bad.csv");
        // Reached only if Load did not throw; FAIL then leaves the test at once.
        FAIL() << "loaded broken data";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "i18n/Bad.csv");
        EXPECT_EQ(e.objectPath, "line 2");
        EXPECT_NE(e.reason.find("and 2 more"), std::string::npos) << e.what();
    }
    root.Write("i18n/Good.csv", kHeader + "T/A,Text,d,a,b\n");
    EXPECT_EQ(LanguageSourceReader::Load("i18n/Good.csv").GetTranslation("T/A", "Spanish"), "b");
    // An absent file is reported with the same exception type as bad content.
    EXPECT_THROW(LanguageSourceReader::Load("i18n/Missing.csv"), DataError);
}

}  // namespace
