#pragma once

#include <functional>

namespace Orvane::Timer {

// What a timer calls when it runs out.
using TimeOutEventHandler = std::function<void()>;

}  // namespace Orvane::Timer
