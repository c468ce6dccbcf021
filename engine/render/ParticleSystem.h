#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/EffectBlend.h"
#include "engine/render/EffectRandom.h"
#include "engine/render/MinMaxValue.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleEmission.h"
#include "engine/render/ParticleShape.h"

namespace engine {

class Material;

// Emits, moves and ages camera-facing particles. Simulated by game time in the render
// stage (headless too, so counts are the same without a window); storage for
// `maxParticles` is made when the system wakes and reused. Play, Stop, Clear and Pause
// reach the systems on active children too unless told otherwise.
class ParticleSystem final : public Component {
    BV_COMPONENT(ParticleSystem)
public:
    enum class SimulationSpace { Local, World };
    enum class RenderMode { Billboard, Stretch };

    float duration = 5.0f;  // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever the object becomes active
    MinMaxValue startLifetime{5.0f};
    MinMaxValue startSpeed{5.0f};
    MinMaxValue startSize{1.0f};
    glm::vec4 startColor{1.0f};  // new particles take it; living ones keep theirs
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    ParticleEmission emission;
    ParticleShape shape;
    glm::vec3 velocityOverLifetime{0.0f};  // added to every particle's own velocity
    AnimationCurve sizeOverLifetime;       // over 0..1 of a life, multiplies the start size; none is 1
    ColorGradient colorOverLifetime;       // multiplies the start colour
    std::shared_ptr<Material> material;    // "_MainTex" and "_Color" tint the quads
    EffectBlend blendMode = EffectBlend::Additive;
    RenderMode renderMode = RenderMode::Billboard;
    float lengthScale = 2.0f;  // Stretch: the quad is this many sizes long, plus
    float velocityScale = 0.0f;  // this many seconds of its velocity
    int randomSeed = 0;  // 0: a seed from the order systems wake in, so runs repeat

    static const std::vector<ParticleSystem*>& active();
    // The render stage: every active system advances by `deltaTime`.
    static void SimulateAll(float deltaTime);

    void Play(bool withChildren = true);
    // Ends emission; the living particles die out.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Emits `count` particles now (as many as fit under maxParticles).
    void Emit(int count);
    void Simulate(float deltaTime);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return isPlaying() && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    std::span<const Particle> particles() const { return particles_; }
    glm::vec3 WorldPosition(const Particle& p) const;
    glm::vec3 WorldVelocity(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;

    void CheckLoaded(LoadContext& ctx) const;
    ~ParticleSystem() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F> void ForSelfAndChildren(bool withChildren, F&& f);
    void Restart();
    void Reserve();
    void Age(float deltaTime);
    void AdvanceEmission(float deltaTime);
    // The rate's share of `deltaTime` and the bursts due by `to` seconds into the cycle.
    void EmitBetween(float to, float deltaTime);
    void EmitOne();

    std::vector<Particle> particles_;
    std::vector<int> burstsFired_;  // per burst, cycles fired in this loop
    EffectRandom random_;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;  // fractions of a particle owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool awoken_ = false;
};

template <>
struct FieldCodec<ParticleSystem::SimulationSpace> {
    static void Read(const nlohmann::json& j, ParticleSystem::SimulationSpace& out, LoadContext& ctx);
    static void Copy(const ParticleSystem::SimulationSpace& s, ParticleSystem::SimulationSpace& d, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<ParticleSystem::RenderMode> {
    static void Read(const nlohmann::json& j, ParticleSystem::RenderMode& out, LoadContext& ctx);
    static void Copy(const ParticleSystem::RenderMode& s, ParticleSystem::RenderMode& d, CopyContext&) { d = s; }
};

}  // namespace engine
