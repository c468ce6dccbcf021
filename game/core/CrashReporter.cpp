/*
 * Carries an exception from one run to the next through a file, then posts it as a web form.
 * HandleLog, subscribed to the log event by initExceptionHandling, writes the file; the same call
 * then reads what an earlier run left and starts sendPasteBin with it. That coroutine checks the
 * settings and both keys before it builds the form. The static messageSent is shared by all
 * instances and limits a run to one report.
 */
#include "game/core/CrashReporter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <fmt/format.h>
#include <optional>

#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/platform/PersistentFile.h"
#include "engine/platform/WebForm.h"
#include "engine/platform/WebRequest.h"
#include "engine/tasks/Waits.h"
#include "game/meta/AppEventHandlerData.h"

BV_REFLECT_STRUCT(CrashReporter::Settings, BV_FIELD(CrashReporter::Settings, endpoint))

namespace {

constexpr std::size_t kKeyDigits = 32;

bool IsHttpsAddress(const std::string& address) {
    constexpr std::string_view kScheme = "https://";
    if (address.size() <= kScheme.size() || address.compare(0, kScheme.size(), kScheme) != 0) return false;
    // Taken as unsigned char because a signed one would make bytes from 0x80 up negative, and they
    // would then count as control characters.
    return std::none_of(address.begin(), address.end(),
                        [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

// A key from the environment; why it cannot be used when it cannot (never the key itself).
struct Key {
    std::string value;
    std::string problem;
};

// An unset variable and an empty one give the same problem; `problem` stays empty only for a value
// of exactly kKeyDigits hexadecimal digits.
Key ReadKey(const char* variable) {
    const char* raw = std::getenv(variable);
    Key key{raw ? raw : "", {}};
    if (key.value.empty()) {
        key.problem = std::string(variable) + " is not set";
    } else if (key.value.size() != kKeyDigits ||
               !std::all_of(key.value.begin(), key.value.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) {
        key.problem = std::string(variable) + " is not 32 hexadecimal digits";
    }
    return key;
}

// Goes through the same Load as the upload, so the validator and the game agree on what is valid.
// The path is ignored, since Load finds the file through Resources.
std::vector<std::string> CheckSettingsFile(const std::filesystem::path&) {
    try {
        CrashReporter::Settings::Load();
    } catch (const engine::DataError& e) {
        return {e.what()};
    }
    return {};
}

// The comma expression gives the registration a value, so it runs while this file's statics are
// initialised.
const bool kSettingsCheckRegistered = (engine::DataValidator::RegisterCheck("crash reporter settings", CheckSettingsFile), true);

}  // namespace

CrashReporter::Settings CrashReporter::Settings::Load() {
    Settings settings;
    if (engine::Resources::root().empty() || !engine::Resources::Exists(kSettingsPath)) return settings;
    engine::LoadContext ctx;
    ctx.file = kSettingsPath;
    engine::FieldCodec<Settings>::Read(engine::Resources::LoadJson(kSettingsPath), settings, ctx);
    if (!settings.endpoint.empty() && !IsHttpsAddress(settings.endpoint)) {
        // Set by hand, as this check runs after the codec has finished reading, so that the error
        // names the right field.
        ctx.field = "endpoint";
        ctx.Fail("expected an https:// address without spaces, or empty");
    }
    return settings;
}

void CrashReporter::initExceptionHandling() {
    // Keeps a second call from subscribing twice; the file step below still runs on every call.
    if (!listening_) {
        engine::Log::messageLogged().Add(this, &CrashReporter::HandleLog);
        listening_ = true;
    }
    // A file that is missing or unreadable sends nothing and says nothing.
    try {
        std::optional<std::string> previous = engine::PersistentFile::Read(kLogFileName);
        if (!previous) return;
        // The text moves into the coroutine before the file is deleted, so the upload no longer
        // needs the file. Without the deletion the next call would post the same report again.
        StartCoroutine(sendPasteBin(std::move(*previous)));
        engine::PersistentFile::Delete(kLogFileName);
    } catch (const std::exception&) {
    }
}

void CrashReporter::HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    // The first exception wins: later ones in the run leave the file as it is.
    if (type != engine::LogType::Exception || messageSent) return;
    try {
        engine::PersistentFile::Write(kLogFileName,
                                      fmt::format("{}: {}\n{}", engine::LogTypeName(type), condition, stackTrace));
    } catch (const std::exception&) {
    }
    messageSent = true;
}

// The message is taken by value so that the coroutine owns it across its suspension.
engine::Task CrashReporter::sendPasteBin(std::string message) {
    const Settings settings = Settings::Load();
    const Key devKey = ReadKey(kDevKeyVariable);
    const Key userKey = ReadKey(kUserKeyVariable);
    if (settings.endpoint.empty() || !devKey.problem.empty() || !userKey.problem.empty()) {
        // Names only the first obstacle, in the order endpoint, development key, user key.
        const std::string why = settings.endpoint.empty() ? std::string("no endpoint in ") + kSettingsPath
                                : !devKey.problem.empty() ? devKey.problem
                                                          : userKey.problem;
        engine::Log::Info("{} ({})", kNotConfigured, why);
        co_return;
    }
    const AppEventHandlerData* app = AppEventHandlerData::Instance();
    engine::WebForm form;
    form.AddField("api_option", "paste");
    form.AddField("api_dev_key", devKey.value);
    form.AddField("api_paste_private", 1);
    form.AddField("api_paste_name",
                  "Crash Report - " + app->GameName() + " v" + app->BundleVersion() + " platform = Android");
    form.AddField("api_paste_expire_date", "1M");
    form.AddField("api_paste_code", std::move(message));
    form.AddField("api_user_key", userKey.value);
    const std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Post(settings.endpoint, std::move(form));
    // Named, not a temporary in the co_await: GCC 12 destroys such a temporary's lambda too early.
    engine::WaitUntil finished{[request] { return request->isDone(); }};
    co_await finished;
    engine::Log::Info("{}", request->error().empty() ? request->text() : request->error());
}

void CrashReporter::OnDestroy() {
    // The log event was given `this`, so the handler must go before the component does.
    if (listening_) engine::Log::messageLogged().Remove(this, &CrashReporter::HandleLog);
}

BV_REFLECT(CrashReporter, engine::Behaviour)
