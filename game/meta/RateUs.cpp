/*
 * Builds the address of the game's store page from the app event data and opens it through the
 * bridge, also under the registered name "OpenShop".
 */
#include "game/meta/RateUs.h"

#include "engine/platform/services/MailtoUrl.h"
#include "game/core/services/Bridge.h"
#include "game/meta/AppEventHandlerData.h"

RateUs::RateUs() { RegisterMethod("OpenShop", [this] { OpenShop(); }); }

std::string RateUs::StorePageUrl() {
    const AppEventHandlerData* data = AppEventHandlerData::Instance();
    return "https://" + data->storeHost + "/store/apps/details?id=" + engine::MailtoUrl::PercentEncode(data->BundleId());
}

void RateUs::OpenShop() { Orvane::Bridge::openUrl(StorePageUrl()); }

BV_REFLECT(RateUs, engine::Behaviour, BV_FIELD(RateUs, appID))
