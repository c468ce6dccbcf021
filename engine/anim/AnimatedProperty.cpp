/*
 * Turns a property name from a clip into a channel and an axis index, and returns nothing for a
 * name it does not know.
 */
#include "engine/anim/AnimatedProperty.h"

#include <utility>

namespace engine {

std::optional<AnimatedProperty> AnimatedProperty::Parse(std::string_view name) {
    static constexpr std::pair<std::string_view, Channel> kChannels[] = {
        {"localPosition", Channel::LocalPosition},
        {"localEulerAngles", Channel::LocalEulerAngles},
        {"localScale", Channel::LocalScale},
    };
    const auto dot = name.find('.');
    // Exactly one character must follow the first dot: in "localScale.z" the dot is at 10 and the
    // size is 12.
    if (dot == std::string_view::npos || dot + 2 != name.size()) return std::nullopt;
    const char axis = name[dot + 1];
    if (axis < 'x' || axis > 'z') return std::nullopt;
    for (const auto& [prefix, channel] : kChannels)
        if (name.substr(0, dot) == prefix) return AnimatedProperty{channel, axis - 'x'};
    return std::nullopt;
}

}  // namespace engine
