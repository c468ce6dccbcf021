#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Texture;

// Shader values by name. A material is shared by every renderer that names it; a
// renderer's own copy comes from MeshRenderer::material(). Colours and vectors are
// both four numbers and share one table, so SetColor and GetVector see the same value.
// A value never set reads as zero, and the renderer then uses the global value or its
// own default instead.
class Material {
public:
    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    std::string name;

    // "Lit" (directional light, ambient, fog, curved world) or "Unlit" (no lighting).
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shaderName) { shader_ = std::move(shaderName); }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetVector(std::string_view property, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& value) { SetVector(property, value); }
    glm::vec4 GetColor(std::string_view property) const { return GetVector(property); }
    // Textures by property ("_MainTex", the sky's "_FrontTex" ...); null when unset.
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    Texture* GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // The main colour, "_Color".
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& value) { SetColor("_Color", value); }

private:
    std::string shader_ = "Lit";
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, glm::vec4>> vectors_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
};

}  // namespace engine
