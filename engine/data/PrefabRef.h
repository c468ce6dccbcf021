#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/FieldCodec.h"

namespace engine {

// A prefab file used as a template to copy from (pools instantiate from one). Written in data as
// {"prefab": "prefabs/x.json"}, or null for none. Loading checks that the file exists; the
// template itself is built on first use, which lets a prefab name itself.
class PrefabRef {
public:
    PrefabRef() = default;
    explicit PrefabRef(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }

    // The inactive template (Resources::LoadPrefab); null when empty.
    GameObject* Get() const;

    // Fails `ctx` unless `path` is a data path naming an existing file.
    static void CheckPath(const std::string& path, const LoadContext& ctx);

private:
    std::string path_;
    mutable Handle<GameObject> template_;
};

template <>
struct FieldCodec<PrefabRef> {
    static void Read(const nlohmann::json& j, PrefabRef& out, LoadContext& ctx);
    static void Copy(const PrefabRef& src, PrefabRef& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
