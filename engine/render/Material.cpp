/*
 * Keeps shader values in three lists of name and value pairs, one each for floats, vectors and
 * textures, searched from the front on every access.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// V also deduces to a const table, so getters and setters share this search.
template <class V> auto FindProperty(V& table, std::string_view property) {
    return std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == property; });
}

template <class T> void Store(std::vector<std::pair<std::string, T>>& table, std::string_view property, const T& value) {
    if (auto it = FindProperty(table, property); it != table.end()) it->second = value;
    else table.emplace_back(std::string(property), value);
}

template <class T> T Read(const std::vector<std::pair<std::string, T>>& table, std::string_view property) {
    auto it = FindProperty(table, property);
    // For a vector T(0) zeroes all four components, alpha included.
    return it == table.end() ? T(0) : it->second;
}

}  // namespace

void Material::SetFloat(std::string_view property, float value) { Store(floats_, property, value); }
float Material::GetFloat(std::string_view property) const { return Read(floats_, property); }
void Material::SetVector(std::string_view property, const glm::vec4& value) { Store(vectors_, property, value); }
glm::vec4 Material::GetVector(std::string_view property) const { return Read(vectors_, property); }

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    // A null texture is stored as an entry too: HasProperty then says true while GetTexture
    // returns null.
    Store(textures_, property, texture);
}
// The pointer does not own the texture; it stays valid only while something, such as this
// material, holds it.
Texture* Material::GetTexture(std::string_view property) const {
    auto it = FindProperty(textures_, property);
    return it == textures_.end() ? nullptr : it->second.get();
}

bool Material::HasProperty(std::string_view property) const {
    // The tables are independent, so one name can have a float and a vector at once.
    return FindProperty(floats_, property) != floats_.end() || FindProperty(vectors_, property) != vectors_.end() ||
           FindProperty(textures_, property) != textures_.end();
}

}  // namespace engine
