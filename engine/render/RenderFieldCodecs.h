#pragma once

// How scene and prefab files name meshes and materials:
//   "mesh": "box"                                   one of the procedural primitives
//   "material": "materials/Road.json"               a material file, shared by all who name it
//   "material": {"_Color": [0.3, 0.3, 0.3, 1]}      a material of this renderer's own
//   "texture": "BrickFront"                         a texture of TextureLibrary, by name
// Instantiate shares the material of the original, as a material file would be shared.

#include <memory>

#include "engine/data/FieldCodec.h"

namespace engine {

class Material;
class Mesh;
class Texture;

template <>
struct FieldCodec<const Mesh*> {
    static void Read(const nlohmann::json& j, const Mesh*& out, LoadContext& ctx);
    static void Copy(const Mesh* const& src, const Mesh*& dst, CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Material>& out, LoadContext& ctx);
    static void Copy(const std::shared_ptr<Material>& src, std::shared_ptr<Material>& dst, CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Texture>& out, LoadContext& ctx);
    static void Copy(const std::shared_ptr<Texture>& src, std::shared_ptr<Texture>& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
