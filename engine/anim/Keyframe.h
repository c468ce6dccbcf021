#pragma once

namespace engine {

// One key of a curve. Tangents are slopes (value per second) on either side of the key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

}  // namespace engine
