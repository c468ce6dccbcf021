/*
 * Runs a pooled block through repeated placements. Awake caches the cars, their start poses and
 * the clip animations; each Enable then chooses a crossing stop, wakes the cars and draws the
 * state of every prop again, and Disable undoes this so that the next placement starts clean.
 * Moving, flashing and scaling props run as named tasks which loop until ResetAtrezo stops them,
 * and which test the pause state themselves on every pass. Clip animations instead follow the
 * pause event through OnPause, and the lights are checked from Update about once a second.
 */
#include "game/core/track/Building.h"

#include <string>

#include <fmt/format.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tasks/Waits.h"
#include "game/core/Constants.h"
#include "game/core/GameAttribute.h"
#include "game/core/Item.h"
#include "game/player/Controller.h"
#include "game/player/WheelRotation.h"
#include "game/track_contents/SettingMaterial.h"

namespace {

// Without a SettingMaterial it counts as day.
bool IsNight() {
    const SettingMaterial* look = SettingMaterial::Instance();
    return look && look->IsNight();
}

// Without a GameAttribute the run counts as going on, so flashing and scaling continue;
// AtrezoMayMove decides the other way and holds moving props.
bool RunIsPaused() {
    const GameAttribute* race = GameAttribute::Instance();
    return race && race->pause;
}

// Whether `t` and each of its ancestors below `root` are switched on.
bool ActiveBelow(const engine::Transform* t, const engine::Transform* root) {
    // The walk stops before `root`, so the block's own flag has no say: a block that is still
    // switched off can find its cars.
    for (; t && t != root; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

void Show(engine::Transform* obj, bool shown) { obj->gameObject()->SetActive(shown); }

// The x of a crossing car's front bumper: its box is as long as its size along z.
float FrontX(const Item& car, bool headingRight) {
    // Heading right with the box's min x at 10 and size z of 4, the front is at 14; heading left
    // it is measured back from the max x.
    return headingRight ? car.GetBoxMin().x + car.GetBoxSize().z : car.GetBoxMax().x - car.GetBoxSize().z;
}

}  // namespace

// StartCoroutine and StopCoroutine find the prop tasks by these names, so a name changed here must
// change in IniAtrezo and ResetAtrezo too.
Building::Building() {
    RegisterTask<int>("MovingAtrezo", [this](int n) { return MovingAtrezo(n); });
    RegisterTask<int>("FlashingAtrezo", [this](int n) { return FlashingAtrezo(n); });
    RegisterTask<int>("ScalingAtrezo", [this](int n) { return ScalingAtrezo(n); });
}

void Building::Awake() {
    // Woken while its object is being switched on, the block may see its descendants still
    // inactive in the hierarchy: their own flags tell which are active.
    items.clear();
    for (Item* item : gameObject()->GetComponentsInChildren<Item>(true))
        if (ActiveBelow(item->transform(), transform())) items.push_back(item);
    // Both lists run parallel to `items`: Disable puts car i back with entry i, so the three must
    // be filled together.
    itemsStartPos.clear();
    itemsStartRot.clear();
    for (const Item* item : items) {
        itemsStartPos.push_back(item->transform()->localPosition());
        itemsStartRot.push_back(item->transform()->localRotation());
    }
    // GetCrossMax and GetCrossMin read these two without a null check; CheckLoaded reports a
    // crossing block that lacks either child.
    if (IsCross()) {
        crossMin = transform()->Find("Min");
        crossMax = transform()->Find("Max");
    }
    // One entry per prop, sized only here. IniAtrezo writes by prop index, so `atrezo` must not
    // grow afterwards.
    if (!atrezo.empty()) randAttr.assign(atrezo.size(), 0);
    // Found once: placing and pausing a pooled block then allocate nothing.
    animations_ = gameObject()->GetComponentsInChildren<engine::Animation>(true);
}

void Building::Enable() {
    if (GameAttribute* race = GameAttribute::Instance()) {
        // Placed twice without a Disable between, the handler still runs once per change.
        race->OnPauseStateChanged.Remove(this, &Building::OnPause);
        race->OnPauseStateChanged.Add(this, &Building::OnPause);
    }
    // Comes before the cars are used: Awake may run during this call, and it is what fills
    // `items`.
    gameObject()->SetActive(true);
    buildingActive = true;
    if (IsCross()) {
        ChooseStop();
        for (Item* item : items) item->Enable();
        crashed = false;
    }
    PlayAnimations(true);
    InitAllAtrezo();
    // A block placed at night starts dark and is lit by a later UpdateLights.
    LightsOff();
}

void Building::Disable() {
    if (GameAttribute* race = GameAttribute::Instance()) race->OnPauseStateChanged.Remove(this, &Building::OnPause);
    gameObject()->SetActive(false);
    buildingActive = false;
    if (IsCross()) {
        // The cars have driven away from their places, so each one returns to the pose saved in
        // Awake; otherwise the next placement would begin where this one ended.
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i]->Disable();
            items[i]->transform()->SetLocalPosition(itemsStartPos[i]);
            items[i]->transform()->SetLocalRotation(itemsStartRot[i]);
        }
    }
    ResetAtrezo();
    LightsOff();
}

// Only clears the flag and detaches the block from its parent. Hiding it, restoring the cars and
// stopping the prop tasks is the work of Disable.
void Building::Reset() {
    buildingActive = false;
    transform()->SetParent(nullptr);
}

void Building::ChooseStop() {
    const GameController* run = GameController::Instance();
    const int count = run ? static_cast<int>(run->crossStops.size()) : 0;
    if (count > 0) {
        // Drawn among the entries other than the previous one, so the draw always ends.
        if (count > 1 && stopIndex_ >= 0) {
            // The upper bound is exclusive, and draws from the previous index upwards shift by
            // one. With 4 stops and previous index 1 the draw is 0 to 2: 0 stays 0, 1 becomes 2
            // and 2 becomes 3.
            const int other = engine::Random::Range(0, count - 1);
            stopIndex_ = other >= stopIndex_ ? other + 1 : other;
        } else {
            stopIndex_ = engine::Random::Range(0, count);
        }
        stop = run->crossStops[static_cast<std::size_t>(stopIndex_)];
    }
    // Cleared even when there was no stop to draw; `stop` then keeps its former value. Clearing
    // the two cars lets the setters below record new ones, as they ignore a car while one is held.
    stopRightDone = stopLeftDone = false;
    rightItemToStop = leftItemToStop = nullptr;
}

void Building::SetRightItemToStop(Item* it) {
    if (!rightItemToStop) rightItemToStop = it;
}

void Building::SetLeftItemToStop(Item* it) {
    if (!leftItemToStop) leftItemToStop = it;
}

// Compares world z on each call instead of relying on the marker names. With "Min" at z 12 and
// "Max" at z 4 this returns the position of "Min", and GetCrossMin that of "Max".
glm::vec3 Building::GetCrossMax() const {
    if (!IsCross()) return Constants::VectorZero;
    const glm::vec3 min = crossMin->position(), max = crossMax->position();
    return max.z > min.z ? max : min;
}

glm::vec3 Building::GetCrossMin() const {
    if (!IsCross()) return Constants::VectorZero;
    const glm::vec3 min = crossMin->position(), max = crossMax->position();
    return max.z < min.z ? max : min;
}

// stop[0] is the border index for cars heading right, stop[1] for those heading left. A
// right-heading car with its front at x 14 and its border at 20 gets 6; at 21 the difference is
// -1, which becomes 1000, so a car past its border never looks close to it.
float Building::GetItemToStopDist(const Item* it) const {
    constexpr float kFar = 1000.0f;
    const GameController* run = GameController::Instance();
    if (!run) return kFar;
    const glm::vec3 forward = it->transform()->forward();
    const glm::vec3 worldRight(1.0f, 0.0f, 0.0f);
    float dist = kFar;
    if (Item::LookRight(forward, worldRight))
        dist = run->GetCrossBorders()[static_cast<std::size_t>(stop.stop[0])] - FrontX(*it, true);
    else if (Item::LookLeft(forward, worldRight))
        dist = FrontX(*it, false) - run->GetCrossBorders()[static_cast<std::size_t>(stop.stop[1])];
    return dist > 0.0f && dist < kFar ? dist : kFar;
}

// --- props ------------------------------------------------------------------------------

void Building::InitAllAtrezo() {
    for (int n = 0; n < static_cast<int>(atrezo.size()); ++n) {
        if (GetAtrezo(n).iosOnly)
            Show(GetAtrezo(n).obj, false);
        else
            IniAtrezo(n);
    }
}

void Building::IniAtrezo(int nAtrezo) {
    Atrezo& atz = GetAtrezo(nAtrezo);
    // A probability of 30 hides the prop on a draw of 0.2 (20) and shows it on 0.5 (50). A hidden
    // prop returns here, so none of its tasks start.
    if (atz.hideProbability > engine::Random::value() * 100.0f) {
        Show(atz.obj, false);
        return;
    }
    Show(atz.obj, true);
    if (hasAttributes(atz)) {
        // The drawn index stays in randAttr, where GetAtrezoAttr reads it both here and when the
        // moving task starts.
        randAttr[static_cast<std::size_t>(nAtrezo)] = engine::Random::Range(0, static_cast<int>(atz.attr.size()));
        const AtrezoAttrs& attr = GetAtrezoAttr(nAtrezo);
        InitAtrezoPosRot(atz.obj, attr);
        if (IsMovingAtrezo(attr)) {
            // The draw is below movingOdsRangeMax, so 1 gives only 0 and the prop moves every
            // time, while 4 gives one chance in four. At night moveAlwaysAtNight overrides a lost
            // draw.
            if (engine::Random::Range(0, atz.movingOdsRangeMax) == 0 || (atz.moveAlwaysAtNight && IsNight())) {
                Show(atz.obj, true);
                StartCoroutine("MovingAtrezo", nAtrezo);
            } else {
                Show(atz.obj, !atz.hideWhenNotMoving);
            }
        }
    }
    if (atz.addFlashEffect.enable) StartCoroutine("FlashingAtrezo", nAtrezo);
    if (atz.scaleEffect.enable) StartCoroutine("ScalingAtrezo", nAtrezo);
    if (engine::Animator* animator = atz.obj->gameObject()->GetComponent<engine::Animator>()) {
        // One of 0.0, 0.1 up to 0.9, shared by all layers of this animator, so that equal props
        // placed together need not play "Idle" in step.
        const float start = static_cast<float>(engine::Random::Range(0, 10)) / 10.0f;
        for (int layer = 0; layer < animator->layerCount(); ++layer)
            if (animator->HasState(layer, "Idle")) animator->Play("Idle", layer, start);
    }
}

// Valid only for a prop that has placements: with an empty `attr` there is no entry to return,
// hence the hasAttributes test in IniAtrezo.
const Building::AtrezoAttrs& Building::GetAtrezoAttr(int nAtrezo) {
    return GetAtrezo(nAtrezo).attr[static_cast<std::size_t>(randAttr[static_cast<std::size_t>(nAtrezo)])];
}

void Building::InitAtrezoPosRot(engine::Transform* obj, const AtrezoAttrs& attr) {
    obj->SetLocalPosition(attr.pos);
    obj->SetLocalEulerAngles(attr.rot);
}

void Building::ResetAtrezo() {
    StopCoroutine("MovingAtrezo");
    StopCoroutine("FlashingAtrezo");
    StopCoroutine("ScalingAtrezo");
}

// Asked every frame by MovingAtrezo, so a prop stops and resumes with the pause, the player's life
// and the distance.
bool Building::AtrezoMayMove(const Atrezo& atz) const {
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    const GameAttribute* race = GameAttribute::Instance();
    if (!player || !race || race->pause) return false;
    if (race->life <= 0.0f && !atz.movingAfterDeath) return false;
    // Measured from the block, not from the prop. With movingDistPlayer 40 and the player at z
    // 100, a block at z 130 lets its props move, one at 150 is still too far, and one at 95 is
    // already passed.
    const float ahead = transform()->position().z - player->transform()->position().z;
    return ahead > 0.0f && ahead < atz.movingDistPlayer;
}

// Looks at direct children only; a wheel nested deeper is not found.
void Building::SpinWheels(engine::Transform* obj, bool on) {
    for (engine::Transform* child : obj->children()) {
        WheelRotation* wheel = child->gameObject()->GetComponent<WheelRotation>();
        if (!wheel) continue;
        if (on)
            wheel->EnableRotation(-1.0f);
        else
            wheel->DisableRotation();
    }
}

// Never ends by itself; ResetAtrezo stops it. It holds a reference into `atrezo`, so that vector
// must not be resized while the task runs.
engine::Task Building::MovingAtrezo(int nAtrezo) {
    const Atrezo& atz = GetAtrezo(nAtrezo);
    // A copy, so the task keeps its placement even if randAttr is drawn again.
    const AtrezoAttrs attr = GetAtrezoAttr(nAtrezo);
    engine::Transform* obj = atz.obj;
    bool moving = false;
    while (true) {
        if (AtrezoMayMove(atz)) {
            // The climb grows with height: at local y 5 the prop gains an extra 0.05 per frame, at
            // y 10 it gains 0.1.
            const glm::vec3 fly(0.0f, atz.addFlyEffect ? obj->localPosition().y / 100.0f : 0.0f, 0.0f);
            obj->Translate(attr.addPos + fly);
            obj->Rotate(attr.addRot);
            // The wheels are switched only when movement starts or stops, not on every frame.
            if (!moving) {
                moving = true;
                SpinWheels(obj, true);
            }
        } else if (moving) {
            moving = false;
            SpinWheels(obj, false);
        }
        co_await engine::NextFrame{};
    }
}

// Toggles the renderer and not the object, so the shown or hidden state set by IniAtrezo is left
// alone. A prop without a renderer just idles here.
engine::Task Building::FlashingAtrezo(int nAtrezo) {
    const Atrezo& atz = GetAtrezo(nAtrezo);
    engine::MeshRenderer* renderer = atz.obj->gameObject()->GetComponent<engine::MeshRenderer>();
    bool on = true;
    // An earlier task may have been stopped in its off phase, which would leave the renderer
    // disabled.
    if (renderer) renderer->SetEnabled(on);
    float phaseStart = engine::Time::time();
    while (true) {
        if (renderer && !RunIsPaused()) {
            if (engine::Time::time() - phaseStart > atz.addFlashEffect.flashSpeed) {
                on = !on;
                phaseStart = engine::Time::time();
            }
            renderer->SetEnabled(on);
        }
        co_await engine::NextFrame{};
    }
}

// Swings the scale between `min` and `max`, one step per physics update.
engine::Task Building::ScalingAtrezo(int nAtrezo) {
    const Atrezo& atz = GetAtrezo(nAtrezo);
    const ScaleEffectAttrs& fx = atz.scaleEffect;
    engine::Transform* obj = atz.obj;
    bool growing = true;
    while (true) {
        if (!RunIsPaused()) {
            const glm::vec3 scale = obj->localScale();
            const float size = glm::dot(scale, scale);
            // Squared lengths stand in for sizes. From (1,1,1) to (2,2,2) they run from 3 to 12;
            // on reaching 12 the scale is set to exactly `max`, which removes any overshoot, and
            // the direction turns.
            if (growing && size >= glm::dot(fx.max, fx.max)) {
                obj->SetLocalScale(fx.max);
                growing = false;
            } else if (!growing && size <= glm::dot(fx.min, fx.min)) {
                obj->SetLocalScale(fx.min);
                growing = true;
            } else {
                obj->SetLocalScale(scale + glm::vec3(growing ? fx.inc : -fx.inc));
            }
        }
        co_await engine::WaitForFixedUpdate{};
    }
}

// --- lights and pause ---------------------------------------------------------------------

void Building::Update() { UpdateLights(); }

// The light state is set again at most once in more than a second: after a check at 10.0, one at
// 11.0 is skipped and one at 11.1 goes through.
void Building::UpdateLights() {
    if (lights.empty()) return;
    const float now = engine::Time::time();
    if (now - updateLightT <= 1.0f) return;
    updateLightT = now;
    if (IsNight())
        LightsOn();
    else
        LightsOff();
}

void Building::LightsOn() { SetLights(true); }

void Building::LightsOff() { SetLights(false); }

void Building::SetLights(bool on) {
    for (engine::GameObject* light : lights) light->SetActive(on);
}

// Runs on each change of the pause state; without a GameAttribute the clips play.
void Building::OnPause() {
    const GameAttribute* race = GameAttribute::Instance();
    PlayAnimations(!(race && race->pause));
}

void Building::PlayAnimations(bool play) {
    for (engine::Animation* animation : animations_) {
        if (play)
            animation->Play();
        else
            animation->Stop();
    }
}

// --- load checks ------------------------------------------------------------------------------

void Building::CheckLoaded(engine::LoadContext& ctx) const {
    if (IsCross())
        for (const char* marker : {"Min", "Max"})
            if (!transform()->Find(marker)) {
                ctx.field += ".typeBuilding";
                ctx.Fail(std::string("a crossing block needs a child named \"") + marker + "\": its crossing marker");
            }
    for (std::size_t n = 0; n < atrezo.size(); ++n) {
        const Atrezo& atz = atrezo[n];
        const std::string prop = ".atrezo[" + std::to_string(n) + "]";
        // Extends the field path just before failing, so the report points at a member such as
        // .atrezo[2].obj.
        auto fail = [&](const char* member, const std::string& what) {
            ctx.field += prop + member;
            ctx.Fail(what);
        };
        if (!atz.obj) fail(".obj", "a prop needs its object");
        if (atz.hideProbability < 0.0f || atz.hideProbability > 100.0f)
            fail(".hideProbability", fmt::format("a percentage is 0 to 100, got {}", atz.hideProbability));
        // Below 1 there would be no number for IniAtrezo to draw.
        if (atz.movingOdsRangeMax < 1)
            fail(".movingOdsRangeMax", fmt::format("a prop moves with chance 1 in this number, at least 1, got {}", atz.movingOdsRangeMax));
        // Written as a negated comparison so that NaN is refused too. A step of 0 would leave
        // ScalingAtrezo stuck at one size.
        if (atz.scaleEffect.enable && !(atz.scaleEffect.inc > 0.0f))
            fail(".scaleEffect.inc", fmt::format("a scaling prop changes by a step above 0, got {}", atz.scaleEffect.inc));
    }
}

// A member is reflected only if it is listed here, so a new prop setting needs its own entry.
BV_REFLECT_STRUCT(Building::AtrezoAttrs, BV_FIELD(Building::AtrezoAttrs, pos), BV_FIELD(Building::AtrezoAttrs, rot),
                  BV_FIELD(Building::AtrezoAttrs, addPos), BV_FIELD(Building::AtrezoAttrs, addRot))
BV_REFLECT_STRUCT(Building::FlashEffectAttrs, BV_FIELD(Building::FlashEffectAttrs, enable),
                  BV_FIELD(Building::FlashEffectAttrs, flashSpeed))
BV_REFLECT_STRUCT(Building::ScaleEffectAttrs, BV_FIELD(Building::ScaleEffectAttrs, enable),
                  BV_FIELD(Building::ScaleEffectAttrs, min), BV_FIELD(Building::ScaleEffectAttrs, max),
                  BV_FIELD(Building::ScaleEffectAttrs, inc))
BV_REFLECT_STRUCT(Building::Atrezo, BV_FIELD(Building::Atrezo, obj), BV_FIELD(Building::Atrezo, attr),
                  BV_FIELD(Building::Atrezo, hideProbability), BV_FIELD(Building::Atrezo, iosOnly),
                  BV_FIELD(Building::Atrezo, movingDistPlayer), BV_FIELD(Building::Atrezo, movingOdsRangeMax),
                  BV_FIELD(Building::Atrezo, movingAfterDeath), BV_FIELD(Building::Atrezo, moveAlwaysAtNight),
                  BV_FIELD(Building::Atrezo, hideWhenNotMoving), BV_FIELD(Building::Atrezo, addFlyEffect),
                  BV_FIELD(Building::Atrezo, addFlashEffect), BV_FIELD(Building::Atrezo, scaleEffect))

BV_REFLECT(Building, engine::Behaviour, BV_FIELD(Building, typeBuilding), BV_FIELD(Building, atrezo),
           BV_FIELD(Building, lights))
