#pragma once

#include <optional>
#include <string_view>

namespace engine {

// One transform value a clip curve drives: a vector channel and one of its axes.
struct AnimatedProperty {
    enum class Channel { LocalPosition, LocalEulerAngles, LocalScale };

    Channel channel = Channel::LocalPosition;
    int axis = 0;  // 0 = x, 1 = y, 2 = z

    // "localPosition.x", "localEulerAngles.y", "localScale.z", ...; nothing for other names.
    static std::optional<AnimatedProperty> Parse(std::string_view name);

    bool operator==(const AnimatedProperty&) const = default;

    static constexpr const char* kKnownNames = "localPosition, localEulerAngles or localScale, then .x, .y or .z";
};

}  // namespace engine
