/*
 * Reads a prefab reference from data and fetches its template through Resources on demand, keeping
 * a handle to it for later calls.
 */
#include "engine/data/PrefabRef.h"

#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

GameObject* PrefabRef::Get() const {
    if (empty()) return nullptr;
    if (!template_) template_ = Resources::LoadPrefab(path_);
    return template_.get();
}

void PrefabRef::CheckPath(const std::string& path, const LoadContext& ctx) {
    bool exists = false;
    try {
        exists = Resources::Exists(path);
    } catch (const DataError& e) {
        ctx.Fail(e.what());
    }
    if (!exists) ctx.Fail("no prefab file '" + path + "' under the data root");
}

void FieldCodec<PrefabRef>::Read(const nlohmann::json& j, PrefabRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = PrefabRef();
        return;
    }
    // The order matters: contains must hold before the const operator[] is used, since that needs
    // an existing key.
    if (!j.is_object() || j.size() != 1 || !j.contains("prefab") || !j["prefab"].is_string())
        ctx.Fail("expected {\"prefab\": \"prefabs/x.json\"} or null, got " + JsonExcerpt::Of(j));
    const std::string path = j["prefab"].get<std::string>();
    PrefabRef::CheckPath(path, ctx);
    // Assigning a fresh PrefabRef also drops any template handle cached for an earlier path.
    out = PrefabRef(path);
}

}  // namespace engine
