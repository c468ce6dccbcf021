#pragma once

#include <cstdint>

namespace engine {

// Frame and game time of the running world. The world loop advances it; tests and
// benchmarks drive it through the world, nothing sleeps. Inside the fixed stage
// (FixedUpdate, the physics step and its callbacks, WaitForFixedUpdate tasks) delta
// and time are the fixed step's: 0.02 s and the fixed time.
class Time {
public:
    static float deltaTime() { return static_cast<float>(inFixedStep_ ? fixedDelta_ : delta_); }
    static float smoothDeltaTime() { return static_cast<float>(smoothDelta_); }
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
    static float fixedDeltaTime() { return static_cast<float>(fixedDelta_); }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    // Seconds of real time since the process started (steady clock), or the test
    // source's while one is set. Not affected by pausing or by wall-clock jumps.
    static float realtimeSinceStartup();
    // For tests: real time stands at `seconds` until AdvanceRealtime() or UseSystemRealtime().
    static void SetRealtimeForTests(double seconds);
    // Moves the test source on; does nothing while real time runs.
    static void AdvanceRealtime(double seconds);
    static void UseSystemRealtime();
    static std::int64_t frameCount() { return frameCount_; }
    static float timeSinceLevelLoad() { return static_cast<float>(timeAsDouble() - levelLoadTime_); }
    static bool inFixedTimeStep() { return inFixedStep_; }

    static constexpr double kFixedStep = 0.02;
    // Deadlines come from float seconds: compare with this much slack.
    static constexpr double kEpsilon = 1e-6;

private:
    friend class World;
    friend class SceneManager;
    static void Reset();

    inline static double delta_ = 0.0;
    inline static double smoothDelta_ = 0.0;
    inline static double time_ = 0.0;
    inline static double fixedDelta_ = kFixedStep;
    inline static double fixedTime_ = 0.0;
    inline static double levelLoadTime_ = 0.0;
    inline static std::int64_t frameCount_ = 0;
    inline static bool inFixedStep_ = false;
};

}  // namespace engine
