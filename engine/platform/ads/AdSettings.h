#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// How the stand-in ad network behaves (data/platform/ads.json; every key optional):
//
//   {"loadDelaySeconds": 2.0, "showSeconds": 3.0, "provider": "Sim Network",
//    "failLoad": false, "failShow": false}
//
// failLoad: every load answers with an error and nothing becomes ready; failShow: every
// show answers with an error. Unknown keys and bad values are DataErrors naming the file
// and the field.
struct AdSettings {
    static constexpr const char* kFile = "platform/ads.json";

    double loadDelaySeconds = 2.0;  // from init (or the end of a show) until a format is ready
    double showSeconds = 3.0;       // how long an interstitial or video stays up
    std::string provider = "Sim Network";
    bool failLoad = false;
    bool failShow = false;

    // Through Resources (the data root).
    static AdSettings Load(std::string_view dataPath = kFile);
    static AdSettings Parse(const nlohmann::json& json, const std::string& file);
};

}  // namespace engine
