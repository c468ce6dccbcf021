/*
 * Moves the camera in LateUpdate through posCamera, a working position that is written to the
 * transform once per frame. Init stores the target and raises `start`; while that is set Glide
 * closes the distance, and afterwards Follow eases toward the offset. The pitch is turned in both
 * phases, and Glide waits for it before it ends. targetPosAnt carries the target's position from
 * one frame to the next.
 */
#include "game/player/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/data/JsonExcerpt.h"
#include "game/core/GameAttribute.h"

namespace {

// The clamp makes a factor above 1 land on `to` instead of passing it, which long frames and high
// speeds rely on here.
float Lerp(float from, float to, float factor) { return from + (to - from) * std::clamp(factor, 0.0f, 1.0f); }

// Normalised linear interpolation along the shorter arc.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float factor) {
    // A quaternion and its negative are the same rotation; flipping the sign picks the nearer one.
    if (glm::dot(from, to) < 0.0f) to = -to;
    const float t = std::clamp(factor, 0.0f, 1.0f);
    return glm::normalize(from * (1.0f - t) + to * t);
}

// The race starts only once the camera looks forward; a pitch that never does would hold
// the intro, so such a scene is refused when it loads.
engine::FieldInfo PitchField() {
    engine::FieldInfo field = engine::MakeField<CameraFollow>("angle", &CameraFollow::angle);
    // Wraps the ordinary reader, captured before it is replaced: the value must be stored first
    // because the check reads it back from the component.
    field.read = [read = field.read](engine::Component& target, const nlohmann::json& value, engine::LoadContext& ctx) {
        read(target, value, ctx);
        if (!CameraFollow::CanLookForward(static_cast<CameraFollow&>(target).angle))
            ctx.Fail("a camera pitched by " + engine::JsonExcerpt::Of(value) + " degrees never looks forward along the road");
    };
    return field;
}

}  // namespace

CameraFollow* CameraFollow::instace = nullptr;

void CameraFollow::Awake() { instace = this; }

void CameraFollow::OnDestroy() {
    // A camera that registered later stays registered when an older one is destroyed.
    if (instace == this) instace = nullptr;
}

void CameraFollow::Start() {
    normalFOV = 60.0f;
    SetFieldOfView(60.0f);
    distance = distanceDefault;
    if (auto* clips = GetComponent<engine::Animation>()) clips->Stop();
}

void CameraFollow::Init(engine::Transform* newTarget) {
    start = true;
    tx = ty = 0.0f;
    target = newTarget;
    // Seeds the previous position, so the first advance in Glide is not measured from an old
    // target.
    targetPosAnt = newTarget->position();
    posCamera = transform()->position();
    normalFOV = 60.0f;
    SetFieldOfView(60.0f);
}

void CameraFollow::Reset() {
    shake = false;
    start = false;
    SetFieldOfView(normalFOV);
}

void CameraFollow::ActiveShake() {
    if (shake) return;
    countShake = 0.0f;
    shake = true;
}

bool CameraFollow::IsLookingForward() const {
    return glm::dot(transform()->forward(), glm::vec3(0.0f, 0.0f, 1.0f)) >= kLookingForwardDot;
}

// The limit lies near 31.8 degrees: the default 15 gives about 0.97 and passes, 40 gives about
// 0.77 and fails.
bool CameraFollow::CanLookForward(float pitchDegrees) {
    // The camera settles at this pitch with no yaw, so its alignment with the road is the cosine.
    return std::cos(glm::radians(pitchDegrees)) >= kLookingForwardDot;
}

void CameraFollow::LateUpdate() {
    engine::Transform* followed = target.get();
    const GameAttribute* race = GameAttribute::Instance();
    // `start` lets the glide run before isPlaying is set.
    if (followed && race && !race->pause && (race->isPlaying || start)) {
        const float dt = engine::Time::deltaTime();
        const glm::vec3 targetPosition = followed->position();
        if (start)
            Glide({targetPosition.x, targetPosition.y + height, targetPosition.z + distance}, targetPosition.z);
        else
            Follow(targetPosition, dt);
        transform()->SetPosition(posCamera);
        const glm::quat pitched = engine::Transform::EulerToQuat({angle, 0.0f, 0.0f});
        transform()->SetRotation(Nlerp(transform()->rotation(), pitched, dt * 3.0f));
    }
    // Updated during a pause as well, so the next advance covers one frame and not the whole
    // pause.
    if (followed) targetPosAnt = followed->position();
}

void CameraFollow::Glide(const glm::vec3& followPosition, float targetZ) {
    // The target's own movement plus 0.051, so the gap shrinks by 0.051 per call however fast the
    // car runs: a gap of 5.1 takes about 100 calls. The blend factors reach 1 after 59 calls.
    const float advance = (targetZ - targetPosAnt.z) + 0.051f;
    if (posCamera.z + advance < followPosition.z) {
        posCamera.x = Lerp(posCamera.x, followPosition.x, tx);
        posCamera.y = Lerp(posCamera.y, followPosition.y, ty);
        tx += 0.017f;
        ty += 0.017f;
        posCamera.z += advance;
    } else if (IsLookingForward()) {
        // Reached once the distance is made up and the view is forward; until both hold, the
        // camera keeps its position here.
        start = false;
        posCamera = followPosition;
    }
}

void CameraFollow::Follow(const glm::vec3& targetPosition, float dt) {
    posCamera.x = Lerp(posCamera.x, targetPosition.x, dt * 5.0f);
    if (shake && countShake <= 0.2f) {
        // Counts up to 0.2 seconds; the first call past that clears the flag. The jitter goes into
        // posCamera itself, and the easing above draws it back.
        countShake += engine::Time::smoothDeltaTime();
        posCamera.x += engine::Random::Range(-0.05f, 0.05f);
    } else if (shake) {
        shake = false;
    }
    posCamera.y = Lerp(posCamera.y, targetPosition.y + height, dt * 5.0f);
    // The speed itself is the factor: 0.5 halves the gap per call, 1 or more puts the camera
    // exactly at its offset. LateUpdate has already checked that the instance exists.
    posCamera.z = Lerp(posCamera.z, targetPosition.z + distance, GameAttribute::Instance()->speed);
}

void CameraFollow::SetFieldOfView(float degrees) {
    if (auto* view = GetComponent<engine::Camera>()) view->SetFieldOfView(degrees);
}

BV_REFLECT(CameraFollow, engine::Behaviour, PitchField(), BV_FIELD(CameraFollow, distanceDefault),
           BV_FIELD(CameraFollow, distanceSmall), BV_FIELD(CameraFollow, height), BV_FIELD(CameraFollow, sprintFOV))
