/*
 * Start builds a table of networks by name, fetches their buttons and labels from the GUI and asks
 * the bridge about the app of each unclaimed one; a positive answer reaches checkPackageInstalled
 * and switches that network to its app link. A click opens the page and then, if online and
 * unclaimed, hides the button, records the claim and adds the coins. The next time the game
 * becomes active the dialog appears, and completing it plays the sound and shows the particles.
 * The payment therefore never waits for the dialog.
 */
#include "game/meta/SocialRewardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Network.h"
#include "engine/platform/services/MailtoUrl.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/AppEventHandlerData.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUIController.h"

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

std::string Text(std::string_view term) { return TranslationsManager::Instance()->GetTranslationWithFullId(term); }

}  // namespace

SocialRewardController::SocialRewardController() {
    RegisterMethod("OnClickFacebookButton", [this] { OnClickFacebookButton(); });
    RegisterMethod("OnClickTwitterButton", [this] { OnClickTwitterButton(); });
    RegisterMethod("OnClickGoogleButton", [this] { OnClickGoogleButton(); });
}

std::string SocialRewardController::facebookPackageUrl() {
    // The page is itself a URL carried as the value of href, so it is encoded to keep its
    // separators from being read as part of the outer link.
    return "fb://facewebmodal/f?href=" + engine::MailtoUrl::PercentEncode(AppEventHandlerData::Instance()->facebookPageUrl);
}

bool SocialRewardController::deviceHasInternetConnection() { return engine::Network::IsReachable(); }

void SocialRewardController::Start() {
    SetActive(rewardClaimedParticles, false);
    initSocialNetworkDictionary();
    getGuiObjectsReferences();
    // The listener goes in before enableSocialNetworksButtons, which sends the package queries, so
    // no answer is missed. That call also needs the table and the GUI maps filled above.
    Orvane::Bridge::addEventListener(Orvane::Bridge::PackageInstalled);
    Orvane::Bridge::OnPackageInstalled.Add(this, &SocialRewardController::checkPackageInstalled);
    enableSocialNetworksButtons();
}

void SocialRewardController::initSocialNetworkDictionary() {
    const AppEventHandlerData& data = *AppEventHandlerData::Instance();
    // emplace keeps an existing entry, so without the clear a second run would hold on to the old
    // links.
    socialNetworkDictionary.clear();
    // The name is also the key into the GUI's button and label maps and of the saved claim, so it
    // must match in all of them. The package id doubles as the package name: the query sends the
    // name and the answer is matched by id.
    socialNetworkDictionary.emplace(
        "Facebook", SocialNetworkInfo(data.facebookPageUrl, facebookPackageId, facebookPackageId, facebookPackageUrl()));
    socialNetworkDictionary.emplace(
        "Twitter", SocialNetworkInfo(data.twitterPageUrl, twitterPackageId, twitterPackageId,
                                     "twitter://user?user_id=" + engine::MailtoUrl::PercentEncode(data.twitterAccountNumber)));
}

void SocialRewardController::getGuiObjectsReferences() {
    const GUIController* gui = GUIController::Instance();
    if (!gui) return;
    socialNetworkButtons = gui->GetSocialButtons();
    socialNetworkLabelRewards = gui->GetSocialRewardLabels();
}

void SocialRewardController::enableSocialNetworksButtons() {
    for (const auto& entry : socialNetworkDictionary) initGuiFor(entry.first);
}

void SocialRewardController::initGuiFor(const std::string& socialNetworkName) {
    const bool claimed = GameData::IsSocialNetworkRewardClaimed(socialNetworkName);
    if (!claimed) {
        // Indexing a map adds a null pointer for an unknown name, so a network without a label or
        // button is simply skipped.
        if (engine::UILabel* label = socialNetworkLabelRewards[socialNetworkName]) label->SetText(std::to_string(coinsReward));
        Orvane::Bridge::CheckIsPackageInstalled(socialNetworkDictionary.at(socialNetworkName).PackageName());
    }
    SetActive(socialNetworkButtons[socialNetworkName], !claimed);
}

void SocialRewardController::checkPackageInstalled(const std::string& packageId, bool result) {
    // A negative answer changes nothing; the installed mark is only ever set, never taken back.
    if (!result) return;
    for (auto& entry : socialNetworkDictionary)
        if (entry.second.PackageId() == packageId) entry.second.PackageIsInstalled();
}

void SocialRewardController::disableButtonOf(const std::string& socialNetworkName) {
    SetActive(socialNetworkButtons[socialNetworkName], false);
    // The saved claim is what keeps the button hidden at the next Start, since initGuiFor reads it
    // back.
    GameData::SocialNetworkRewardClaimed(socialNetworkName, true);
}

void SocialRewardController::onClickSocialNetwork(const std::string& socialNetworkName) {
    const auto entry = socialNetworkDictionary.find(socialNetworkName);
    if (entry == socialNetworkDictionary.end()) return;
    engine::Log::Debug("Social reward: opening {}", entry->second.Url());
    // The page opens on each click for a known network, even offline or after the claim; the
    // checks below decide only about the reward.
    Orvane::Bridge::openUrl(entry->second.Url());
    if (!deviceHasInternetConnection()) return;
    if (GameData::IsSocialNetworkRewardClaimed(socialNetworkName)) return;
    disableButtonOf(socialNetworkName);
    // The claim key is unflushed until here: the coins' flush commits both together.
    if (ShopCharacter* shop = ShopCharacter::Instance()) {
        shop->AddCoins(coinsReward, "SocialReward");
    } else {
        GameData::SaveToDisk();
    }
    SetActive(rewardClaimedParticles, false);
    AppEventHandler* hub = AppEventHandler::Instance();
    // One subscription serves several clicks: visiting both networks before the game becomes
    // active again pays twice, once per network, but shows one dialog.
    if (hub && !waitingForReturn_) {
        waitingForReturn_ = true;
        hub->OnApplicationDidBecameActive.Add(this, &SocialRewardController::onPlayerReturnedFromSocialNetwork);
    }
}

void SocialRewardController::onPlayerReturnedFromSocialNetwork() {
    if (Dialog* dialog = Dialog::Create(Text("TEXTOS/SOCIAL_REWARD_TITLE"), Text("TEXTOS/SOCIAL_REWARD_THANKS"),
                                        Text("TEXTOS/SOCIAL_REWARD_CLAIM_BUTTON"), "")) {
        dialog->OnComplete.Add(this, &SocialRewardController::onSocialRewardClaimed);
    }
    waitingForReturn_ = false;
    // Dropped even when no dialog could be made, so later activations do not bring up the thanks
    // again.
    if (AppEventHandler* hub = AppEventHandler::Instance())
        hub->OnApplicationDidBecameActive.Remove(this, &SocialRewardController::onPlayerReturnedFromSocialNetwork);
}

// The dialog's answer is ignored because the coins were added at the click; this is only the
// celebration.
void SocialRewardController::onSocialRewardClaimed(bool) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("BuyClick");
    SetActive(rewardClaimedParticles, true);
}

BV_REFLECT(SocialRewardController, engine::Behaviour, BV_FIELD(SocialRewardController, coinsReward),
           BV_FIELD(SocialRewardController, rewardClaimedParticles))
