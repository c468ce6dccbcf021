/*
 * Looks up note names in a table of cases and compares the frequencies with equal temperament at
 * A4 = 440 Hz. A row with frequency 0 expects no value at all, so lower-case, incomplete and
 * out-of-range names go through the same test body as the valid ones.
 */
#include <gtest/gtest.h>

#include "engine/audio/MusicalNote.h"

namespace {

struct NoteCase {
    const char* name;
    float hz;  // 0: not a note
};

class MusicalNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(MusicalNoteTest, FrequencyOfName) {
    const std::optional<float> hz = engine::MusicalNote::Frequency(GetParam().name);
    if (GetParam().hz == 0.0f) {
        EXPECT_FALSE(hz.has_value()) << GetParam().name;
    } else {
        ASSERT_TRUE(hz.has_value()) << GetParam().name;
        // The table is rounded to two decimals, hence the tolerance: C4 is about 261.626 Hz and
        // its row says 261.63.
        EXPECT_NEAR(*hz, GetParam().hz, 0.01f) << GetParam().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, MusicalNoteTest,
                         ::testing::Values(NoteCase{"A4", 440.0f}, NoteCase{"C4", 261.63f}, NoteCase{"A#4", 466.16f},
                                           NoteCase{"Bb4", 466.16f}, NoteCase{"C0", 16.35f}, NoteCase{"B8", 7902.13f},
                                           NoteCase{"E2", 82.41f}, NoteCase{"H4", 0}, NoteCase{"C", 0}, NoteCase{"C9", 0},
                                           NoteCase{"c4", 0}, NoteCase{"C#", 0}, NoteCase{"C44", 0}, NoteCase{"", 0}));

}  // namespace
