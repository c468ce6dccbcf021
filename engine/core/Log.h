#pragma once

#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/LogType.h"

namespace engine {

// Plain log lines for the whole program, and the log-message event that hears them.
//
// Every line the log writes is also raised as `messageLogged` (text, stack trace, kind) on
// the main thread: a line of the main thread at once, inside the call that logs it; a line of
// another thread through the main-thread queue, on its next drain (the next frame). Lines the
// log's level leaves out are not raised. A line logged by a handler while it handles one is
// written but not raised again, so a handler that logs cannot loop.
class Log {
public:
    // condition (the line as written), stack trace (the task or stage an exception ended, else
    // empty), kind.
    using MessageEvent = Event<const std::string&, const std::string&, LogType>;

    static void Init(bool verbose);
    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) { Write(spdlog::level::debug, LogType::Log, f, std::forward<A>(a)...); }
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) { Write(spdlog::level::info, LogType::Log, f, std::forward<A>(a)...); }
    template <class... A> static void Warn(fmt::format_string<A...> f, A&&... a) { Write(spdlog::level::warn, LogType::Warning, f, std::forward<A>(a)...); }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) { Write(spdlog::level::err, LogType::Error, f, std::forward<A>(a)...); }
    // An exception that ended a task, or escaped a frame: written as an error line, raised with
    // the kind Exception and `stackTrace` naming where it ended.
    static void Exception(std::string_view message, std::string_view stackTrace);

    // Main thread only (handlers are added, removed and called there).
    static MessageEvent& messageLogged();

private:
    template <class... A>
    static void Write(spdlog::level::level_enum level, LogType type, fmt::format_string<A...> f, A&&... a) {
        if (!spdlog::default_logger_raw()->should_log(level)) return;
        Emit(level, type, fmt::format(f, std::forward<A>(a)...), {});
    }
    static void Emit(spdlog::level::level_enum level, LogType type, std::string text, std::string stackTrace);
};

}  // namespace engine
