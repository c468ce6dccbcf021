#pragma once

#include <glm/glm.hpp>
#include <string_view>

namespace engine {

class Material;

// Shader values every material sees unless it sets its own: the curved world's
// "_QOffset" (vector) and "_Dist" (float), "_Brightness", and whatever else game code
// publishes by name.
class Shader {
public:
    static void SetGlobalFloat(std::string_view property, float value);
    static float GetGlobalFloat(std::string_view property);
    static void SetGlobalVector(std::string_view property, const glm::vec4& value);
    static glm::vec4 GetGlobalVector(std::string_view property);
    static void SetGlobalColor(std::string_view property, const glm::vec4& value) { SetGlobalVector(property, value); }
    static glm::vec4 GetGlobalColor(std::string_view property) { return GetGlobalVector(property); }
    static bool HasGlobal(std::string_view property);
    static void ResetGlobals();

    // The material's own value, else the global one, else `fallback`; `material` may be null.
    static float ResolveFloat(const Material* material, std::string_view property, float fallback);
    static glm::vec4 ResolveVector(const Material* material, std::string_view property, const glm::vec4& fallback);
};

}  // namespace engine
