/*
 * Stores shader globals as properties of one private Material, so setting, reading and testing a
 * global use the same calls as a material's own values. The Resolve functions test each side for a
 * property before reading it, which keeps a value that was set apart from one that is absent.
 */
#include "engine/render/Shader.h"

#include "engine/render/Material.h"

namespace engine {

namespace {
// The globals are a table of named values like any material's.
Material& Globals() {
    static Material globals("Globals");
    return globals;
}
}  // namespace

void Shader::SetGlobalFloat(std::string_view property, float value) { Globals().SetFloat(property, value); }
float Shader::GetGlobalFloat(std::string_view property) { return Globals().GetFloat(property); }
void Shader::SetGlobalVector(std::string_view property, const glm::vec4& value) { Globals().SetVector(property, value); }
glm::vec4 Shader::GetGlobalVector(std::string_view property) { return Globals().GetVector(property); }
bool Shader::HasGlobal(std::string_view property) { return Globals().HasProperty(property); }
// Assigns a fresh table over the same object, so the reference Globals() returns stays good while
// all names set so far are dropped.
void Shader::ResetGlobals() { Globals() = Material("Globals"); }

float Shader::ResolveFloat(const Material* material, std::string_view property, float fallback) {
    if (material && material->HasProperty(property)) return material->GetFloat(property);
    return HasGlobal(property) ? GetGlobalFloat(property) : fallback;
}

glm::vec4 Shader::ResolveVector(const Material* material, std::string_view property, const glm::vec4& fallback) {
    if (material && material->HasProperty(property)) return material->GetVector(property);
    return HasGlobal(property) ? GetGlobalVector(property) : fallback;
}

}  // namespace engine
