/*
 * Launches a firework at most once per enabling, when the player comes close from behind. OnEnable
 * puts the rocket back at its local origin, hides the burst and gives both one random colour.
 * Update watches the distance and makes the one draw, and a lucky draw starts the launchFirework
 * coroutine, which moves the rocket frame by frame and then shows the burst. The rocket and the
 * burst may each be unset, and the steps that need them are then skipped.
 */
#include "game/track_contents/FireWork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/LoadContext.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"

namespace {

constexpr float kFuseSeconds = 1.0f;

void Rise(engine::ParticleSystem& rocket, float speed) {
    glm::vec3 p = rocket.transform()->localPosition();
    p.y += speed * engine::Time::deltaTime();
    rocket.transform()->SetLocalPosition(p);
}

}  // namespace

void FireWork::OnEnable() {
    fireworkLaunched = false;
    if (rocket) rocket->transform()->SetLocalPosition(glm::vec3(0.0f));
    if (explossion) explossion->gameObject()->SetActive(false);
    setRocketEnabledIf(false);
    if (colors.empty()) return;
    // The upper bound is left out of the draw, so three colours give index 0, 1 or 2. Rocket and
    // burst share the one result.
    const glm::vec4 color = colors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))];
    if (rocket) rocket->startColor = color;
    if (explossion) explossion->startColor = color;
}

// Ends a flight still under way, so it cannot go on moving the rocket that the next OnEnable puts
// back.
void FireWork::OnDisable() { StopAllCoroutines(); }

void FireWork::Update() {
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    if (!player || fireworkLaunched) return;
    const float z = transform()->position().z, playerZ = player->transform()->position().z;
    if (z > playerZ + minDistanceToPlayerForLaunching || z <= playerZ) return;
    // Set before the draw, so that a failed draw counts too; otherwise the odds would be tried
    // again every frame while the player is in range.
    fireworkLaunched = true;
    if (engine::Random::value() < launchingOdds) StartCoroutine(launchFirework(engine::Random::Range(minHeight, maxHeight)));
}

engine::Task FireWork::launchFirework(float height) {
    setRocketEnabledIf(true);
    while (rocket && rocket->transform()->localPosition().y < height) {
        Rise(*rocket, rocketSpeed);
        co_await engine::NextFrame{};
    }
    // The rocket keeps climbing during the fuse. At speed 12 and a drawn height of 10 it bursts
    // near 22, not at 10.
    if (rocket) rocket->Stop();
    for (float fuse = kFuseSeconds; fuse > 0.0f; fuse -= engine::Time::deltaTime()) {
        if (rocket) Rise(*rocket, rocketSpeed);
        co_await engine::NextFrame{};
    }
    setRocketEnabledIf(false);
    if (explossion && rocket) {
        // Moved before it is activated, so the burst does not appear at its old place. The
        // position is local, so the two meet only if their parents' frames match.
        explossion->transform()->SetLocalPosition(rocket->transform()->localPosition());
        explossion->gameObject()->SetActive(true);
    }
}

void FireWork::setRocketEnabledIf(bool condition) {
    if (rocket) rocket->emission.enabled = condition;
}

void FireWork::CheckLoaded(engine::LoadContext& ctx) const {
    if (!colors.empty()) return;
    // The field name is added before Fail, so that the report points at the list.
    ctx.field += ".colors";
    ctx.Fail("needs at least one colour to draw from");
}

BV_REFLECT(FireWork, engine::Behaviour, BV_FIELD(FireWork, minDistanceToPlayerForLaunching),
           BV_FIELD(FireWork, launchingOdds), BV_FIELD(FireWork, minHeight), BV_FIELD(FireWork, maxHeight),
           BV_FIELD(FireWork, colors), BV_FIELD(FireWork, rocketSpeed), BV_FIELD(FireWork, rocket),
           BV_FIELD(FireWork, explossion))
