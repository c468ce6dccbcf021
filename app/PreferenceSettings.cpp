/*
 * Applies the settings in two passes: Apply first turns each text into a typed value, or has
 * DevSettings check it, and only then writes the results in the order given. Typed takes the kind
 * from the stored preference or else from the text, and Number decides whether the text fits. A
 * failure in the first pass throws before the second has written anything.
 */
#include "app/PreferenceSettings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/DevSettings.h"

namespace app {

namespace {

using Kind = engine::PrefsStore::Kind;
using Value = std::variant<int, float, std::string>;

// Takes the text only if the whole of it is one number in range: "12x", " 3" and an empty text
// give nullopt. from_chars also reads "inf" and "nan" as floats, hence the finite check.
template <class T>
std::optional<T> Number(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Int is tried first, since "3" also reads as a float; a whole number too big for int, such as
// 3000000000, becomes a Float.
Kind KindOfText(const std::string& text) {
    if (Number<int>(text)) return Kind::Int;
    if (Number<float>(text)) return Kind::Float;
    return Kind::String;
}

Value Typed(const AppOptions::PreferenceSetting& s) {
    const std::optional<Kind> stored = engine::PlayerPrefs::KindOf(s.key);
    // A stored kind wins over the look of the text: "3" for a Float key gives 3.0f, while "0.5"
    // for an Int key throws.
    const Kind kind = stored.value_or(KindOfText(s.value));
    auto refuse = [&](const char* what) {
        return std::invalid_argument("--set " + s.key + "=" + s.value + ": '" + s.key + "' holds " + what + ", and '" +
                                     s.value + "' is not one");
    };
    switch (kind) {
        case Kind::Int:
            if (auto i = Number<int>(s.value)) return *i;
            throw refuse("a whole number");
        case Kind::Float:
            if (auto f = Number<float>(s.value)) return *f;
            throw refuse("a number");
        case Kind::String: break;
    }
    return s.value;
}

}  // namespace

void PreferenceSettings::Apply(const std::vector<AppOptions::PreferenceSetting>& settings) {
    // Everything is checked before anything is set.
    std::vector<std::optional<Value>> values;
    for (const AppOptions::PreferenceSetting& s : settings) {
        if (DevSettings::IsDevKey(s.key)) {
            DevSettings::Parse(s.key, s.value);
            // The empty slot marks a development key and keeps values in step with settings by
            // index.
            values.emplace_back();
        } else {
            values.emplace_back(Typed(s));
        }
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const std::string& key = settings[i].key;
        if (!values[i]) {
            DevSettings::Set(key, settings[i].value);
        } else if (const int* n = std::get_if<int>(&*values[i])) {
            engine::PlayerPrefs::SetInt(key, *n);
        } else if (const float* f = std::get_if<float>(&*values[i])) {
            engine::PlayerPrefs::SetFloat(key, *f);
        } else {
            engine::PlayerPrefs::SetString(key, std::get<std::string>(*values[i]));
        }
    }
}

}  // namespace app
