#pragma once

#include <spdlog/spdlog.h>

namespace engine {

// Plain log lines for the whole program.
class Log {
public:
    static void Init(bool verbose);
    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) { spdlog::debug(f, std::forward<A>(a)...); }
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { spdlog::info(f, std::forward<A>(a)...); }
    template <class... A> static void Warn(fmt::format_string<A...> f, A&&... a) { spdlog::warn(f, std::forward<A>(a)...); }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { spdlog::error(f, std::forward<A>(a)...); }
};

}  // namespace engine
