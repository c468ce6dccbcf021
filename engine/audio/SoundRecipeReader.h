#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/SoundSegment.h"

namespace engine {

// Reads one clip's recipe. A clip is either
//   {"segments": [{"wave", "freq", "freqEnd", "duration", "volume", "attack", "release"}, ...]}
// or a tune, each note (or "-" for a rest) lasting `noteLength` seconds:
//   {"notes": ["C4", "E4", "-"], "noteLength": 0.2, "wave", "volume", "attack", "release"}.
// Mistakes throw a DataError naming the file, the clip (and segment) and the field.
class SoundRecipeReader {
public:
    // A segment or note lasts at most 60 s, and so does a whole clip.
    static constexpr float kLongestClip = 60.0f;

    SoundRecipeReader(std::string file, std::string clip);

    std::vector<SoundSegment> Read(const nlohmann::json& recipe) const;
    // Seconds the segments play, one after another.
    static float Length(const std::vector<SoundSegment>& segments);

private:
    struct Range {
        float min;
        float max;
        bool minExcluded;
    };

    std::vector<SoundSegment> ReadSegments(const nlohmann::json& recipe) const;
    std::vector<SoundSegment> ReadNotes(const nlohmann::json& recipe) const;
    SoundSegment ReadSegment(const nlohmann::json& j, const std::string& where) const;
    // Wave, volume, attack and release: what segments and tunes share.
    void ReadVoice(const nlohmann::json& j, const std::string& where, SoundSegment& s) const;
    void CheckEnvelope(const SoundSegment& s, const std::string& where) const;
    void CheckKeys(const nlohmann::json& j, const std::string& where, std::initializer_list<std::string_view> allowed) const;
    float Number(const nlohmann::json& j, const std::string& where, const char* field, std::optional<float> fallback,
                 Range range) const;
    [[noreturn]] void Fail(const std::string& where, const std::string& field, const std::string& what) const;

    std::string file_;
    std::string clip_;
};

}  // namespace engine
