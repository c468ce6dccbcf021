#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "engine/core/Random.h"

namespace testing_support {

// Scripts the shared random source while it lives: queued draws come out first, in order,
// then a fixed generator takes over. Int(k) makes the next Random::Range(a, b) answer a + k
// (k < b - a); Value(v) makes the next Random::value() answer v.
class ScriptedRandom {
public:
    ScriptedRandom() {
        engine::Random::SetSource([this]() -> std::uint32_t {
            if (queue_.empty()) return static_cast<std::uint32_t>(fallback_());
            const std::uint32_t raw = queue_.front();
            queue_.pop_front();
            return raw;
        });
    }
    ~ScriptedRandom() { engine::Random::SetSource({}); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    ScriptedRandom& Int(std::uint32_t k) {
        queue_.push_back(k);
        return *this;
    }
    ScriptedRandom& Value(float v) {
        // In double: 1 in float would round up to 2^24, whose shift leaves 0.
        queue_.push_back(static_cast<std::uint32_t>(static_cast<double>(v) * ((1u << 24) - 1) + 0.5) << 8);
        return *this;
    }
    std::size_t pending() const { return queue_.size(); }

private:
    std::deque<std::uint32_t> queue_;
    std::mt19937 fallback_{7u};
};

}  // namespace testing_support
