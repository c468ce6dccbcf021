/*
 * Parses a note name from left to right, turns it into a MIDI note number and computes its
 * frequency from that.
 */
#include "engine/audio/MusicalNote.h"

#include <cmath>

namespace engine {

std::optional<float> MusicalNote::Frequency(std::string_view name) {
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz. An accidental may cross the octave: Cb4 gives 60 - 1
    // = 59, the same as B3.
    const int midi = 12 * (name[at] - '0' + 1) + semitone;
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

}  // namespace engine
