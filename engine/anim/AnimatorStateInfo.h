#pragma once

#include <string_view>

namespace engine {

// Where a layer of an Animator is: its state, how far through (1 is one full play of the
// clip; it grows past 1 while a state repeats) and the clip's length in seconds.
struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;

    bool IsName(std::string_view state) const { return name == state; }
};

}  // namespace engine
