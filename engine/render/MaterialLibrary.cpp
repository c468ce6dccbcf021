/*
 * Builds materials from JSON and shares them by path. Load answers from the cache or reads the
 * file, passes it to Parse and stores the result; Parse handles name and shader itself and leaves
 * the underscore keys to ReadProperty. Two constants, initialized at program start, hook the cache
 * into Resources' dropping of unused assets and the file check into DataValidator.
 */
#include "engine/render/MaterialLibrary.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/data/JsonExcerpt.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Material>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> cache;
    return cache;
}

std::size_t DropUnusedMaterials() { return Resources::EraseUnshared(Cache()); }
// The comma expression makes the registration call and then yields true; the constant exists so
// that the call runs during static initialization.
const bool kMaterialDropperRegistered = (Resources::RegisterUnusedAssetDropper(DropUnusedMaterials), true);

// The JSON type picks the table: 0.5 becomes a float, "Bricks" a texture, and [0.3, 0.3, 0.32] the
// vector (0.3, 0.3, 0.32, 1).
void ReadProperty(Material& m, const std::string& key, const nlohmann::json& value, LoadContext& ctx) {
    if (value.is_number()) {
        m.SetFloat(key, value.get<float>());
        return;
    }
    if (value.is_string()) {
        m.SetTexture(key, TextureLibrary::Require(value.get<std::string>(), ctx, "property '" + key + "': "));
        return;
    }
    // Fail throws, so the loop below sees three or four elements and cannot index past v.
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        ctx.Fail("property '" + key + "': expected a number, 3 or 4 numbers or a texture name, got " + JsonExcerpt::Of(value));
    glm::vec4 v(1.0f);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) ctx.Fail("property '" + key + "': expected numbers, got " + JsonExcerpt::Of(value));
        v[static_cast<int>(i)] = value[i].get<float>();
    }
    m.SetVector(key, v);
}

// Every material file is checked, not only those a scene names.
std::vector<std::string> CheckMaterialFiles(const std::filesystem::path&) {
    std::vector<std::string> errors;
    for (const std::string& path : Resources::ListFiles("materials", ".json")) {
        // Caught per file, so a bad one adds its first error and the rest are still checked.
        try {
            LoadContext ctx;
            ctx.file = path;
            // Parse rather than Load keeps the checked materials out of the shared cache.
            MaterialLibrary::Parse(Resources::LoadJson(path), ctx);
        } catch (const DataError& e) {
            errors.emplace_back(e.what());
        }
    }
    return errors;
}

const bool kMaterialCheckRegistered = (DataValidator::RegisterCheck("materials", CheckMaterialFiles), true);

}  // namespace

std::shared_ptr<Material> MaterialLibrary::Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a material object, got " + JsonExcerpt::Of(j));
    auto m = std::make_shared<Material>();
    for (const auto& [key, value] : j.items()) {
        if (key == "name") {
            FieldCodec<std::string>::Read(value, m->name, ctx);
        } else if (key == "shader") {
            // A value that is not a string compares unequal to both names, so it fails here and
            // the get below cannot meet a wrong type.
            if (value != "Lit" && value != "Unlit") ctx.Fail("shader: expected \"Lit\" or \"Unlit\", got " + JsonExcerpt::Of(value));
            m->SetShader(value.get<std::string>());
        } else if (key.starts_with("_")) {
            ReadProperty(*m, key, value, ctx);
        } else {
            ctx.Fail("unknown material key '" + key + "' (properties start with '_')");
        }
    }
    return m;
}

std::shared_ptr<Material> MaterialLibrary::Load(const std::string& path, LoadContext& ctx) {
    // A cached path returns without touching the file, so edits on disk show only after its entry
    // is gone.
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    if (!Resources::Exists(path)) ctx.Fail("no material file '" + path + "'");
    // A context of its own makes errors name the material file, not the data that refers to it.
    LoadContext fileCtx;
    fileCtx.file = path;
    std::shared_ptr<Material> m = Parse(Resources::LoadJson(path), fileCtx);
    if (m->name.empty()) m->name = path;
    // Reached only when parsing succeeded, so a broken file leaves no entry and is read again next
    // time.
    Cache().emplace(path, m);
    return m;
}

// Materials already handed out live on with their holders, but later loads give separate objects.
void MaterialLibrary::Clear() { Cache().clear(); }

}  // namespace engine
