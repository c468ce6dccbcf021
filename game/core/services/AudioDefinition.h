#pragma once

#include <string>

#include "engine/data/Reflect.h"
#include "game/core/services/Audio.h"

namespace Audio {

// One row of the sound library as the editor sets it: an entry's name (which is also its
// clip's name), its kind, and how its audio source plays. In data the kind is written by
// name: "Gameplay", "Menu" or "Music".
struct AudioDefinition {
    BV_STRUCT(AudioDefinition)
    std::string name;
    ::Audio::Type type = ::Audio::Type::Gameplay;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

}  // namespace Audio
