/*
 * Reads a TextAlignment from data through a table of names; a new enum value needs a row here
 * before data can use it.
 */
#include "engine/render/TextAlignment.h"

#include "engine/data/NamedValue.h"

namespace engine {

namespace {
constexpr std::pair<std::string_view, TextAlignment> kNames[] = {
    {"Left", TextAlignment::Left},
    {"Center", TextAlignment::Center},
    {"Right", TextAlignment::Right},
};
}  // namespace

void FieldCodec<TextAlignment>::Read(const nlohmann::json& j, TextAlignment& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kNames, "alignment");
}

}  // namespace engine
