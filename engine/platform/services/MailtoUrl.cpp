/*
 * Builds the link from left to right: the encoded address first, then each non-empty field, its
 * value encoded before it is joined on.
 */
#include "engine/platform/services/MailtoUrl.h"

namespace engine {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void AppendEncoded(std::string& out, unsigned char c) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    // The high four bits come first: byte 0xE9 gives 'E' and then '9'. The unsigned parameter
    // keeps both indexes within 0 to 15.
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
}

void AppendField(std::string& url, std::string_view name, std::string_view value) {
    if (value.empty()) return;
    // A '?' inside the address is already %3F here, so the first field written finds none and
    // takes '?', and a later one takes '&'.
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += name;
    url += '=';
    url += MailtoUrl::PercentEncode(value);
}

}  // namespace

std::string MailtoUrl::PercentEncode(std::string_view text, std::string_view kept) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Looking back one byte keeps an existing CRLF as a single %0D%0A, while a lone newline
        // gets its %0D first.
        if (c == '\n' && (i == 0 || text[i - 1] != '\r')) AppendEncoded(out, '\r');
        if (IsUnreserved(c) || kept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            AppendEncoded(out, c);
        }
    }
    return out;
}

std::string MailtoUrl::Build(std::string_view address, std::string_view subject, std::string_view body) {
    std::string url = "mailto:" + PercentEncode(address, "@");
    AppendField(url, "subject", subject);
    AppendField(url, "body", body);
    return url;
}

}  // namespace engine
