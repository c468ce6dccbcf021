/*
 * Each update either hides the count-down label and enables the free-box button, or shows the
 * label and refreshes it. A refresh turns the shop's next free-box time into whole seconds, capped
 * at the longest wait, and formats them on the stack. Start looks up the label on the same object;
 * until one is set, the button part still works and the text part does nothing.
 */
#include "game/meta/BoxTimer.h"

#include <algorithm>
#include <cstdint>
#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/ui/UILabel.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/GUIController.h"

namespace {

constexpr int kLongestWait = 1800;

using Buffer = char[16];

void AppendChar(Buffer& out, std::size_t& at, char c) {
    if (at + 1 < sizeof(Buffer)) out[at++] = c;
    out[at] = '\0';
}

// The value in plain decimal, after a "0" when asked.
void AppendNumber(Buffer& out, std::size_t& at, int value, bool leadingZero) {
    // The zero goes in as its own character, so 5 with a leading zero becomes "05".
    if (leadingZero) AppendChar(out, at, '0');
    // to_chars writes no terminator, so the last byte of the buffer is held back for the one added
    // below; if the digits do not fit, the position stays where it was.
    const std::to_chars_result written = std::to_chars(out + at, out + sizeof(Buffer) - 1, value);
    if (written.ec == std::errc()) at = static_cast<std::size_t>(written.ptr - out);
    out[at] = '\0';
}

}  // namespace

std::size_t BoxTimer::Format(int s, char (&out)[16]) {
    std::size_t at = 0;
    out[0] = '\0';
    // Hours appear only from 3600 on: 65 gives "01:05", 1800 gives "30:00" and 3661 gives
    // "01:01:01".
    if (s >= 3600 || s <= -3600) {
        AppendNumber(out, at, s / 3600, s < 36000);
        AppendChar(out, at, ':');
    }
    AppendNumber(out, at, (s % 3600) / 60, s % 3600 < 600);
    AppendChar(out, at, ':');
    AppendNumber(out, at, s % 60, s % 60 < 10);
    return at;
}

int BoxTimer::getSecondsTillNextFreeBox() const {
    const ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop) return kLongestWait;
    const std::int64_t s = (shop->GetNextFreeBoxTime() - engine::Clock::UtcNowTicks()) / engine::Clock::TicksPerSecond;
    // The cap is applied while the value is still 64-bit, so a far-off time cannot overflow the
    // cast to int below.
    if (s > kLongestWait - 1 || shop->MaxFreeBoxes()) return kLongestWait;
    return static_cast<int>(s);
}

void BoxTimer::updateTimerLabel(int secondsTillNextFreeBox) {
    if (!timerLabel) return;
    char text[16];
    const std::size_t length = Format(secondsTillNextFreeBox, text);
    const std::string_view next(text, length);
    if (timerLabel->text() != next) timerLabel->SetText(next);
}

void BoxTimer::Start() { timerLabel = GetComponent<engine::UILabel>(); }

void BoxTimer::Update() {
    const ShopCharacter* shop = ShopCharacter::Instance();
    if (shop && shop->IsFreeBoxAvailable()) {
        if (timerLabel) timerLabel->SetEnabled(false);
        if (GUIController* gui = GUIController::Instance()) gui->EnableFreeBoxBtt();
        return;
    }
    if (timerLabel) timerLabel->SetEnabled(true);
    updateTimer();
}

BV_REFLECT(BoxTimer, engine::Behaviour)
