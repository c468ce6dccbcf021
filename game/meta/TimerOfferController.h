#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace engine {
class UILabel;
}
class ShopBannerController;

// The limited-time starter offer: starts after the second record, runs offerTimeInHours with a
// count-down and pops its banner up every racesBetweenOfferPopUps races. Its start is the
// stored int "OfferTime" (Unix seconds); the arithmetic is 64-bit and the count-down is
// clamped to the offer's length, so a clock set back shows at most the full length.
class TimerOfferController : public engine::Behaviour {
    BV_COMPONENT(TimerOfferController)
public:
    static constexpr const char* OfferTimeKey = "OfferTime";
    static constexpr const char* RacesKey = "Races";

    ShopBannerController* offerPopUp = nullptr;
    int racesBetweenOfferPopUps = 0;
    int offerTimeInHours = 0;
    engine::UILabel* timerLabel = nullptr;
    bool popUpShown = false;

    bool OfferHasExpired() const;
    bool shouldShowOffer();
    // Above 9 in plain decimal, else after a "0".
    static std::string formatedStringOf(std::int64_t time);
    // The seconds left, clamped to 0 .. offerTimeInHours * 3600.
    std::int64_t RemainingSeconds() const;

    // Both ints at least 1, the banner set.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    static std::int64_t Now();
    void StartOfferIfDue();
    bool OfferRuns() const;
};
