/*
 * Checks how a daily mission of four symbol slots answers for a symbol and how collecting one
 * fills a slot. A table of cases gives the slots, their done flags and the symbol asked about, and
 * both tests run over the whole table. The same symbol may stand in several slots, which is where
 * the rules matter.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/meta/DailyMission.h"
#include "tests/support/WorldFixture.h"

namespace {

// `symbols` and `done` run in slot order; `inMission` and `completed` are the answers expected for
// `asked` before anything is collected.
struct SymbolCase {
    std::array<const char*, 4> symbols;
    std::array<bool, 4> done;
    const char* asked;
    bool inMission;
    bool completed;
};

class DailyMissionSymbolTest : public testing_support::WorldFixture,
                               public ::testing::WithParamInterface<SymbolCase> {
protected:
    DailyMission* Mission() {
        DailyMission* mission = Make("Missions")->AddComponent<DailyMission>();
        const SymbolCase& c = GetParam();
        mission->symbol1 = c.symbols[0];
        mission->symbol2 = c.symbols[1];
        mission->symbol3 = c.symbols[2];
        mission->symbol4 = c.symbols[3];
        mission->symbolDone1 = c.done[0];
        mission->symbolDone2 = c.done[1];
        mission->symbolDone3 = c.done[2];
        mission->symbolDone4 = c.done[3];
        return mission;
    }
};

TEST_P(DailyMissionSymbolTest, ASymbolIsCompletedOnlyWhenEverySlotHoldingItIs) {
    const DailyMission* mission = Mission();
    EXPECT_EQ(mission->IsSymbolInMission(GetParam().asked), GetParam().inMission);
    EXPECT_EQ(mission->IsSymbolCompleted(GetParam().asked), GetParam().completed);
}

// The 7 stands in slots 0 and 2: with one of them done it is not completed, with both it is. The 5
// is in no slot, and an absent symbol counts as not completed.
INSTANTIATE_TEST_SUITE_P(
    Slots, DailyMissionSymbolTest,
    ::testing::Values(SymbolCase{{"1", "2", "3", "4"}, {false, false, false, false}, "5", false, false},
                      SymbolCase{{"1", "2", "3", "4"}, {false, true, false, false}, "2", true, true},
                      SymbolCase{{"7", "2", "7", "4"}, {true, false, false, false}, "7", true, false},
                      SymbolCase{{"7", "2", "7", "4"}, {true, false, true, false}, "7", true, true}));

TEST_P(DailyMissionSymbolTest, CollectingFillsTheFirstOpenSlotOfTheSymbol) {
    DailyMission* mission = Mission();
    // Copied first, because CompleteSymbol changes these flags in place.
    const std::array<bool, 4> before{mission->symbolDone1, mission->symbolDone2, mission->symbolDone3,
                                     mission->symbolDone4};
    mission->CompleteSymbol(GetParam().asked);

    const std::array<bool, 4> after{mission->symbolDone1, mission->symbolDone2, mission->symbolDone3,
                                    mission->symbolDone4};
    const std::array<const char*, 4>& symbols = GetParam().symbols;
    // Stays -1 when no slot should change, as with the absent 5 or a symbol whose slots are done.
    // In the third case slot 0 is done already, so slot 2 is expected.
    int filled = -1;
    // The std::string makes this compare text; two const char* would compare addresses.
    for (int i = 0; i < 4; ++i)
        if (filled < 0 && symbols[i] == std::string(GetParam().asked) && !before[i]) filled = i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i] || i == filled) << "slot " << i;
}

}  // namespace
