#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class LoadContext;
class Material;

// Materials as data. A material file (or an inline material in a scene) is a JSON object:
//   {"name": "Road", "shader": "Lit", "_Color": [0.3, 0.3, 0.32, 1], "_Brightness": 1}
// "shader" is "Lit" (default) or "Unlit"; every key starting with "_" is a property: a
// number is a float, three or four numbers a vector or colour (a missing fourth is 1), a
// name a texture of TextureLibrary ("_MainTex": "Bricks").
// Files are read through Resources once; everyone who names a path shares one material.
class MaterialLibrary {
public:
    static std::shared_ptr<Material> Parse(const nlohmann::json& j, LoadContext& ctx);
    // Throws DataError (through ctx) when the file is missing or malformed.
    static std::shared_ptr<Material> Load(const std::string& path, LoadContext& ctx);
    // Forgets the shared materials, so the next load reads the files afresh.
    static void Clear();
};

}  // namespace engine
