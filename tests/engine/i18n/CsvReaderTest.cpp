/*
 * Runs the CSV reader over two tables of small texts, one that must be read and one that must be
 * refused. Good texts are compared cell by cell, together with the line on which each record
 * starts. Faulty ones must raise a DataError that carries the file name, the line and the reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/i18n/CsvReader.h"

using engine::CsvReader;
using engine::CsvRow;
using engine::DataError;

namespace {

using Cells = std::vector<std::vector<std::string>>;

// lines has one entry per record, numbered from 1. It can skip numbers, because a quoted cell may
// spread a record over several lines.
struct ReadCase {
    const char* name;
    std::string text;
    Cells cells;
    std::vector<int> lines;
};

class CsvReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReadTable, ReadsCellsAndTheLineEachRecordStartsOn) {
    const ReadCase& c = GetParam();
    const std::vector<CsvRow> rows = CsvReader::Read(c.text, "t.csv");
    // The rows are split into two plain lists so that a failure prints the differing cells or
    // lines directly.
    Cells cells;
    std::vector<int> lines;
    for (const CsvRow& row : rows) {
        cells.push_back(row.cells);
        lines.push_back(row.line);
    }
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReadTable,
    ::testing::Values(
        ReadCase{"plain", "a,b,c\nd,e,f\n", {{"a", "b", "c"}, {"d", "e", "f"}}, {1, 2}},
        ReadCase{"no_final_line_break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        ReadCase{"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        ReadCase{"byte_order_mark", "\xEF\xBB\xBFterm,x\n", {{"term", "x"}}, {1}},
        ReadCase{"empty_cells", ",,\n", {{"", "", ""}}, {1}},
        ReadCase{"spaces_kept", " a , b \n", {{" a ", " b "}}, {1}},
        ReadCase{"quoted_comma", "\"a, b\",c\n", {{"a, b", "c"}}, {1}},
        ReadCase{"doubled_quotes", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}, {1}},
        ReadCase{"empty_quoted", "\"\",x\n", {{"", "x"}}, {1}},
        ReadCase{"line_break_in_quotes_moves_later_lines", "\"one\ntwo\",x\nnext,y\n",
                 {{"one\ntwo", "x"}, {"next", "y"}}, {1, 3}},
        ReadCase{"crlf_in_quotes_reads_as_lf", "\"one\r\ntwo\",x\r\n", {{"one\ntwo", "x"}}, {1}},
        ReadCase{"quoted_last_cell_at_end", "a,\"b\"", {{"a", "b"}}, {1}},
        ReadCase{"blank_line_is_a_record", "a\n\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
        ReadCase{"empty_text", "", {}, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// place is compared in full with the error's object path, which the reader fills with the line;
// reason need only occur in the error's own reason.
struct FaultCase {
    const char* name;
    std::string text;
    std::string place;
    std::string reason;
};

class CsvFaultTable : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CsvFaultTable, NamesTheFileAndLine) {
    const FaultCase& c = GetParam();
    try {
        CsvReader::Read(c.text, "i18n/T.csv");
        // Without this, a reader that accepted the faulty text would pass, since the checks sit in
        // the catch block.
        FAIL() << "read without an error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "i18n/T.csv");
        EXPECT_EQ(e.objectPath, c.place);
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFaultTable,
    ::testing::Values(FaultCase{"open_quote_names_where_it_opened", "a,b\nc,\"open\nmore\nstill\n", "line 2", "never closes"},
                      FaultCase{"text_after_closing_quote", "a\n\"x\"y,z\n", "line 2", "after the closing quote"},
                      FaultCase{"quote_inside_plain_cell", "a\nb,c\"d\n", "line 2", "inside an unquoted cell"},
                      FaultCase{"lone_doubled_quote_at_end_never_closes", "x,\"\"\"", "line 1", "never closes"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
