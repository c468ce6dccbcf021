/*
 * Turns CSV text into rows of cells in a single forward scan. Rows calls Row until the text is
 * used up, Row picks the quoted or the plain reader from a cell's first character, and both stop
 * on the comma, line end or end of text that closes the cell. A syntax fault throws out of the
 * whole read, so no partial rows come back.
 */
#include "engine/i18n/CsvReader.h"

#include "engine/data/DataError.h"

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Walks the text once; `line_` counts every line break, quoted ones included.
class CsvScanner {
public:
    CsvScanner(std::string_view text, const std::string& file) : text_(text), file_(file) {
        if (text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
    }

    std::vector<CsvRow> Rows() {
        // A final line break leaves nothing to read and adds no row, while a blank line gives a
        // row with one empty cell.
        std::vector<CsvRow> rows;
        while (pos_ < text_.size()) rows.push_back(Row());
        return rows;
    }

private:
    CsvRow Row() {
        CsvRow row;
        row.line = line_;
        for (;;) {
            row.cells.push_back(Peek() == '"' ? QuotedCell() : PlainCell());
            // A comma calls for another cell, so "a," gives "a" and an empty cell.
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            SkipLineEnd();
            return row;
        }
    }

    std::string PlainCell() {
        std::string cell;
        while (pos_ < text_.size() && !AtCellEnd()) {
            if (text_[pos_] == '"') Fail(line_, "a quote inside an unquoted cell (quote the whole cell and double the quote)");
            cell += text_[pos_++];
        }
        return cell;
    }

    std::string QuotedCell() {
        const int opened = line_;
        ++pos_;
        std::string cell;
        for (;;) {
            if (pos_ >= text_.size()) Fail(opened, "a quoted cell opened here never closes");
            const char c = text_[pos_];
            if (c == '"') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    cell += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            // Stepping over the '\r' makes the next two lines see the '\n', which is counted once
            // and stored alone.
            if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
            if (text_[pos_] == '\n') ++line_;
            cell += text_[pos_++];
        }
        if (pos_ < text_.size() && !AtCellEnd()) Fail(line_, "text after the closing quote of a cell");
        return cell;
    }

    // Callers check the position first, since this indexes the text directly. A '\r' without a
    // '\n' after it is cell content, not an end.
    bool AtCellEnd() const {
        const char c = text_[pos_];
        return c == ',' || c == '\n' || (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n');
    }

    void SkipLineEnd() {
        if (Peek() == '\r') ++pos_;
        if (Peek() == '\n') {
            ++pos_;
            ++line_;
        }
    }

    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw DataError(file_, "line " + std::to_string(line), "", what);
    }

    std::string_view text_;
    const std::string& file_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<CsvRow> CsvReader::Read(std::string_view text, const std::string& file) { return CsvScanner(text, file).Rows(); }

}  // namespace engine
