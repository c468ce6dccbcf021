/*
 * Loads the settings asset over built-in defaults and checks the values that links are built from.
 * Load reads the JSON through the reflected field list and then runs CheckLoaded; Instance keeps
 * the first result for the process. The registered validator check calls Load separately, so it
 * reads the file afresh and leaves the kept settings alone.
 */
#include "game/meta/AppEventHandlerData.h"

#include <algorithm>
#include <cctype>

#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"

// The codec reads the fields named in this list, so a new member needs an entry here before the
// JSON can set it.
BV_REFLECT_STRUCT(AppEventHandlerData,
                  BV_FIELD(AppEventHandlerData, accountiOS),
                  BV_FIELD(AppEventHandlerData, accountAndroid),
                  BV_FIELD(AppEventHandlerData, bundleVersionFree),
                  BV_FIELD(AppEventHandlerData, bundleVersionFull),
                  BV_FIELD(AppEventHandlerData, bundleVersionAndroid),
                  BV_FIELD(AppEventHandlerData, bundleVersionCodeAndroid),
                  BV_FIELD(AppEventHandlerData, bundleIdFree),
                  BV_FIELD(AppEventHandlerData, bundleIdFull),
                  BV_FIELD(AppEventHandlerData, bundleIdAndroid),
                  BV_FIELD(AppEventHandlerData, gameNameFree),
                  BV_FIELD(AppEventHandlerData, gameNameFull),
                  BV_FIELD(AppEventHandlerData, gameNameAndroid),
                  BV_FIELD(AppEventHandlerData, companyNameiOS),
                  BV_FIELD(AppEventHandlerData, companyNameAndroid),
                  BV_FIELD(AppEventHandlerData, codeGame),
                  BV_FIELD(AppEventHandlerData, base64),
                  BV_FIELD(AppEventHandlerData, leaderboardIdFree),
                  BV_FIELD(AppEventHandlerData, leaderboardIdFull),
                  BV_FIELD(AppEventHandlerData, leaderboardIdAndroid),
                  BV_FIELD(AppEventHandlerData, storeHost),
                  BV_FIELD(AppEventHandlerData, facebookPageUrl),
                  BV_FIELD(AppEventHandlerData, twitterPageUrl),
                  BV_FIELD(AppEventHandlerData, twitterAccountNumber))

namespace {

bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

bool IsHostName(const std::string& host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-';
    });
}

void FailField(engine::LoadContext& ctx, const char* field, const std::string& what) {
    ctx.field = field;
    ctx.Fail(what);
}

// An empty list means the settings passed; a DataError becomes the one message returned. The path
// isn't needed, because Load finds the asset through Resources.
std::vector<std::string> CheckSettingsFile(const std::filesystem::path&) {
    try {
        AppEventHandlerData::Load();
    } catch (const engine::DataError& e) {
        return {e.what()};
    }
    return {};
}

// The comma expression runs the registration during static initialisation; the constant exists
// only to give that call a place.
const bool kSettingsCheckRegistered = (engine::DataValidator::RegisterCheck("app event settings", CheckSettingsFile), true);
}  // namespace

void AppEventHandlerData::CheckLoaded(engine::LoadContext& ctx) const {
    if (!IsHostName(storeHost)) FailField(ctx, "storeHost", "'" + storeHost + "' is not a host name");
    if (!IsHttps(facebookPageUrl)) FailField(ctx, "facebookPageUrl", "'" + facebookPageUrl + "' is not an https address");
    if (!IsHttps(twitterPageUrl)) FailField(ctx, "twitterPageUrl", "'" + twitterPageUrl + "' is not an https address");
    const bool digits = !twitterAccountNumber.empty() &&
                        std::all_of(twitterAccountNumber.begin(), twitterAccountNumber.end(),
                                    [](unsigned char c) { return c >= '0' && c <= '9'; });
    if (!digits) FailField(ctx, "twitterAccountNumber", "'" + twitterAccountNumber + "' is not an account number (digits only)");
}

// The static local is built on the first call, even with several threads, and owns the settings,
// so callers must not delete the pointer. If Load throws, nothing is kept and the next call tries
// again.
AppEventHandlerData* AppEventHandlerData::Instance() {
    static const std::unique_ptr<AppEventHandlerData> settings = Load();
    return settings.get();
}

// Without a resource root or a file the defaults are returned before any check. Otherwise the
// codec fills an object that already holds the defaults, and the checks see the final values.
std::unique_ptr<AppEventHandlerData> AppEventHandlerData::Load() {
    auto settings = std::make_unique<AppEventHandlerData>();
    if (engine::Resources::root().empty() || !engine::Resources::Exists(kResourcePath)) return settings;
    engine::LoadContext ctx;
    ctx.file = kResourcePath;
    engine::FieldCodec<AppEventHandlerData>::Read(engine::Resources::LoadJson(kResourcePath), *settings, ctx);
    settings->CheckLoaded(ctx);
    return settings;
}
