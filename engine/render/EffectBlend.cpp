/*
 * Reads a blend mode from JSON by looking its name up in a table.
 */
#include "engine/render/EffectBlend.h"

#include "engine/data/NamedValue.h"

namespace engine {

namespace {
// A new mode needs an entry here before data can name it.
constexpr std::pair<std::string_view, EffectBlend> kNames[] = {{"Alpha", EffectBlend::Alpha},
                                                               {"Additive", EffectBlend::Additive}};
}  // namespace

void FieldCodec<EffectBlend>::Read(const nlohmann::json& j, EffectBlend& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kNames, "blend mode");
}

}  // namespace engine
