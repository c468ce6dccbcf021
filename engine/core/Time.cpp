#include "engine/core/Time.h"

#include <chrono>

namespace engine {

namespace {
const auto g_start = std::chrono::steady_clock::now();
}

float Time::realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - g_start).count();
}

void Time::Reset() {
    delta_ = smoothDelta_ = time_ = fixedTime_ = levelLoadTime_ = 0.0;
    fixedDelta_ = kFixedStep;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace engine
