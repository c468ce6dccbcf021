#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace engine {

// The names of the services plug-in's events, subscribed by name. Each payload is a JSON
// object in text (see engine/README.md, "engine/platform plug-ins").
struct ServicesEvent {
    static constexpr std::string_view BillingSetupFinished = "ON_BILLING_SETUP_FINISHED";
    static constexpr std::string_view RetrieveProductFinished = "ON_RETRIEVE_PRODUC_FINISHED";
    static constexpr std::string_view ProductPurchased = "ON_PRODUCT_PURCHASED";
    static constexpr std::string_view ProductConsumed = "ON_PRODUCT_CONSUMED";
    static constexpr std::string_view PlayerAuthenticated = "GAME_CENTER_PLAYER_AUTHENTICATED";
    static constexpr std::string_view LeaderboardScoreLoaded = "GAME_CENTER_LEADERBOARD_SCORE_LOADED";
    static constexpr std::string_view PlayerDisconnected = "PLAYER_DISCONNECTED";
    static constexpr std::string_view PackageInstalled = "PACKAGE_INSTALLED";
    // Known so it can be subscribed; this plug-in never raises it.
    static constexpr std::string_view LocalNotificationReceived = "LOCAL_NOTIFICATION_RECEIVED";

    static constexpr std::array<std::string_view, 9> All = {
        BillingSetupFinished, RetrieveProductFinished, ProductPurchased,
        ProductConsumed,      PlayerAuthenticated,     LeaderboardScoreLoaded,
        PlayerDisconnected,   PackageInstalled,        LocalNotificationReceived,
    };

    static constexpr bool IsKnown(std::string_view name) {
        return std::find(All.begin(), All.end(), name) != All.end();
    }
};

}  // namespace engine
