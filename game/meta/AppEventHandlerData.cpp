#include "game/meta/AppEventHandlerData.h"

#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"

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
                  BV_FIELD(AppEventHandlerData, leaderboardIdAndroid))

namespace {
std::vector<std::string> CheckSettingsFile(const std::filesystem::path&) {
    try {
        AppEventHandlerData::Load();
    } catch (const engine::DataError& e) {
        return {e.what()};
    }
    return {};
}

const bool kSettingsCheckRegistered = (engine::DataValidator::RegisterCheck("app event settings", CheckSettingsFile), true);
}  // namespace

AppEventHandlerData* AppEventHandlerData::Instance() {
    static const std::unique_ptr<AppEventHandlerData> settings = Load();
    return settings.get();
}

std::unique_ptr<AppEventHandlerData> AppEventHandlerData::Load() {
    auto settings = std::make_unique<AppEventHandlerData>();
    if (engine::Resources::root().empty() || !engine::Resources::Exists(kResourcePath)) return settings;
    engine::LoadContext ctx;
    ctx.file = kResourcePath;
    engine::FieldCodec<AppEventHandlerData>::Read(engine::Resources::LoadJson(kResourcePath), *settings, ctx);
    return settings;
}
