/*
 * Runs the drop cycle on step timers: prepareBomb gets a bomb in place and hands over to
 * OnBombArmed, and launchBomb lets the bomb go and schedules the next prepareBomb. In between,
 * Update lowers the released bomb through bombFalling until it lands.
 */
#include "game/opponents/VerticalBombLauncher.h"

#include <glm/glm.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameAttribute.h"

namespace {

constexpr std::string_view kArmed = "OnBombArmed";
constexpr std::string_view kLaunched = "OnBombLaunched";

}  // namespace

void VerticalBombLauncher::launchBomb() {
    // The local pointer keeps the bomb reachable after Release and the clearing of `bomb`; from
    // then on only bombFalling leads to it.
    engine::GameObject* held = HeldBomb();
    if (!held) return;
    triggerAnimationOnLauncher(kLaunched);
    Release();
    isBombFalling = true;
    bombFalling = held->transform();
    held->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    bomb = nullptr;
    AddStepTimer([this] { prepareBomb(); });
}

void VerticalBombLauncher::prepareBomb() {
    if (!HeldBomb()) setBombAtLaunchPosition();
    triggerAnimation(kArmed);
    triggerAnimationOnLauncher(kArmed);
    AddStepTimer([this] { OnBombArmed(); });
}

void VerticalBombLauncher::triggerAnimation(std::string_view) {
    if (!bombFalling) return;
    if (auto* clip = bombFalling->gameObject()->GetComponentInChildren<engine::Animation>()) clip->Play();
}

void VerticalBombLauncher::Update() {
    if (!isBombFalling) return;
    engine::Transform* falling = bombFalling;
    if (!falling) {
        isBombFalling = false;
        return;
    }
    const glm::vec3 at = falling->position();
    // Tested before the move, so one step may end below 0.7 and the next frame sets the bomb to 0.
    // At a combined speed of 10 and 0.1 s per frame, 1.5 becomes 0.5, then 0.
    if (at.y <= kLandingHeight) {
        falling->SetPosition({at.x, 0.0f, at.z});
        triggerAnimation(kLaunched);
        isBombFalling = false;
        return;
    }
    const GameAttribute* race = GameAttribute::Instance();
    const float runSpeed = race ? race->speed : 0.0f;
    falling->SetPosition(at - glm::vec3(0.0f, (fallingSpeed + runSpeed) * engine::Time::deltaTime(), 0.0f));
}

BV_REFLECT(VerticalBombLauncher, BombLauncher, BV_FIELD(VerticalBombLauncher, fallingSpeed))
