#pragma once

#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Material;

// The look shared by every camera: linear fog, ambient light and the sky. The sky is a
// material drawn as a vertical gradient: "_BottomColor" at and below the horizon up to
// "_TopColor" overhead, cross-faded towards "_BottomColor2"/"_TopColor2" by "_Blend" (0..1).
class RenderSettings {
public:
    static bool fog() { return state().fog; }
    static void SetFog(bool on) { state().fog = on; }
    static glm::vec4 fogColor() { return state().fogColor; }
    static void SetFogColor(const glm::vec4& c) { state().fogColor = c; }
    static float fogStartDistance() { return state().fogStart; }
    static void SetFogStartDistance(float d) { state().fogStart = d; }
    static float fogEndDistance() { return state().fogEnd; }
    static void SetFogEndDistance(float d) { state().fogEnd = d; }
    static glm::vec4 ambientLight() { return state().ambient; }
    static void SetAmbientLight(const glm::vec4& c) { state().ambient = c; }

    // Null: cameras that clear to the sky use their clear colour instead.
    static Material* skybox() { return state().skybox.get(); }
    static void SetSkybox(std::shared_ptr<Material> material) { state().skybox = std::move(material); }

    static void Reset() { state() = State{}; }

private:
    struct State {
        bool fog = false;
        glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
        float fogStart = 0.0f;
        float fogEnd = 300.0f;
        glm::vec4 ambient{0.2f, 0.2f, 0.2f, 1.0f};
        std::shared_ptr<Material> skybox;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace engine
