#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/AllocationCounter.h"
#include "engine/core/World.h"

namespace bench {

// Steps the world once per benchmark iteration after a warm-up, and reports the heap
// allocations per frame; returns the number of frames measured.
inline std::size_t MeasureFrames(benchmark::State& state, engine::World& world, int warmUpFrames) {
    world.StepFrames(warmUpFrames);
    std::size_t frames = 0;
    const std::size_t before = allocations();
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    const std::size_t allocated = allocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames ? frames : 1);
    return frames;
}

}  // namespace bench
