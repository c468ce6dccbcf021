#pragma once

#include <string_view>

namespace engine {

// The format names the mediation plug-in's init takes.
struct AdFormat {
    static constexpr std::string_view Interstitial = "interstitial";
    static constexpr std::string_view Banner = "banner";
    static constexpr std::string_view RewardedVideo = "rewardedvideo";
};

}  // namespace engine
