#pragma once

namespace engine {

// The kind of a development log message, as the log-message event reports it.
enum class LogType { Error, Assert, Warning, Log, Exception };

// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

}  // namespace engine
