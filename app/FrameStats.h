#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace app {

// The per-frame figures behind --stats: wall time of each frame, draw calls, heap
// allocations made by the main thread during the frame, and renderers seen.
class FrameStats {
public:
    struct Frame {
        double seconds = 0.0;
        int drawCalls = 0;
        std::size_t allocations = 0;
        int visibleRenderers = 0;
    };

    explicit FrameStats(std::size_t expectedFrames);

    void Record(const Frame& frame) { frames_.push_back(frame); }
    // From the program's start to the end of the frame that activated the loaded scene.
    void SetLoading(double seconds) { loadingSeconds_ = seconds; }
    std::size_t size() const { return frames_.size(); }

    // Lines of the report: medians, 99th percentiles and maxima; allocations as the mean
    // over all frames and over the second half (the steady part of a run).
    std::string Report(bool allocationsCounted) const;

private:
    std::vector<Frame> frames_;
    double loadingSeconds_ = -1.0;
};

}  // namespace app
