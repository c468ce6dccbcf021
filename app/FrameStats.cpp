/*
 * Turns the recorded frames into the text printed for --stats. Report copies one field at a time
 * out of the frames, sorts the copy and reads the median, 99th percentile and maximum from it.
 * Allocations are averaged instead, and the loading line appears only if a time was set.
 */
#include "app/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// One frame at 60 Hz. Report gives times as a share of it: a median of 8.33 ms is about 50 %.
constexpr double kBudgetSeconds = 1.0 / 60.0;

struct Spread {
    double median = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

template <class Value>
Spread SpreadOf(std::vector<Value> values) {
    // Without this, size() - 1 would wrap around for an empty vector. A run without frames reports
    // zeros.
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        // The cast rounds the index down and nothing is interpolated: with 10 values the median is
        // index 4 (0.5 * 9 = 4.5) and p99 is index 8 (8.91).
        return static_cast<double>(values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))]);
    };
    return {at(0.5), at(0.99), static_cast<double>(values.back())};
}

template <class Field>
auto Column(const std::vector<FrameStats::Frame>& frames, Field field) {
    // decay_t strips the reference and const that decltype yields here. The front() call is never
    // evaluated, so an empty vector is fine.
    std::vector<std::decay_t<decltype(frames.front().*field)>> values;
    values.reserve(frames.size());
    for (const FrameStats::Frame& f : frames) values.push_back(f.*field);
    return values;
}

double MeanAllocations(std::vector<FrameStats::Frame>::const_iterator begin,
                       std::vector<FrameStats::Frame>::const_iterator end) {
    if (begin == end) return 0.0;
    double total = 0.0;
    for (auto it = begin; it != end; ++it) total += static_cast<double>(it->allocations);
    return total / static_cast<double>(end - begin);
}

}  // namespace

FrameStats::FrameStats(std::size_t expectedFrames) { frames_.reserve(expectedFrames); }

std::string FrameStats::Report(bool allocationsCounted) const {
    const Spread time = SpreadOf(Column(frames_, &Frame::seconds));
    const Spread draws = SpreadOf(Column(frames_, &Frame::drawCalls));
    const Spread visible = SpreadOf(Column(frames_, &Frame::visibleRenderers));
    std::string out = fmt::format("frames: {}\n", frames_.size());
    out += fmt::format("frame time: median {:.1f} us ({:.2f} % of 16.7 ms), p99 {:.1f} us ({:.2f} %), max {:.1f} us\n",
                       time.median * 1e6, 100.0 * time.median / kBudgetSeconds, time.p99 * 1e6,
                       100.0 * time.p99 / kBudgetSeconds, time.max * 1e6);
    out += fmt::format("draw calls: median {:.0f}, max {:.0f}\n", draws.median, draws.max);
    if (allocationsCounted) {
        // An odd count puts the middle frame in the second half: of 5 frames, the last 3.
        const auto half = frames_.begin() + static_cast<std::ptrdiff_t>(frames_.size() / 2);
        out += fmt::format("allocations per frame: {:.3f} over all frames, {:.3f} over the second half\n",
                           MeanAllocations(frames_.begin(), frames_.end()), MeanAllocations(half, frames_.end()));
    } else {
        out += "allocations per frame: not counted in this build\n";
    }
    out += fmt::format("visible renderers: median {:.0f}, max {:.0f}\n", visible.median, visible.max);
    if (loadingSeconds_ >= 0.0) out += fmt::format("loading: {:.0f} ms to the loaded scene's activation\n", loadingSeconds_ * 1e3);
    return out;
}

}  // namespace app
