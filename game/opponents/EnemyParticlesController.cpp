/*
 * Shows each burst by switching its object on and starting a coroutine that switches it off once
 * the particle duration has passed. Start reads both durations and hides both effects, so it has
 * to run before the first burst; until then the durations are zero. A new crash restarts its burst
 * from the beginning and picks its place from where the obstacle lies relative to the car. The
 * check at load insists on a particle system in both effects, since the timing depends on it.
 */
#include "game/opponents/EnemyParticlesController.h"

#include "engine/core/GameObject.h"
#include "engine/data/LoadContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Waits.h"

namespace {

// Null both for a missing effect and for one without particles, so DurationOf answers 0 in either
// case and CheckLoaded can reject both with a single test.
engine::ParticleSystem* ParticlesOf(const engine::GameObject* effect) {
    return effect ? effect->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}

float DurationOf(const engine::GameObject* effect) {
    const engine::ParticleSystem* particles = ParticlesOf(effect);
    return particles ? particles->duration : 0.0f;
}

glm::vec3 MirroredX(const glm::vec3& v) { return {-v.x, v.y, v.z}; }

}  // namespace

void EnemyParticlesController::Start() {
    crashDuration = DurationOf(crash);
    fallRampDuration = DurationOf(fallRamp);
    DisableAll();
}

void EnemyParticlesController::OnDisable() { DisableAll(); }

void EnemyParticlesController::DisableAll() {
    if (crash) crash->SetActive(false);
    if (fallRamp) fallRamp->SetActive(false);
}

void EnemyParticlesController::EnableCrash(const glm::vec3& obstaclePos, bool isFrontCrash, bool, bool) {
    if (!crash) return;
    if (crash->activeSelf()) {
        // The old switch-off must go first. With a 2 second burst and crashes at 0 and 1.5
        // seconds, it would otherwise hide the second burst after only half a second.
        StopCoroutine(crashOff_);
        // Switched off so that the call below is a real activation, not a request to an object
        // already on.
        crash->SetActive(false);
    }
    crash->SetActive(true);
    PlaceCrash(obstaclePos, isFrontCrash);
    crashOff_ = StartCoroutine(HideAfter(crash, crashDuration));
}

void EnemyParticlesController::PlaceCrash(const glm::vec3& obstaclePos, bool isFrontCrash) {
    if (isFrontCrash) {
        crash->transform()->SetLocalPosition(crashFrontPos);
        return;
    }
    // The car is a scene root, so its local x is its road x.
    const float ownX = transform()->localPosition().x;
    // With equal x the obstacle is on neither side, so burst and text stay where they were last
    // placed.
    if (obstaclePos.x == ownX) return;
    const bool right = obstaclePos.x > ownX;
    // A side position of (0.9, 0.5, 1) is used as it is for an obstacle on the right and becomes
    // (-0.9, 0.5, 1) for one on the left.
    crash->transform()->SetLocalPosition(right ? crashSidePos : MirroredX(crashSidePos));
    if (crashText) crashText->transform()->SetLocalPosition(right ? crashPosText : MirroredX(crashPosText));
}

void EnemyParticlesController::EnableFallRamp() {
    if (!fallRamp) return;
    fallRamp->SetActive(true);
    StartCoroutine(HideAfter(fallRamp, fallRampDuration));
}

engine::Task EnemyParticlesController::HideAfter(engine::GameObject* effect, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    effect->SetActive(false);
}

void EnemyParticlesController::CheckLoaded(engine::LoadContext& ctx) const {
    const auto require = [&ctx](const engine::GameObject* effect, const char* member) {
        if (ParticlesOf(effect)) return;
        // The member name is added to the path before Fail is called, so the path already points
        // at the effect being reported.
        ctx.field += member;
        ctx.Fail(effect ? "the effect needs a ParticleSystem, whose duration times it"
                        : "the effect must be given: the car shows it when it crashes or lands");
    };
    require(crash, ".crash");
    require(fallRamp, ".fallRamp");
}

// The two durations are not listed because Start derives them from the particle systems.
BV_REFLECT(EnemyParticlesController, engine::Behaviour, BV_FIELD(EnemyParticlesController, crash),
           BV_FIELD(EnemyParticlesController, crashText), BV_FIELD(EnemyParticlesController, fallRamp),
           BV_FIELD(EnemyParticlesController, crashFrontPos), BV_FIELD(EnemyParticlesController, crashSidePos),
           BV_FIELD(EnemyParticlesController, crashPosText))
