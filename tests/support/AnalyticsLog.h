#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/services/Bridge.h"
#include "tests/support/LogCapture.h"

namespace testing_support {

// One analytics event as the bridge logged it.
struct AnalyticsEvent {
    std::string category;
    std::string action;
    std::string label;

    bool operator==(const AnalyticsEvent&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const AnalyticsEvent& e) {
        return out << '(' << e.category << ", " << e.action << ", " << e.label << ')';
    }
};

// The analytics events among the captured lines, in the order they were sent (the bridge's
// event lines: the prefix, then the three texts in double quotes).
inline std::vector<AnalyticsEvent> AnalyticsEventsIn(const LogCapture& log) {
    std::vector<AnalyticsEvent> events;
    const std::string_view prefix = Orvane::Bridge::AnalyticsEventLine;
    for (const std::string& line : log.Lines()) {
        if (!line.starts_with(prefix)) continue;
        std::vector<std::string> texts;
        for (std::size_t open = line.find('"', prefix.size()); open != std::string::npos;) {
            const std::size_t close = line.find('"', open + 1);
            if (close == std::string::npos) break;
            texts.push_back(line.substr(open + 1, close - open - 1));
            open = line.find('"', close + 1);
        }
        if (texts.size() == 3) events.push_back({texts[0], texts[1], texts[2]});
    }
    return events;
}

}  // namespace testing_support
