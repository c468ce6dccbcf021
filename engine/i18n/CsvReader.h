#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One record of a CSV text and the line it starts on (1-based), so errors can point at it.
struct CsvRow {
    int line = 0;
    std::vector<std::string> cells;
};

// Comma-separated text with the usual quoting: a cell in double quotes may hold commas, line
// breaks and doubled quotes (""). Lines end in "\n" or "\r\n" (a "\r\n" inside quotes reads as
// "\n"); a leading UTF-8 byte-order mark is skipped; the line break after the last record is
// optional. Cells are kept as written, spaces included.
//
// Syntax faults are DataErrors naming the file and line: a quote that never closes (the line it
// opened on), text after a closing quote, a quote inside an unquoted cell.
class CsvReader {
public:
    static std::vector<CsvRow> Read(std::string_view text, const std::string& file);
};

}  // namespace engine
