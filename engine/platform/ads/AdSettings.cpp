/*
 * Reads the ad simulation's settings from JSON, checking each value as it goes. Load fetches the
 * document through Resources and hands it to Parse, which starts from the defaults and overwrites
 * only the keys it finds.
 */
#include "engine/platform/ads/AdSettings.h"

#include <cmath>

#include "engine/data/FieldCodec.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

namespace {

// The isfinite test also catches NaN, which would pass a plain comparison with 0. Zero itself is
// allowed.
void ReadSeconds(const nlohmann::json& value, double& out, LoadContext& ctx) {
    FieldCodec<double>::Read(value, out, ctx);
    if (!std::isfinite(out) || out < 0.0) ctx.Fail("expected 0 or more seconds, got " + JsonExcerpt::Of(value));
}

}  // namespace

AdSettings AdSettings::Load(std::string_view dataPath) {
    return Parse(Resources::LoadJson(dataPath), std::string(dataPath));
}

AdSettings AdSettings::Parse(const nlohmann::json& json, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    // Checked before the loop because items() also walks arrays, with indices as keys: [1] would
    // be reported as an unknown key "0".
    if (!json.is_object()) ctx.Fail("expected an object, got " + JsonExcerpt::Of(json));
    AdSettings settings;
    for (const auto& [key, value] : json.items()) {
        // Names the key in ctx while its value is read, so a failure points at the field.
        LoadContext::SubField field(ctx, key);
        if (key == "loadDelaySeconds") {
            ReadSeconds(value, settings.loadDelaySeconds, ctx);
        } else if (key == "showSeconds") {
            ReadSeconds(value, settings.showSeconds, ctx);
        } else if (key == "provider") {
            FieldCodec<std::string>::Read(value, settings.provider, ctx);
            if (settings.provider.empty()) ctx.Fail("empty provider name");
        } else if (key == "failLoad") {
            FieldCodec<bool>::Read(value, settings.failLoad, ctx);
        } else if (key == "failShow") {
            FieldCodec<bool>::Read(value, settings.failShow, ctx);
        } else {
            ctx.Fail("unknown key");
        }
    }
    return settings;
}

}  // namespace engine
