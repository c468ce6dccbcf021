#pragma once

#include <vector>

#include "app/AppOptions.h"

namespace app {

// `--set KEY=VALUE`: each value is stored with the kind the preference already has (a whole
// number, a number, a text); a key not yet set takes the kind its text reads as ("3" a whole
// number, "0.5" a number, "False" a text, as the game's yes/no keys are kept). A key starting
// "Dev." is a development setting (DevSettings), held for the run and never saved.
class PreferenceSettings {
public:
    // Throws std::invalid_argument naming the setting when a value does not fit its key's kind;
    // then nothing is set.
    static void Apply(const std::vector<AppOptions::PreferenceSetting>& settings);
};

}  // namespace app
