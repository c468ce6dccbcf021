/*
 * Scans raw JSON text once, without building values, and throws at the first nesting or number
 * breach. Run dispatches on the current character and each handler moves at_ past what it
 * consumed, so the contents of strings never reach the number or bracket checks. A stack of Level
 * records the open containers; together with the line counters it gives Fail the place and field
 * path to report.
 */
#include "engine/data/JsonLimits.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/data/DataError.h"

namespace engine {

namespace {

// One open array or object, and where the scan is inside it.
struct Level {
    bool object = false;
    // True from an object's opening brace or a comma until the colon; a string read meanwhile is a
    // key, not a value.
    bool expectKey = false;
    std::string key;
    std::size_t index = 0;
};

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

class Scanner {
public:
    Scanner(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    void Run() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') ReadString();
            else if (c == '-' || (c >= '0' && c <= '9')) ReadNumber();
            else Punctuation(c);
        }
    }

private:
    void Punctuation(char c) {
        if (c == '{' || c == '[') {
            // Tested before the push: 64 open containers pass and the 65th opening bracket fails,
            // with at_ still on it for the column.
            if (static_cast<int>(levels_.size()) >= JsonLimits::kMaxDepth)
                Fail("values nest deeper than " + std::to_string(JsonLimits::kMaxDepth) + " levels");
            levels_.push_back({c == '{', c == '{', {}, 0});
        } else if ((c == '}' || c == ']') && !levels_.empty()) {
            // Bracket kinds are not matched here, and a closer with nothing open is passed over.
            levels_.pop_back();
        } else if (c == ',' && !levels_.empty()) {
            Level& top = levels_.back();
            if (top.object) top.expectKey = true;
            else ++top.index;
        } else if (c == ':' && !levels_.empty()) {
            levels_.back().expectKey = false;
        } else if (c == '\n') {
            ++line_;
            lineStart_ = at_ + 1;
        }
        ++at_;
    }

    void ReadString() {
        const std::size_t begin = ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            // Steps over the escaped character so that an escaped quote does not end the string.
            // An unfinished string can leave at_ past the end, hence the min below.
            if (text_[at_] == '\\') ++at_;
            ++at_;
        }
        if (!levels_.empty() && levels_.back().expectKey)
            levels_.back().key.assign(text_.substr(begin, std::min(at_, text_.size()) - begin));
        ++at_;
    }

    void ReadNumber() {
        const std::size_t begin = at_;
        while (at_ < text_.size() && IsNumberChar(text_[at_])) ++at_;
        const std::string token(text_.substr(begin, at_ - begin));
        // strtod gives infinity on overflow, so 1e999 fails, while a number too small for a double
        // becomes zero or close to it and passes.
        if (std::isinf(std::strtod(token.c_str(), nullptr)))
            Fail(begin, "the number " + (token.size() > 24 ? token.substr(0, 24) + "..." : token) +
                            " is out of range (it must fit a double)");
    }

    [[noreturn]] void Fail(const std::string& what) const { Fail(at_, what); }

    [[noreturn]] void Fail(std::size_t at, const std::string& what) const {
        const std::size_t column = at - lineStart_ + 1;
        throw DataError(file_, "", FieldPath(),
                        "line " + std::to_string(line_) + ", column " + std::to_string(column) + ": " + what);
    }

    // The outer levels only: a path as deep as the limit would make a message of its own size.
    std::string FieldPath() const {
        constexpr std::size_t kShown = 8;
        std::string path;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            if (i == kShown) return path + "...";
            const Level& level = levels_[i];
            if (!level.object) path += "[" + std::to_string(level.index) + "]";
            else if (!level.key.empty()) path += (path.empty() ? "" : ".") + level.key;
        }
        return path;
    }

    std::string_view text_;
    const std::string& file_;
    std::vector<Level> levels_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::size_t lineStart_ = 0;
};

}  // namespace

void JsonLimits::Check(std::string_view text, const std::string& file) { Scanner(text, file).Run(); }

}  // namespace engine
