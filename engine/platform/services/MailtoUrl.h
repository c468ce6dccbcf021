#pragma once

#include <string>
#include <string_view>

namespace engine {

// mailto: addresses whose every part is percent-encoded, so no text of a subject or body
// can add header fields or end the address early.
class MailtoUrl {
public:
    // "mailto:ADDRESS?subject=SUBJECT&body=BODY"; empty parts are left out.
    static std::string Build(std::string_view address, std::string_view subject, std::string_view body);
    // Every byte except A-Z a-z 0-9 - . _ ~ (and those in `kept`) as %XX, upper-case hex;
    // a line break without a carriage return becomes %0D%0A, as mail bodies need.
    static std::string PercentEncode(std::string_view text, std::string_view kept = {});
};

}  // namespace engine
