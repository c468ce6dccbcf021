/*
 * Gives pickups their common collect effect and their idle motion. Update runs three steps per
 * frame, each behind its own flag: a spin of the model, a turn of the halo and a pulse of the
 * halo's scale. The Init methods set the flags, the Reset methods clear them, and Disable resets
 * whatever still runs. Start has to record the halo's scale before a pulse begins, because both
 * pulse and reset work from it.
 */
#include "game/track_contents/CollectableType.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/Controller.h"
#include "game/ui/BoosterTimerViewController.h"

namespace {

constexpr float kSpinDegreesPerSecond = 60.0f;
constexpr float kHaloDegreesPerSecond = 0.4f * 60.0f;
constexpr float kPulseStep = 1.04f;
constexpr float kPulseHoldSeconds = 0.5f;

// Rotations count as equal when their dot product is within a millionth of one, so a
// recorded rest pose close to the identity is not recorded again.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return glm::dot(a, b) > 1.0f - 1e-6f; }

bool AllZero(const glm::quat& q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f; }

}  // namespace

bool CollectableType::IsPlayerCar(const Controller* controller) {
    // The exact type is compared because a dynamic_cast would also accept the police cars derived
    // from Controller.
    return controller && typeid(*controller) == typeid(Controller);
}

// Odds of 5 pass for the draws 0 to 4; odds of 0 never pass and odds of 100 always do.
bool CollectableType::OddsPass(float odds) { return static_cast<float>(engine::Random::Range(0, 100)) < odds; }

void CollectableType::EnableWhen(bool shown, float& lastShownTime) {
    if (!shown) {
        CollectableType::Disable();
        return;
    }
    // The qualified call matters: a rare kind's own Enable calls this method, so a virtual call
    // here would come back to it without end.
    CollectableType::Enable();
    lastShownTime = GameController::Instance()->raceTime;
}

void CollectableType::FlashItem(Controller* controller) {
    if (controller->particles) controller->particles->EnableItem(transform()->position());
}

void CollectableType::Start() {
    Item::Start();
    SetBackScale();
}

void CollectableType::Update() {
    ItemRotating();
    ItemBackRotating();
    ItemBackScaling();
}

void CollectableType::SetBackScale() {
    if (back) iniScaleBack = back->transform()->localScale();
}

void CollectableType::ItemGet(Controller* controller) {
    if (!Collects(controller)) return;
    FlashItem(controller);
    if (BoosterTimerViewController* timers = BoosterTimerViewController::Instance()) timers->ChangeIcon(itemType);
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("GetItem");
    GameAttribute::Instance()->ScoreAdd(GameController::Instance()->scoreAddItem, "ITEM\n+");
    HideObj();
}

void CollectableType::Enable() {
    Item::Enable();
    SetChildRenderersEnabled(true);
}

void CollectableType::Disable() {
    Item::Disable();
    if (rotatingItem) ItemResetRotate();
    if (rotatingBack) ItemBackResetRotate();
    if (scalingBack) ItemBackResetScale();
    SetChildRenderersEnabled(false);
}

void CollectableType::ItemInitRotate() {
    rotatingItem = true;
    // The all-zero start value has a dot product of 0 with the identity, so the first spin records
    // the pose. A recorded pose near the identity is kept; any other is read afresh at each start.
    if (model && !SameRotation(iniRot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) iniRot = model->transform()->rotation();
}

void CollectableType::ItemResetRotate() {
    rotatingItem = false;
    if (!model) return;
    // The all-zero rest rotation of a pickup that never spun is no rotation: the identity.
    const glm::quat rest = AllZero(iniRot) ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : iniRot;
    // Runs every frame without a spin: an unchanged pose is not written, so nothing under
    // the model recomputes its world pose.
    engine::Transform* shape = model->transform();
    if (shape->rotation() != rest) shape->SetRotation(rest);
}

void CollectableType::ItemRotating() {
    // When itemActive drops, the reset also clears the flag, so the spin does not resume until
    // ItemInitRotate runs again.
    if (rotatingItem && itemActive && model)
        model->transform()->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), kSpinDegreesPerSecond * engine::Time::deltaTime());
    else
        ItemResetRotate();
}

void CollectableType::ItemBackInitRotate() { rotatingBack = true; }

void CollectableType::ItemBackResetRotate() { rotatingBack = false; }

void CollectableType::ItemBackRotating() {
    if (!rotatingBack || !itemActive || !back) return;
    engine::Transform* halo = back->transform();
    // Turning about its own position leaves the halo in place and changes only its orientation.
    halo->RotateAround(halo->position(), transform()->forward(), engine::Time::deltaTime() * kHaloDegreesPerSecond);
}

void CollectableType::ItemBackInitScale() {
    scalingBack = true;
    if (back) back->transform()->SetLocalScale(iniScaleBack);
}

void CollectableType::ItemBackResetScale() {
    scalingBack = false;
    if (back) back->transform()->SetLocalScale(iniScaleBack);
}

void CollectableType::ItemBackScaling() {
    if (!scalingBack || !back) return;
    if (!itemActive) {
        ItemBackResetScale();
        return;
    }
    engine::Transform* halo = back->transform();
    const double restHeight = iniScaleBack.y;
    const glm::vec3 scale = halo->localScale();
    if (!scaleUp) {
        // The lower bound is a third of the rest height. From a height of 1 it takes 29 divisions
        // by 1.04 to fall below 0.333, one per frame, and the next frame switches to growing.
        if (scale.y > restHeight - restHeight / 1.5)
            halo->SetLocalScale(scale / kPulseStep);
        else
            scaleUp = true;
    } else if (scale.y < iniScaleBack.y) {
        halo->SetLocalScale(scale * kPulseStep);
        // Stamped again at each growing step, so the half-second hold at full size counts from the
        // last one.
        scaleUpTime = engine::Time::time();
    } else if (engine::Time::time() - scaleUpTime > kPulseHoldSeconds) {
        scaleUp = false;
    }
}

BV_REFLECT(CollectableType, Item, BV_FIELD(CollectableType, duration), BV_FIELD(CollectableType, itemEffectValue),
           BV_FIELD(CollectableType, itemRotate), BV_FIELD(CollectableType, itemBackRotate),
           BV_FIELD(CollectableType, itemBackScale), BV_FIELD(CollectableType, model),
           BV_FIELD(CollectableType, back))
