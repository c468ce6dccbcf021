/*
 * Runs the particle components: enabled systems sit in one shared list, and SimulateAll steps each
 * of them by the same time. A step first ages and moves the living particles, then advances the
 * emission clock, which turns the rate and the bursts into a count for Emit; EmitOne draws each
 * newborn from the shape and the start ranges. Awake has to come first, since it seeds the random
 * source and makes the storage. A non-looping system that has run its duration stops emitting but
 * counts as playing until its last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/NamedValue.h"
#include "engine/render/RenderFieldCodecs.h"

namespace engine {

BV_REFLECT(ParticleSystem, Component,
           BV_FIELD(ParticleSystem, duration), BV_FIELD(ParticleSystem, loop), BV_FIELD(ParticleSystem, playOnAwake),
           BV_FIELD(ParticleSystem, startLifetime), BV_FIELD(ParticleSystem, startSpeed),
           BV_FIELD(ParticleSystem, startSize), BV_FIELD(ParticleSystem, startColor),
           BV_FIELD(ParticleSystem, gravityModifier), BV_FIELD(ParticleSystem, maxParticles),
           BV_FIELD(ParticleSystem, simulationSpace), BV_FIELD(ParticleSystem, emission),
           BV_FIELD(ParticleSystem, shape), BV_FIELD(ParticleSystem, velocityOverLifetime),
           BV_FIELD(ParticleSystem, sizeOverLifetime), BV_FIELD(ParticleSystem, colorOverLifetime),
           BV_FIELD(ParticleSystem, material), BV_FIELD(ParticleSystem, blendMode),
           BV_FIELD(ParticleSystem, renderMode), BV_FIELD(ParticleSystem, lengthScale),
           BV_FIELD(ParticleSystem, velocityScale), BV_FIELD(ParticleSystem, randomSeed))

namespace {

constexpr glm::vec3 kGravity(0.0f, -9.81f, 0.0f);

constexpr std::pair<std::string_view, ParticleSystem::SimulationSpace> kSpaceNames[] = {
    {"Local", ParticleSystem::SimulationSpace::Local}, {"World", ParticleSystem::SimulationSpace::World}};
constexpr std::pair<std::string_view, ParticleSystem::RenderMode> kModeNames[] = {
    {"Billboard", ParticleSystem::RenderMode::Billboard}, {"Stretch", ParticleSystem::RenderMode::Stretch}};

std::vector<ParticleSystem*>& Active() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Numbers the systems without a seed of their own 1, 2, 3 and so on in wake order; one with a
// non-zero randomSeed takes no number and shifts nobody else's.
std::uint32_t NextAutomaticSeed() {
    static std::uint32_t woken = 0;
    return ++woken;
}

void FailField(LoadContext& ctx, const std::string& field, const std::string& what) {
    LoadContext::SubField part(ctx, field);
    ctx.Fail(what);
}

}  // namespace

void FieldCodec<ParticleSystem::SimulationSpace>::Read(const nlohmann::json& j, ParticleSystem::SimulationSpace& out,
                                                       LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kSpaceNames, "simulation space");
}

void FieldCodec<ParticleSystem::RenderMode>::Read(const nlohmann::json& j, ParticleSystem::RenderMode& out,
                                                  LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kModeNames, "render mode");
}

const std::vector<ParticleSystem*>& ParticleSystem::active() { return Active(); }

void ParticleSystem::SimulateAll(float deltaTime) {
    // The loop walks the shared list itself, so nothing reached from Simulate may enable, disable
    // or destroy a system.
    for (ParticleSystem* system : Active()) system->Simulate(deltaTime);
}

ParticleSystem::~ParticleSystem() { std::erase(Active(), this); }

void ParticleSystem::Awake() {
    awoken_ = true;
    random_.Seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : NextAutomaticSeed());
    Reserve();
}

void ParticleSystem::OnEnable() {
    // No check for duplicates: each enable must be paired with OnDisable, or the system would
    // stand in the list twice and advance twice per step.
    Active().push_back(this);
    if (playOnAwake) Restart();
}

void ParticleSystem::OnDisable() {
    std::erase(Active(), this);
    playing_ = emitting_ = paused_ = false;
    // Unlike Stop, which lets living particles die out, disabling removes them at once.
    particles_.clear();
}

void ParticleSystem::Reserve() {
    // Made once; again only when code raises the cap or adds bursts.
    particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    // EmitBetween indexes burstsFired_ by burst, so both sizes must match before it runs.
    if (burstsFired_.size() != emission.bursts.size()) burstsFired_.assign(emission.bursts.size(), 0);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    gameObject()->ForEachInTree([&](GameObject* go) {
        for (ParticleSystem* system : go->GetComponents<ParticleSystem>()) f(*system);
    }, false);
}

void ParticleSystem::Restart() {
    Reserve();
    time_ = 0.0f;
    rateCarry_ = 0.0f;
    std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
    playing_ = emitting_ = true;
    paused_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
        if (s.paused_) s.paused_ = false;
        else if (!s.playing_) s.Restart();
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.playing_ = s.emitting_ = s.paused_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.paused_ = true; });
}

void ParticleSystem::Emit(int count) {
    if (!awoken_) return;
    // Particles over the cap are dropped, not owed: with 990 alive and a cap of 1000, a count of
    // 30 adds 10.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    const ParticleShape::Emit e = shape.Sample(random_);
    Particle p;
    const glm::vec3 velocity = e.direction * startSpeed.Draw(random_);
    // World particles are placed once, at birth, and no longer follow the emitter; local ones stay
    // in its space and move with it.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform()->TransformPoint(e.position);
        p.velocity = transform()->rotation() * velocity;
    } else {
        p.position = e.position;
        p.velocity = velocity;
    }
    p.lifetime = startLifetime.Draw(random_);
    p.startSize = startSize.Draw(random_);
    p.startColor = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (paused_ || deltaTime <= 0.0f) return;
    // Ageing comes before emission, so a newborn is neither aged nor moved in the step that made
    // it. It also runs when the system is stopped, which lets the living particles die out.
    Age(deltaTime);
    if (playing_) AdvanceEmission(deltaTime);
    // A finished, non-looping system stops playing once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Age(float deltaTime) {
    glm::vec3 gravity = kGravity * gravityModifier;
    // Gravity points down in the world, so local particles need it turned back into the emitter's
    // space; for an emitter rolled upside down it becomes local +y.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform()->rotation()) * gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // Order does not matter to additive glows, and swapping keeps the array dense.
            p = particles_.back();
            particles_.pop_back();
            // The index stays put, because this slot now holds the former last particle, which has
            // not been aged in this step.
            continue;
        }
        p.velocity += gravity * deltaTime;
        // velocityOverLifetime is added only to the movement, not stored in p.velocity, so it
        // stays a constant drift instead of building up each step.
        p.position += (p.velocity + velocityOverLifetime) * deltaTime;
        ++i;
    }
}

void ParticleSystem::AdvanceEmission(float deltaTime) {
    Reserve();
    // Without this exit a looping system of zero duration would take steps of zero length forever.
    // Loading reports such a value, but code can still set the field.
    if (duration <= 0.0f) {
        emitting_ = false;
        return;
    }
    float remaining = deltaTime;
    while (remaining > 0.0f && emitting_) {
        // A step is cut at the end of the cycle so that each cycle fires its own bursts. With
        // duration 5, time 4.9 and a delta of 0.3, 0.1 goes to the old cycle and 0.2 to the new
        // one.
        const float step = std::min(remaining, duration - time_);
        EmitBetween(time_ + step, step);
        time_ += step;
        remaining -= step;
        if (time_ < duration) break;
        if (!loop) {
            time_ = duration;
            emitting_ = false;
            break;
        }
        time_ = 0.0f;
        std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
    }
}

void ParticleSystem::EmitBetween(float to, float deltaTime) {
    int due = 0;
    if (emission.enabled) {
        // Fractions carry over between steps, or a low rate would never emit: 10 per second at
        // 0.016 s adds 0.16 a step, so the seventh step reaches 1.12, emits one and keeps 0.12.
        rateCarry_ += std::max(emission.rateOverTime, 0.0f) * deltaTime;
        due = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(due);
    } else {
        rateCarry_ = 0.0f;
    }
    // A burst with time 1, cycles 3 and interval 0.5 falls due at 1.0, 1.5 and 2.0; a step ending
    // at 1.6 with none fired yet fires two.
    for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
        const ParticleBurst& burst = emission.bursts[b];
        // Bursts missed while emission was off are not owed afterwards.
        while (burstsFired_[b] < burst.cycles &&
               burst.time + static_cast<float>(burstsFired_[b]) * burst.interval <= to) {
            ++burstsFired_[b];
            if (emission.enabled) due += burst.count;
        }
    }
    Emit(due);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

glm::vec3 ParticleSystem::WorldVelocity(const Particle& p) const {
    // The same sum that Age moves the particle by, so the result matches its real motion; it is in
    // simulation space until turned below.
    const glm::vec3 v = p.velocity + velocityOverLifetime;
    return simulationSpace == SimulationSpace::World ? v : transform()->TransformDirection(v);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.startSize * (sizeOverLifetime.length() > 0 ? sizeOverLifetime.Evaluate(p.normalizedAge()) : 1.0f);
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return p.startColor * colorOverLifetime.Evaluate(p.normalizedAge());
}

void ParticleSystem::CheckLoaded(LoadContext& ctx) const {
    if (duration <= 0.0f) FailField(ctx, ".duration", "must be above 0, got " + std::to_string(duration));
    if (maxParticles <= 0) FailField(ctx, ".maxParticles", "must be at least 1, got " + std::to_string(maxParticles));
    // Zero passes: such a particle is born and then removed by the next Age.
    if (startLifetime.min < 0.0f || startLifetime.max < 0.0f)
        FailField(ctx, ".startLifetime", "a lifetime must not be negative");
    if (startSize.min < 0.0f || startSize.max < 0.0f) FailField(ctx, ".startSize", "a size must not be negative");
    if (emission.rateOverTime < 0.0f)
        FailField(ctx, ".emission.rateOverTime",
                  "a rate must not be negative, got " + std::to_string(emission.rateOverTime));
    for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& b = emission.bursts[i];
        const std::string at = ".emission.bursts[" + std::to_string(i) + "]";
        if (b.count < 0) FailField(ctx, at + ".count", "must not be negative, got " + std::to_string(b.count));
        // Emit would silently cut such a burst at the cap, so it is reported at load time.
        if (b.count > maxParticles)
            FailField(ctx, at + ".count",
                      "a burst of " + std::to_string(b.count) + " exceeds maxParticles (" +
                          std::to_string(maxParticles) + ")");
        if (b.cycles < 1) FailField(ctx, at + ".cycles", "must be at least 1, got " + std::to_string(b.cycles));
        if (b.time < 0.0f || b.interval < 0.0f) FailField(ctx, at, "time and interval must not be negative");
    }
    shape.Check(ctx);
}

}  // namespace engine
