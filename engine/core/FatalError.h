#pragma once

#include <stdexcept>

namespace engine {

// An error that must stop the program rather than only the task or callback it arose in: a task
// that fails with one hands it on to the frame that resumed it, so the application ends with its
// message instead of running on half-built (bad data met while loading is the usual case).
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
