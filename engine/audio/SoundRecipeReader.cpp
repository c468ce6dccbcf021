/*
 * Turns the JSON recipe of one clip into a list of sound segments, refusing input that is
 * malformed or out of range. Read picks one of two forms: ReadSegments takes each segment's fields
 * separately, while ReadNotes reads one shared voice and copies it for each note. Both go through
 * ReadVoice, Number and CheckEnvelope, so the same limits hold either way. Errors leave through
 * Fail, which throws, so code after a failed check can rely on the check having passed.
 */
#include "engine/audio/SoundRecipeReader.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicalNote.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

namespace {
// Half the sample rate is the highest frequency the samples can carry; a higher one would fold
// back as a lower tone.
constexpr float kNyquist = AudioClip::kFrequency / 2.0f;
constexpr float kLongestSegment = SoundRecipeReader::kLongestClip;
constexpr const char* kRest = "-";

struct WaveName {
    std::string_view name;
    SoundSegment::Wave wave;
};
constexpr WaveName kWaves[] = {{"sine", SoundSegment::Wave::Sine},
                               {"square", SoundSegment::Wave::Square},
                               {"saw", SoundSegment::Wave::Saw},
                               {"triangle", SoundSegment::Wave::Triangle},
                               {"noise", SoundSegment::Wave::Noise}};
}  // namespace

SoundRecipeReader::SoundRecipeReader(std::string file, std::string clip) : file_(std::move(file)), clip_(std::move(clip)) {}

void SoundRecipeReader::Fail(const std::string& where, const std::string& field, const std::string& what) const {
    throw DataError(file_, where, field, what);
}

std::vector<SoundSegment> SoundRecipeReader::Read(const nlohmann::json& recipe) const {
    const std::string where = "clip '" + clip_ + "'";
    if (!recipe.is_object()) Fail(where, "", "expected an object with \"segments\" or \"notes\", got " + JsonExcerpt::Of(recipe));
    const bool segments = recipe.contains("segments"), notes = recipe.contains("notes");
    // Equal flags mean both keys are present or neither is. Past this line the chosen key exists,
    // which the readers need because operator[] on a const JSON object must not be given a missing
    // key.
    if (segments == notes) Fail(where, "", "needs exactly one of \"segments\" and \"notes\"");
    std::vector<SoundSegment> out = segments ? ReadSegments(recipe) : ReadNotes(recipe);
    // Checked before anything is synthesised: the samples of a clip are made at load, all at once.
    const float length = Length(out);
    // The limit on a single segment does not bound the sum: two segments of 40 s each pass on
    // their own but make 80 s and fail here.
    if (length > kLongestClip)
        Fail(where, segments ? "segments" : "notes",
             fmt::format("lasts {} s in all; a clip may last at most {} s", length, kLongestClip));
    return out;
}

float SoundRecipeReader::Length(const std::vector<SoundSegment>& segments) {
    // Summed in double so that rounding does not build up over many short segments.
    double seconds = 0.0;
    for (const SoundSegment& s : segments) seconds += s.duration;
    return static_cast<float>(seconds);
}

std::vector<SoundSegment> SoundRecipeReader::ReadSegments(const nlohmann::json& recipe) const {
    const std::string where = "clip '" + clip_ + "'";
    // Keys are checked before values are read, so a misspelt optional field is reported instead of
    // silently falling back to its default.
    CheckKeys(recipe, where, {"segments"});
    const nlohmann::json& list = recipe["segments"];
    if (!list.is_array() || list.empty()) Fail(where, "segments", "expected a non-empty array of segments");
    std::vector<SoundSegment> out;
    // Segments are counted from 1 in messages, so list[0] is reported as "segment 1".
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(ReadSegment(list[i], fmt::format("{} segment {}", where, i + 1)));
    return out;
}

SoundSegment SoundRecipeReader::ReadSegment(const nlohmann::json& j, const std::string& where) const {
    if (!j.is_object()) Fail(where, "", "expected an object, got " + JsonExcerpt::Of(j));
    CheckKeys(j, where, {"wave", "freq", "freqEnd", "duration", "volume", "attack", "release"});
    SoundSegment s;
    // The wave has to be known first, since it decides below whether "freq" is required.
    ReadVoice(j, where, s);
    const bool pitched = s.wave != SoundSegment::Wave::Noise;
    const Range audible{0.0f, kNyquist, true};
    // Noise ignores its frequency when rendered, so the field is optional there and gets a
    // placeholder of 1 Hz that passes the range. A pitched wave has no fallback and must give one.
    s.freq = Number(j, where, "freq", pitched ? std::nullopt : std::optional<float>(1.0f), audible);
    // Without "freqEnd" the pitch stays at freq. With freq 200 and freqEnd 400 it slides up over
    // the segment.
    s.freqEnd = Number(j, where, "freqEnd", s.freq, audible);
    // Zero is excluded because the synthesiser divides by the duration to place the slide.
    s.duration = Number(j, where, "duration", std::nullopt, {0.0f, kLongestSegment, true});
    CheckEnvelope(s, where);
    return s;
}

std::vector<SoundSegment> SoundRecipeReader::ReadNotes(const nlohmann::json& recipe) const {
    const std::string where = "clip '" + clip_ + "'";
    CheckKeys(recipe, where, {"notes", "noteLength", "wave", "volume", "attack", "release"});
    SoundSegment voice;
    ReadVoice(recipe, where, voice);
    voice.duration = Number(recipe, where, "noteLength", std::nullopt, {0.0f, kLongestSegment, true});
    // One check covers the whole tune, since each note is a copy of this voice with the same
    // duration and envelope.
    CheckEnvelope(voice, where);
    const nlohmann::json& notes = recipe["notes"];
    if (!notes.is_array() || notes.empty()) Fail(where, "notes", "expected a non-empty array of note names");
    std::vector<SoundSegment> out;
    for (const nlohmann::json& n : notes) {
        if (!n.is_string()) Fail(where, "notes", "expected note names such as \"C4\" or \"-\", got " + JsonExcerpt::Of(n));
        SoundSegment s = voice;
        if (n.get<std::string>() == kRest) {
            // A rest is a silent segment rather than a gap: it keeps its duration, so the notes
            // after it start on time. Its frequency stays at the default and is not heard.
            s.volume = 0.0f;
        } else {
            const std::optional<float> hz = MusicalNote::Frequency(n.get<std::string>());
            if (!hz) Fail(where, "notes", "'" + n.get<std::string>() + "' is not a note (a letter A-G, # or b, an octave 0-8)");
            // Both ends get the same value, so a note holds its pitch. Setting freq alone would
            // make it slide to the default freqEnd.
            s.freq = s.freqEnd = *hz;
        }
        out.push_back(s);
    }
    return out;
}

void SoundRecipeReader::ReadVoice(const nlohmann::json& j, const std::string& where, SoundSegment& s) const {
    if (j.contains("wave")) {
        const nlohmann::json& w = j["wave"];
        // The type test comes before get, which would throw the JSON library's own error on a
        // non-string. Such a value matches no entry and ends in the same message as an unknown
        // name.
        const auto it = std::find_if(std::begin(kWaves), std::end(kWaves),
                                     [&](const WaveName& k) { return w.is_string() && k.name == w.get<std::string>(); });
        if (it == std::end(kWaves)) Fail(where, "wave", "expected sine, square, saw, triangle or noise, got " + JsonExcerpt::Of(w));
        s.wave = it->wave;
    }
    // These three are optional: full volume with no fades. Zero is allowed here, unlike for
    // durations and frequencies.
    s.volume = Number(j, where, "volume", 1.0f, {0.0f, 1.0f, false});
    s.attack = Number(j, where, "attack", 0.0f, {0.0f, kLongestSegment, false});
    s.release = Number(j, where, "release", 0.0f, {0.0f, kLongestSegment, false});
}

void SoundRecipeReader::CheckEnvelope(const SoundSegment& s, const std::string& where) const {
    // The fades may meet but not overlap. For 0.5 s, an attack of 0.2 and a release of 0.3 pass,
    // while 0.3 and 0.3 fail.
    if (s.attack + s.release > s.duration)
        Fail(where, "release", fmt::format("attack {} and release {} together outlast the {} s it plays", s.attack, s.release, s.duration));
}

void SoundRecipeReader::CheckKeys(const nlohmann::json& j, const std::string& where,
                                  std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : j.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Fail(where, key, "is not a field here");
}

// Reads one numeric field. An absent field yields the fallback, or fails if there is none; a
// fallback is returned without a range check, so callers must pass one that is valid.
float SoundRecipeReader::Number(const nlohmann::json& j, const std::string& where, const char* field,
                                std::optional<float> fallback, Range range) const {
    if (!j.contains(field)) {
        if (!fallback) Fail(where, field, "is required");
        return *fallback;
    }
    const nlohmann::json& v = j[field];
    if (!v.is_number()) Fail(where, field, "expected a number, got " + JsonExcerpt::Of(v));
    const float x = v.get<float>();
    // The upper bound is always included, the lower one only if minExcluded is false. The bracket
    // in the message below follows the same flag.
    const bool low = range.minExcluded ? x <= range.min : x < range.min;
    if (low || x > range.max)
        Fail(where, field, fmt::format("{} is outside {}{}, {}]", x, range.minExcluded ? "(" : "[", range.min, range.max));
    return x;
}

}  // namespace engine
