#include "engine/tasks/OwnedTaskList.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using engine::OwnedTaskList;
using engine::TaskState;

// Stand-ins for task records: only their addresses are kept.
std::array<int, 8> g_records{};
TaskState* Task(int i) { return reinterpret_cast<TaskState*>(&g_records[static_cast<std::size_t>(i)]); }

std::vector<int> Contents(const OwnedTaskList& list) {
    std::vector<int> out;
    for (TaskState* s : list) out.push_back(static_cast<int>(reinterpret_cast<int*>(s) - g_records.data()));
    return out;
}

// Steps are "+N" (push task N) or "-N" (erase task N); the order of the rest is kept throughout,
// inside the behaviour and after spilling past its four places alike.
TEST(OwnedTaskListTest, KeepsOrderAcrossTheSpillAndBack) {
    const struct Case {
        std::vector<std::string> steps;
        std::vector<int> expected;
    } cases[] = {
        {{"+0", "+1", "+2"}, {0, 1, 2}},
        {{"+0", "+1", "+2", "-1"}, {0, 2}},
        {{"+0", "+1", "-5"}, {0, 1}},  // absent: nothing happens
        {{"+0", "+1", "+2", "+3", "+4", "+5"}, {0, 1, 2, 3, 4, 5}},
        {{"+0", "+1", "+2", "+3", "+4", "-0", "-3"}, {1, 2, 4}},
        {{"+0", "+1", "+2", "+3", "+4", "-0", "-1", "-2", "-3", "-4", "+6", "+7"}, {6, 7}},
        {{"+0", "+1", "-0", "-1", "+2", "+3", "+4", "+5", "+6"}, {2, 3, 4, 5, 6}},
        {{"+0", "+0", "-0"}, {0}},  // the first of equal entries goes
    };
    for (const Case& c : cases) {
        OwnedTaskList list;
        for (const std::string& step : c.steps) {
            TaskState* task = Task(std::stoi(step.substr(1)));
            if (step[0] == '+') list.push_back(task);
            else list.erase(task);
        }
        SCOPED_TRACE(::testing::PrintToString(c.steps));
        EXPECT_EQ(Contents(list), c.expected);
        EXPECT_EQ(list.size(), c.expected.size());
        EXPECT_EQ(list.empty(), c.expected.empty());
        if (!c.expected.empty()) {
            EXPECT_EQ(list.back(), Task(c.expected.back()));
        }
    }
}

}  // namespace
