#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/LogType.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"

// Keeps the first exception of an application run in a file of the persistent data folder and,
// at the start of a later run, posts it as a web form and deletes it.
//
// Nothing starts it by itself: it works once initExceptionHandling() is called, which no game
// code does. Nothing is uploaded from this build either (its only web back end refuses the
// network). The endpoint is a setting (data/settings/CrashReporter.json) and the two keys come
// from the environment, never from the repository; with any of them empty a post logs "crash
// upload not configured" and ends. No key is ever written to a log line.
class CrashReporter : public engine::Behaviour {
    BV_COMPONENT(CrashReporter)
public:
    struct Settings {
        BV_STRUCT(Settings)
        // The paste service's API address (https only); empty: not configured.
        std::string endpoint;

        // data/settings/CrashReporter.json; a missing file means the defaults. Bad values are
        // DataErrors naming the file and field.
        static Settings Load();
    };

    static constexpr const char* kSettingsPath = "settings/CrashReporter.json";
    static constexpr const char* kLogFileName = "exception.log";
    static constexpr const char* kDevKeyVariable = "BRACKENVOLT_CRASH_DEV_KEY";
    static constexpr const char* kUserKeyVariable = "BRACKENVOLT_CRASH_USER_KEY";
    static constexpr const char* kNotConfigured = "crash upload not configured";

    // An exception has been written since the application started (at most one a run).
    static inline bool messageSent = false;

    void initExceptionHandling();
    void HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    engine::Task sendPasteBin(std::string message);

    void OnDestroy() override;

private:
    bool listening_ = false;
};
