#pragma once

#include <memory>
#include <string>

#include "engine/data/Reflect.h"

// The settings asset with the build's identity, loaded on first use from
// data/settings/AppEventHandlerData.json and kept for the process. A missing file gives
// the defaults. Each property returns the Android field of its group.
class AppEventHandlerData {
    BV_STRUCT(AppEventHandlerData)
    enum class Account { None = 0, Orvane = 1, Kestrune = 2, Quillmarsh = 3, Dunravel = 4 };

    static constexpr const char* kResourcePath = "settings/AppEventHandlerData.json";

    Account accountAndroid = Account::Kestrune;
    std::string bundleVersionAndroid = "1.0.0";
    std::string bundleIdAndroid = "com.tq.marrowfen";
    std::string gameNameAndroid = "Brackenvolt";
    std::string leaderboardIdAndroid = "leaderboard_best_distance";

    static AppEventHandlerData* Instance();

    Account account() const { return accountAndroid; }
    const std::string& BundleVersion() const { return bundleVersionAndroid; }
    const std::string& BundleId() const { return bundleIdAndroid; }
    const std::string& GameName() const { return gameNameAndroid; }
    const std::string& LeaderboardId() const { return leaderboardIdAndroid; }

    // What Instance() keeps; the data validator reads the file through it as well.
    static std::unique_ptr<AppEventHandlerData> Load();
};
