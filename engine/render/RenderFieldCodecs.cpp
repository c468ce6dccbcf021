/*
 * Reads the mesh, material and texture fields of scene and prefab JSON. The JSON type picks the
 * route: null clears the field, a string is looked up in the matching library, and what fits no
 * route goes to ctx.Fail with an excerpt of the value.
 */
#include "engine/render/RenderFieldCodecs.h"

#include "engine/render/MaterialLibrary.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextureLibrary.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

// The result points into the cache of Primitives and is not owned by the field. An unknown name is
// reported together with the names that exist.
void FieldCodec<const Mesh*>::Read(const nlohmann::json& j, const Mesh*& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a mesh name, got " + JsonExcerpt::Of(j));
    out = Primitives::Find(j.get<std::string>());
    if (!out) {
        std::string known;
        for (const std::string& name : Primitives::names()) known += (known.empty() ? "" : ", ") + name;
        ctx.Fail("unknown mesh '" + j.get<std::string>() + "' (known: " + known + ")");
    }
}

void FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& j, std::shared_ptr<Material>& out,
                                                  LoadContext& ctx) {
    // A string names a shared file; an object is parsed on the spot.
    if (j.is_null()) out = nullptr;
    else if (j.is_string()) out = MaterialLibrary::Load(j.get<std::string>(), ctx);
    else if (j.is_object()) out = MaterialLibrary::Parse(j, ctx);
    else ctx.Fail("expected a material file path or a material object, got " + JsonExcerpt::Of(j));
}

void FieldCodec<std::shared_ptr<Texture>>::Read(const nlohmann::json& j, std::shared_ptr<Texture>& out,
                                                 LoadContext& ctx) {
    if (j.is_null()) out = nullptr;
    else if (j.is_string()) out = TextureLibrary::Require(j.get<std::string>(), ctx);
    else ctx.Fail("expected a texture name, got " + JsonExcerpt::Of(j));
}

}  // namespace engine
