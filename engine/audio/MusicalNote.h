#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Names of notes in scientific pitch: a letter, an optional '#' or 'b', an octave ("C4", "F#3", "Bb5").
class MusicalNote {
public:
    // Equal temperament around A4 = 440 Hz; nothing for a name that is not a note.
    static std::optional<float> Frequency(std::string_view name);
};

}  // namespace engine
