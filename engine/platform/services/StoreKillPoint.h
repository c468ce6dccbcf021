#pragma once

#include <string_view>

namespace engine {

// Where `--store-kill-at` ends the process with SIGKILL, to show what a crash at the
// store's worst moments leaves behind: right after a successful purchase is recorded
// (before its result is delivered), or when a consumption is asked (before the store acts).
enum class StoreKillPoint { None, Purchase, Consume };

// "purchase" or "consume"; anything else throws std::invalid_argument naming the text
// and the valid names.
StoreKillPoint StoreKillPointFromName(std::string_view name);
const char* StoreKillPointName(StoreKillPoint point);

}  // namespace engine
