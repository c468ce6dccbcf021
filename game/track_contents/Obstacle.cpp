/*
 * Runs an obstacle that may carry a ramp, from pooled placement through contact to removal. Enable
 * and Disable keep it on the active-obstacle list and restore its size, which the tutorial task
 * then grows from zero. At start the ramp child is looked up; a player contact tries that ramp
 * first and falls back to the base class's crash handling.
 */
#include "game/track_contents/Obstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/Waits.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Ramp.h"
#include "game/player/Controller.h"

namespace {

// The direct children on the named layer, in order.
template <class F> void ForEachChildOnLayer(const engine::Transform& parent, std::string_view layer, F&& visit) {
    // A negative number means there is no such layer, so nothing is visited.
    const int number = engine::TagsAndLayers::NameToLayer(layer);
    if (number < 0) return;
    for (engine::Transform* child : parent.children())
        if (child->gameObject()->layer == number) visit(*child->gameObject());
}

bool AtLeast(const glm::vec3& v, const glm::vec3& target) {
    return v.x >= target.x && v.y >= target.y && v.z >= target.z;
}

}  // namespace

// Enable starts and stops the task by this string, so the names must match.
Obstacle::Obstacle() { RegisterTask("EnableScaling", [this] { return EnableScaling(); }); }

void Obstacle::Start() {
    FullScale();
    ObstacleType::Start();
    SetItemType();
}

void Obstacle::SetItemType() { itemType = TypeItem::Obstacle; }

// The scale is read on the first call only. That call must come before EnableScaling zeroes the
// transform, or zero would be kept as the full size; Start and Enable both see to it.
const glm::vec3& Obstacle::FullScale() {
    if (!fullScaleKnown_) {
        fullScale_ = transform()->localScale();
        fullScaleKnown_ = true;
    }
    return fullScale_;
}

void Obstacle::Enable() {
    Item::Enable();
    LightsOff();
    JoinActiveObstacles();
    // The old task has to stop before the scale is restored, otherwise its next step would go on
    // from its own growth.
    StopCoroutine("EnableScaling");
    // A placement cut short mid-growth must not leave the pooled obstacle small.
    transform()->SetLocalScale(FullScale());
    const GameController* run = GameController::Instance();
    if (run && run->IsDoingTutorial() && gameObject()->activeInHierarchy()) StartCoroutine("EnableScaling");
}

void Obstacle::Disable() {
    Item::Disable();
    LeaveActiveObstacles();
}

// Grows by a tenth of the target per frame, so the duration follows the frame rate. A target of 2
// goes 0.2, 0.4 and so on, reaching 2 after about ten steps. The min keeps a step from
// overshooting, and the last assignment removes rounding error.
engine::Task Obstacle::EnableScaling() {
    const glm::vec3 target = FullScale();
    const glm::vec3 increment = target / 10.0f;
    engine::Transform& t = *transform();
    t.SetLocalScale(glm::vec3(0.0f));
    while (!AtLeast(t.localScale(), target)) {
        t.SetLocalScale(glm::min(t.localScale() + increment, target));
        co_await engine::NextFrame{};
    }
    t.SetLocalScale(target);
}

bool Obstacle::HitObstaclePlayer(Controller* player) {
    const GameAttribute* race = GameAttribute::Instance();
    if (!player || !race || race->ageless || !(race->life > 0.0f)) return false;
    // The drive up the ramp is the car's own; it beats shield and nitro.
    if (DrivesUpRamp(*player)) return false;
    ObstacleType::HitObstaclePlayer(player);
    return false;
}

bool Obstacle::SetIsRamp() {
    isRamp = false;
    ramp = nullptr;
    engine::GameObject* found = nullptr;
    ForEachChildOnLayer(*transform(), "Ramp", [&found](engine::GameObject& child) {
        if (!found) found = &child;
    });
    if (!found) return false;
    isRamp = true;
    // May be null while isRamp is true; DrivesUpRamp checks for that.
    ramp = found->GetComponent<Ramp>();
    return true;
}

void Obstacle::EnableRampGround() { SetRampGround(true); }

void Obstacle::DisableRampGround() { SetRampGround(false); }

void Obstacle::SetRampGround(bool enabled) {
    if (!isRamp) return;
    ForEachChildOnLayer(*transform(), "Ground", [enabled](engine::GameObject& child) {
        if (auto* collider = child.GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
    });
}

void Obstacle::CheckLoaded(engine::LoadContext& ctx) const {
    ForEachChildOnLayer(*transform(), "Ramp", [&ctx](engine::GameObject& child) {
        if (child.GetComponent<Ramp>()) return;
        // The child's name is added to the path first, so the failure points at the child and not
        // at the obstacle.
        ctx.objectPath += "/" + child.name;
        ctx.Fail("a child on the layer \"Ramp\" of an Obstacle needs a Ramp: the car drives up it");
    });
}

BV_REFLECT(Obstacle, ObstacleType)
