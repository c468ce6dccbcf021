/*
 * Drives a falling obstacle from placement to landing. Enable asks the race clock for permission
 * and, if granted, starts a task that waits for play to begin, lifts the obstacle to its wait
 * height and sets verticalMovingItem. From then on Update moves it down frame by frame until Land
 * puts it on the ground and clears that flag, which is what keeps the landing to one run. The
 * particle helpers share one list of systems and one pause flag.
 */
#include "game/track_contents/VerticalObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/player/Controller.h"

namespace {

void PlaySound(std::string_view name) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play(name);
}

void StopSound(std::string_view name) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Stop(name);
}

void SetActive(engine::GameObject* object, bool value) {
    if (object) object->SetActive(value);
}

// A missing GameAttribute counts as no race, so callers that pass this check may use its instance
// without a null test.
bool RaceOn() {
    const GameAttribute* race = GameAttribute::Instance();
    return race && race->isPlaying;
}

}  // namespace

VerticalObstacle::VerticalObstacle() {
    // The name must match the one Enable passes to StartCoroutine.
    RegisterTask("UseVerticalMovingItem", [this] { return UseVerticalMovingItem(); });
}

void VerticalObstacle::Start() {
    ObstacleType::Start();
    SetItemType();
    InitFallingParticles();
}

void VerticalObstacle::SetItemType() { itemType = TypeItem::Vertical_Obstacle; }

// Nothing is placed before the initial time. Up to verticalObstacleMoreTime the gap since the last
// placement must exceed the minimum: with a minimum of 10 and a last placement at 40, a call at 50
// is refused and one at 50.1 passes. After that any later moment will do, but two at the same race
// time are still refused.
bool VerticalObstacle::PlacementAllowed() {
    const GameController* run = GameController::Instance();
    if (!run) return false;
    const float t = run->raceTime;
    const float sinceLast = t - run->verticalObstacleTime;
    if (t < run->verticalObstacleIniTime) return false;
    if (t <= run->verticalObstacleMoreTime) return sinceLast > run->verticalObstacleMinTime;
    return sinceLast > 0.0f;
}

void VerticalObstacle::Enable() {
    // Hidden before the placement check, so a refused obstacle doesn't leave the decal of an
    // earlier landing on the road.
    SetActive(textureVerticalCrashing, false);
    if (!PlacementAllowed()) {
        // A refused obstacle has not joined the active obstacles or started its task, so the base
        // Disable and hidden children are enough.
        Item::Disable();
        SetChildRenderers(false);
        return;
    }
    ObstacleType::Enable();
    SetActive(particlesVerticalFalling, false);
    SetActive(particlesVerticalCrashing, false);
    SetChildRenderers(true);
    JoinActiveObstacles();
    StartCoroutine("UseVerticalMovingItem");
    // PlacementAllowed has already returned false for a missing controller, so the instance exists
    // here. The stamp starts the gap the next placement is measured against.
    GameController::Instance()->verticalObstacleTime = GameController::Instance()->raceTime;
}

void VerticalObstacle::Disable() {
    Item::Disable();
    LeaveActiveObstacles();
    verticalMovingItem = false;
    StopSound("ObstacleFalling");
}

void VerticalObstacle::SetChildRenderers(bool enabled) {
    // Reaches direct children only; a renderer on this object or deeper down keeps its state.
    for (engine::Transform* child : transform()->children())
        if (auto* renderer = child->gameObject()->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(enabled);
}

engine::Task VerticalObstacle::UseVerticalMovingItem() {
    while (!RaceOn()) co_await engine::NextFrame{};
    // Only the height changes; lane and distance stay as placed. The movement flag is set after
    // the lift, so the fall starts from the wait height.
    glm::vec3 position = transform()->position();
    position.y = kWaitHeight;
    transform()->SetPosition(position);
    EnableFallingParticles();
    DisableCrashingParticles();
    verticalMovingItem = true;
    fallingParticlesPause = false;
}

void VerticalObstacle::Update() {
    ObstacleType::Update();
    VerticalMovingItem();
}

void VerticalObstacle::VerticalMovingItem() {
    if (!verticalMovingItem) return;
    // Clearing the flag ends the fall for good: a race that starts again doesn't resume it, only a
    // new run of the task does.
    if (!itemActive || !RaceOn()) {
        verticalMovingItem = false;
        return;
    }
    ResumeFallingParticles();
    const float y = transform()->position().y;
    // The last step may carry the obstacle below the road, for example from 0.3 to -0.2. The next
    // frame comes in here and Land sets it back to exactly 0.
    if (!(y > 0.0f)) {
        Land();
        return;
    }
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    // The distance is signed, so a car that has already passed also lets it fall. With the
    // obstacle at z 100, a car at 55 leaves it waiting and one at 56 starts it.
    if (!player || !(transform()->position().z - player->transform()->position().z < kFallDistance)) return;
    // The three height checks use the height before this frame's step and overlap: at 0.8 all of
    // them apply.
    if (y <= 1.0f) EnableCrashingParticles();
    if (y <= 5.0f) DisableFallingParticles();
    if (y <= 20.0f) PlaySound("ObstacleFalling");
    // The race speed is added so the fall keeps up with a faster car: 10 plus 20 over 0.02 s gives
    // a step of 0.6.
    const float fall = (speedMove + GameAttribute::Instance()->speed) * engine::Time::deltaTime();
    transform()->Translate(glm::vec3(0.0f, -fall, 0.0f), engine::Space::Self);
}

void VerticalObstacle::Land() {
    glm::vec3 position = transform()->position();
    position.y = 0.0f;
    transform()->SetPosition(position);
    PlaySound("ObstacleFallingCrash");
    StopSound("ObstacleFalling");
    if (textureVerticalCrashing) {
        // A hundredth above height 0, so the decal doesn't share a plane with a surface at that
        // height.
        textureVerticalCrashing->transform()->SetPosition({position.x, 0.01f, position.z});
        textureVerticalCrashing->SetActive(true);
    }
    verticalMovingItem = false;
}

// --- particles -------------------------------------------------------------------------------

void VerticalObstacle::InitFallingParticles() {
    // A filled list is kept, so both Start and EnableFallingParticles may call this in either
    // order.
    if (!particlesVerticalFalling || !fallingParticles.empty()) return;
    fallingParticles = particlesVerticalFalling->GetComponentsInChildren<engine::ParticleSystem>();
    for (engine::ParticleSystem* system : fallingParticles) system->emission.enabled = false;
    if (auto* own = particlesVerticalFalling->GetComponent<engine::ParticleSystem>()) fallingParticles.push_back(own);
}

void VerticalObstacle::EnableFallingParticles() {
    InitFallingParticles();
    ResumeFallingParticles();
    if (!particlesVerticalFalling) return;
    particlesVerticalFalling->SetActive(true);
    SetTrailEmission(true);
}

void VerticalObstacle::DisableFallingParticles() {
    // Only emission stops; the object stays active so particles already in the air can fade out.
    if (particlesVerticalFalling) SetTrailEmission(false);
}

void VerticalObstacle::SetTrailEmission(bool on) {
    for (engine::ParticleSystem* system : fallingParticles) system->emission.enabled = on;
}

void VerticalObstacle::PauseFallingParticles() {
    if (!particlesVerticalFalling || fallingParticlesPause) return;
    for (engine::ParticleSystem* system : fallingParticles) system->Pause(false);
    fallingParticlesPause = true;
}

void VerticalObstacle::ResumeFallingParticles() {
    if (!particlesVerticalFalling || !fallingParticlesPause) return;
    for (engine::ParticleSystem* system : fallingParticles) system->Play(false);
    fallingParticlesPause = false;
}

void VerticalObstacle::EnableCrashingParticles() { SetActive(particlesVerticalCrashing, true); }

void VerticalObstacle::DisableCrashingParticles() { SetActive(particlesVerticalCrashing, false); }

BV_REFLECT(VerticalObstacle, ObstacleType, BV_FIELD(VerticalObstacle, particlesVerticalFalling),
           BV_FIELD(VerticalObstacle, particlesVerticalCrashing), BV_FIELD(VerticalObstacle, textureVerticalCrashing))
