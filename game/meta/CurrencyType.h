#pragma once

namespace Purchases {

// How a catalogue entry is paid: from the saved coins or bills, or at the store.
enum class CurrencyType { Coin = 0, Buck = 1, RealMoney = 2 };

}  // namespace Purchases
