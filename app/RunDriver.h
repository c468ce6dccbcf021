#pragma once

#include <memory>

namespace engine {
class InputSource;
}

namespace app {

// Drives a run from inside the program's own loop, for tools that must see exactly what the
// program does (the play-through's script recorder): it may wrap the input source the run
// reads, looks at the world after every frame, and says when the run is over.
class RunDriver {
public:
    virtual ~RunDriver() = default;
    // `input` is the window's or the script's source, or null headless without a script.
    virtual std::unique_ptr<engine::InputSource> WrapInput(std::unique_ptr<engine::InputSource> input) = 0;
    virtual void AfterFrame() = 0;
    virtual bool Done() const = 0;
};

}  // namespace app
