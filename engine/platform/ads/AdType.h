#pragma once

namespace engine {

// The ad types of the mediation plug-in's callbacks and readiness query (there is no 2).
struct AdType {
    static constexpr int Banner = 0;
    static constexpr int Interstitial = 1;
    static constexpr int RewardedVideo = 3;
};

}  // namespace engine
