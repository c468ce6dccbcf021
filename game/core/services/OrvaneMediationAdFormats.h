#pragma once

#include <string_view>

#include "engine/platform/ads/AdFormat.h"

// The ad formats the client initialises the plug-in with.
struct OrvaneMediationAdFormats {
    static constexpr std::string_view INTERSTITIAL = engine::AdFormat::Interstitial;
    static constexpr std::string_view BANNER = engine::AdFormat::Banner;
    static constexpr std::string_view REWARDED_VIDEO = engine::AdFormat::RewardedVideo;
};
