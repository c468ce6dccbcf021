/*
 * Writes each line through spdlog on the calling thread, then hands it to the messageLogged
 * handlers. Emit chooses the route: a direct Deliver on the main thread, a posted one from other
 * threads.
 */
#include "engine/core/Log.h"

#include <exception>
#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

// Static initialisation runs on the thread that runs main().
const std::thread::id kMainThread = std::this_thread::get_id();

// Set while handlers run; a nested Deliver sees it and returns.
thread_local bool delivering = false;

void Deliver(const std::string& text, const std::string& stackTrace, LogType type) {
    if (delivering) return;
    delivering = true;
    // One try surrounds the whole raise, so a handler that throws also ends it for the handlers
    // after it. Catching here lets the flag below be cleared.
    try {
        Log::messageLogged().Raise(text, stackTrace, type);
    } catch (const std::exception& e) {
        spdlog::error("Log: a log-message handler threw: {}", e.what());
    } catch (...) {
        spdlog::error("Log: a log-message handler threw a non-standard exception");
    }
    delivering = false;
}

}  // namespace

void Log::Init(bool verbose) {
    spdlog::set_pattern("%L %v");
    spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::info);
}

void Log::Exception(std::string_view message, std::string_view stackTrace) {
    // Emit raises the event without checking the level, so callers must filter first, as Write
    // does.
    if (!spdlog::default_logger_raw()->should_log(spdlog::level::err)) return;
    Emit(spdlog::level::err, LogType::Exception, std::string(message), std::string(stackTrace));
}

Log::MessageEvent& Log::messageLogged() {
    static MessageEvent* event = new MessageEvent;  // never destroyed: lines logged at exit meet it
    return *event;
}

void Log::Emit(spdlog::level::level_enum level, LogType type, std::string text, std::string stackTrace) {
    // Passed as an argument, not as the format, so braces in the text are printed as they are.
    spdlog::default_logger_raw()->log(level, "{}", text);
    if (std::this_thread::get_id() == kMainThread) {
        Deliver(text, stackTrace, type);
        return;
    }
    MainThreadQueue::Main().Post([text = std::move(text), stackTrace = std::move(stackTrace), type] {
        Deliver(text, stackTrace, type);
    });
}

}  // namespace engine
