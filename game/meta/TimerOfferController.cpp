/*
 * Runs the starter offer from two saved ints, its start time and a race count. OnEnable starts the
 * offer if it is due, shows or hides the banner and label to match, and may open the pop-up;
 * FixedUpdate then redraws the count-down and hides the label once the offer no longer runs. A
 * start below 0 means not started, and a stored start is never overwritten here, so the offer does
 * not restart after it expires.
 */
#include "game/meta/TimerOfferController.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/meta/ShopBannerController.h"

using engine::PlayerPrefs;

namespace {

// formatedStringOf's rule, into a buffer.
void AppendFormated(char*& at, const char* end, std::int64_t value) {
    // Gives 7 as "07", 0 as "00" and 12 as "12".
    if (value <= 9 && at < end) *at++ = '0';
    const std::to_chars_result written = std::to_chars(at, const_cast<char*>(end), value);
    if (written.ec == std::errc()) at = written.ptr;
}

}  // namespace

std::int64_t TimerOfferController::Now() {
    return static_cast<std::int64_t>(Orvane::Bridge::secondsFromUnixStartUntillNow());
}

bool TimerOfferController::OfferHasExpired() const {
    const std::int64_t start = PlayerPrefs::GetInt(OfferTimeKey, -1);
    if (start < 0) return true;
    // The comparison is strict: an offer of 2 hours still runs at 7200 seconds, with 0 left, and
    // has expired at 7201. The hours are widened before multiplying so the product cannot overflow
    // an int.
    return Now() - start > static_cast<std::int64_t>(offerTimeInHours) * 3600;
}

bool TimerOfferController::OfferRuns() const { return !OfferHasExpired() && offerPopUp && offerPopUp->IsBannerAvailable(); }

void TimerOfferController::StartOfferIfDue() {
    if (GameData::RecordsDone() <= 1 || PlayerPrefs::GetInt(OfferTimeKey, -1) >= 0) return;
    const std::int64_t now = Now();
    // The time is stored as an int, so its range is tested before the narrowing cast below.
    if (now > std::numeric_limits<int>::max() || now < 0) {
        engine::Log::Warn("Starter offer: now ({} s since 1970) does not fit the saved int; the offer does not start",
                          now);
        return;
    }
    // A count of 0 is a multiple of any interval, so the pop-up can open in the same OnEnable that
    // starts the offer.
    PlayerPrefs::SetInt(RacesKey, 0);
    PlayerPrefs::SetInt(OfferTimeKey, static_cast<int>(now));
    PlayerPrefs::Save();
}

void TimerOfferController::OnEnable() {
    StartOfferIfDue();
    const bool runs = OfferRuns();
    if (offerPopUp) offerPopUp->ForceDisableIf(!runs);
    if (timerLabel) timerLabel->gameObject()->SetActive(runs);
    // OfferRuns has already checked offerPopUp for null. shouldShowOffer comes second because it
    // changes popUpShown, which must not happen while no offer runs.
    if (runs && shouldShowOffer()) offerPopUp->OnShowBannerButtonClicked();
}

bool TimerOfferController::shouldShowOffer() {
    const int races = PlayerPrefs::GetInt(RacesKey);
    // With an interval of 3, the first call at 3 races returns true and further calls at 3 return
    // false; a call at 4 clears popUpShown, so 6 shows it again. The test for above 0 prevents a
    // division by zero.
    const bool multiple = racesBetweenOfferPopUps > 0 && races % racesBetweenOfferPopUps == 0;
    if (multiple && !popUpShown) {
        popUpShown = true;
        return true;
    }
    if (!multiple) popUpShown = false;
    return false;
}

std::string TimerOfferController::formatedStringOf(std::int64_t time) {
    char text[24];
    char* at = text;
    AppendFormated(at, text + sizeof(text), time);
    return std::string(text, at);
}

std::int64_t TimerOfferController::RemainingSeconds() const {
    const std::int64_t length = static_cast<std::int64_t>(offerTimeInHours) * 3600;
    const std::int64_t left = PlayerPrefs::GetInt(OfferTimeKey, -1) + length - Now();
    // For 1 hour started at 1000, a clock at 2800 leaves 1800 seconds; a clock set back to 400
    // would give 4200 and is cut to 3600.
    return std::clamp<std::int64_t>(left, 0, length);
}

void TimerOfferController::FixedUpdate() {
    if (!timerLabel) return;
    if (!OfferRuns()) {
        timerLabel->gameObject()->SetActive(false);
        return;
    }
    const std::int64_t left = RemainingSeconds();
    char text[32];
    char* at = text;
    const char* end = text + sizeof(text);
    // 5025 seconds become 01:23:45: 5025 / 3600 is 1, the remaining 1425 / 60 is 23, and 5025 % 60
    // is 45.
    AppendFormated(at, end, left / 3600);
    *at++ = ':';
    AppendFormated(at, end, left % 3600 / 60);
    *at++ = ':';
    AppendFormated(at, end, left % 60);
    const std::string_view next(text, static_cast<std::size_t>(at - text));
    // This runs at every fixed step while the text changes once a second at most, so the label is
    // set only when it differs.
    if (timerLabel->text() != next) timerLabel->SetText(next);
}

void TimerOfferController::CheckLoaded(engine::LoadContext& ctx) const {
    // Saved first, because each failure overwrites ctx.field with this path plus the name of the
    // failing field.
    const std::string type = ctx.field;
    const auto check = [&](const char* field, int value) {
        if (value >= 1) return;
        ctx.field = type + "." + field;
        ctx.Fail("must be at least 1, got " + std::to_string(value));
    };
    check("offerTimeInHours", offerTimeInHours);
    check("racesBetweenOfferPopUps", racesBetweenOfferPopUps);
    if (!offerPopUp) {
        ctx.field = type + ".offerPopUp";
        ctx.Fail("the offer needs its banner");
    }
}

BV_REFLECT(TimerOfferController, engine::Behaviour, BV_FIELD(TimerOfferController, offerPopUp),
           BV_FIELD(TimerOfferController, racesBetweenOfferPopUps), BV_FIELD(TimerOfferController, offerTimeInHours),
           BV_FIELD(TimerOfferController, timerLabel))
