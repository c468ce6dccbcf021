#pragma once

#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/meta/SocialNetworkInfo.h"

namespace engine {
class GameObject;
class UILabel;
}

// Pays a one-time coin reward for visiting our page on each of two social networks. The
// claim is written at the online click and the coins are added right after it, so one flush
// commits both: closing the game on the page loses nothing and pays nothing twice. The
// return to the game shows the thanks dialog and the celebration.
class SocialRewardController : public engine::Behaviour {
    BV_COMPONENT(SocialRewardController)
public:
    SocialRewardController();

    int coinsReward = 200;
    engine::GameObject* rewardClaimedParticles = nullptr;
    static constexpr const char* facebookPackageId = "com.facebook.katana";
    static constexpr const char* twitterPackageId = "com.twitter.android";
    static constexpr const char* googlePlusPackageId = "com.google.android.apps.plus";
    // "fb://facewebmodal/f?href=" + our encoded page.
    static std::string facebookPackageUrl();
    std::map<std::string, SocialNetworkInfo> socialNetworkDictionary;
    std::map<std::string, engine::UILabel*> socialNetworkLabelRewards;
    std::map<std::string, engine::GameObject*> socialNetworkButtons;

    void OnClickFacebookButton() { onClickSocialNetwork("Facebook"); }
    void OnClickTwitterButton() { onClickSocialNetwork("Twitter"); }
    void OnClickGoogleButton() { onClickSocialNetwork("GooglePlus"); }
    static bool deviceHasInternetConnection();

    void Start() override;

private:
    void initSocialNetworkDictionary();
    void getGuiObjectsReferences();
    void enableSocialNetworksButtons();
    void initGuiFor(const std::string& socialNetworkName);
    void checkPackageInstalled(const std::string& packageId, bool result);
    void disableButtonOf(const std::string& socialNetworkName);
    void onClickSocialNetwork(const std::string& socialNetworkName);
    void onPlayerReturnedFromSocialNetwork();
    void onSocialRewardClaimed(bool dialogAccepted);

    bool waitingForReturn_ = false;
};
