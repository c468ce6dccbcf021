#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ChildProcess;

// The panel lines of a run's output, in order.
std::vector<std::string> PanelLines(const std::string& output) {
    std::vector<std::string> lines;
    for (std::size_t at = output.find("panel '"); at != std::string::npos; at = output.find("panel '", at + 1))
        lines.push_back(output.substr(at, output.find('\n', at) - at));
    return lines;
}

TEST(PanelLogTest, AVerboseRunLogsEachPanelItReachesOnceAsItChanges) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> panels;
    };
    // The interface starts with no panel open ("Unknown"); --panel opens its own in the frame the
    // home panel comes up.
    const Case cases[] = {
        {{"--verbose"}, {"panel 'Unknown'", "panel 'HomeScreen'"}},
        {{"--verbose", "--panel", "ShopCoinsPacks"}, {"panel 'Unknown'", "panel 'ShopCoinsPacks'"}},
        {{"--panel", "ShopCoinsPacks"}, {}},
    };
    for (const Case& c : cases) {
        const testing_support::TempDir dir;
        std::vector<std::string> args{BRACKENVOLT_BINARY, "--headless", "--data-dir", (dir.path() / "data").string(),
                                      "--set", "Tutorial=False", "--set", "FirstPlay=False", "--frames", "120"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildProcess::Result r = ChildProcess::Run(args, dir.path() / "output.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(PanelLines(r.output), c.panels) << r.output;
    }
}

}  // namespace
