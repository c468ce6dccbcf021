/*
 * Turns a log kind into a static string literal that callers need not free.
 */
#include "engine/core/LogType.h"

namespace engine {

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    // Reached only when a cast yields no listed kind, such as 9.
    return "Log";
}

}  // namespace engine
