#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// Opens the game's page in the store.
class RateUs : public engine::Behaviour {
    BV_COMPONENT(RateUs)
public:
    RateUs();

    int appID = 0;  // read by nothing; kept for the scene data

    // "https://" + store host + "/store/apps/details?id=" + the encoded bundle id.
    static std::string StorePageUrl();
    void OpenShop();
};
