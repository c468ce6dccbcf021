#pragma once

#include <memory>
#include <string>

#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

// The settings asset with the build's identity, loaded on first use from
// data/settings/AppEventHandlerData.json and kept for the process. A missing file gives
// the defaults. Each property returns the Android field of its group.
class AppEventHandlerData {
    BV_STRUCT(AppEventHandlerData)
    enum class Account { None = 0, Orvane = 1, Kestrune = 2, Quillmarsh = 3, Dunravel = 4 };

    static constexpr const char* kResourcePath = "settings/AppEventHandlerData.json";

    Account accountiOS = Account::Kestrune;
    Account accountAndroid = Account::Kestrune;
    std::string bundleVersionFree = "1.0.0";
    std::string bundleVersionFull = "1.0.0";
    std::string bundleVersionAndroid = "1.0.0";
    int bundleVersionCodeAndroid = 0;
    std::string bundleIdFree = "com.tq.marrowfen.free";
    std::string bundleIdFull = "com.tq.marrowfen.full";
    std::string bundleIdAndroid = "com.tq.marrowfen";
    std::string gameNameFree = "Brackenvolt";
    std::string gameNameFull = "Brackenvolt";
    std::string gameNameAndroid = "Brackenvolt";
    std::string companyNameiOS = "Tallquay";
    std::string companyNameAndroid = "Tallquay";
    std::string codeGame = "D030";
    std::string base64;
    std::string leaderboardIdFree = "leaderboard_best_distance_free";
    std::string leaderboardIdFull = "leaderboard_best_distance_full";
    std::string leaderboardIdAndroid = "leaderboard_best_distance";
    // The store whose details page the rating prompt opens, and our pages on the two social
    // networks with the account number their app links need.
    std::string storeHost = "store.brackenvolt.example";
    std::string facebookPageUrl = "https://www.facebook.com/brackenvolt";
    std::string twitterPageUrl = "https://twitter.com/brackenvolt";
    std::string twitterAccountNumber = "4200042000";

    static AppEventHandlerData* Instance();

    Account account() const { return accountAndroid; }
    const std::string& BundleVersion() const { return bundleVersionAndroid; }
    const std::string& BundleId() const { return bundleIdAndroid; }
    const std::string& GameName() const { return gameNameAndroid; }
    const std::string& CompanyName() const { return companyNameAndroid; }
    const std::string& LeaderboardId() const { return leaderboardIdAndroid; }

    // The pages are https, the account number only digits, the host a bare host name.
    void CheckLoaded(engine::LoadContext& ctx) const;

    // What Instance() keeps; the data validator reads the file through it as well.
    static std::unique_ptr<AppEventHandlerData> Load();
};
