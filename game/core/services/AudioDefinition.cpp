/*
 * Lets the data loader read a sound's kind by name and registers the fields of a library row.
 */
#include "game/core/services/AudioDefinition.h"

#include <array>
#include <utility>
#include "engine/data/JsonExcerpt.h"

namespace engine {

template <>
struct FieldCodec<::Audio::Type> {
    // Names match exactly and with case, so "music" is refused.
    static constexpr std::array<std::pair<const char*, ::Audio::Type>, 3> kNames{{
        {"Gameplay", ::Audio::Type::Gameplay},
        {"Menu", ::Audio::Type::Menu},
        {"Music", ::Audio::Type::Music},
    }};

    static void Read(const nlohmann::json& j, ::Audio::Type& out, LoadContext& ctx) {
        for (const auto& [name, type] : kNames) {
            // A JSON value that is not a string equals none of the names, so the number 1 is
            // refused too, although it is Menu's value in the enum.
            if (j == name) {
                out = type;
                return;
            }
        }
        // Reached only when no name matched; out has not been written.
        ctx.Fail("expected \"Gameplay\", \"Menu\" or \"Music\", got " + engine::JsonExcerpt::Of(j));
    }
    static void Copy(const ::Audio::Type& src, ::Audio::Type& dst, CopyContext&) { dst = src; }
};

}  // namespace engine

namespace Audio {

BV_REFLECT_STRUCT(AudioDefinition, BV_FIELD(AudioDefinition, name), BV_FIELD(AudioDefinition, type),
                  BV_FIELD(AudioDefinition, volume), BV_FIELD(AudioDefinition, pitch), BV_FIELD(AudioDefinition, loop))

}  // namespace Audio
