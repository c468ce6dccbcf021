#pragma once

namespace engine {

// Progress of a background scene load, polled by whoever started it.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false the load stops at 0.9 and waits, as a loading screen may want.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine
