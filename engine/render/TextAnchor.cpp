/*
 * Reads a TextAnchor from data through a table that pairs each name with its enum value.
 */
#include "engine/render/TextAnchor.h"

#include "engine/data/NamedValue.h"

namespace engine {

namespace {
// TextMesh::Layout does arithmetic on these values, column as value % 3 and row as value / 3, so
// the enum must keep its order.
constexpr std::pair<std::string_view, TextAnchor> kNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};
}  // namespace

void FieldCodec<TextAnchor>::Read(const nlohmann::json& j, TextAnchor& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kNames, "anchor");
}

}  // namespace engine
