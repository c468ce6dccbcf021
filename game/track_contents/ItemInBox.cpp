/*
 * Makes a pickup pop out by growing and spinning. Awake records the rest pose, and OnEnable goes
 * back to the small size and the starting rotation. Turn and Grow then run each frame until they
 * clear their own flags, `rotate` and `scale`; Turn also reads `scale` to choose its speed.
 */
#include "game/track_contents/ItemInBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

constexpr float kFastDegreesPerSecond = 200.0f;
constexpr float kSlowDegreesPerSecond = 60.0f;
constexpr float kRestAngleDegrees = 10.0f;
constexpr float kGrowStep = 0.02f;

float AngleDegrees(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The cap keeps
    // rounding from pushing acos out of its domain.
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(cosHalf));
}

}  // namespace

void ItemInBox::Awake() {
    iniRot = transform()->rotation();
    iniScale = transform()->localScale();
    minScale = glm::vec3(0.01f);
    ScaleSetUp();
}

void ItemInBox::OnEnable() {
    rotTime = engine::Time::time();
    transform()->SetRotation(iniRot);
    rotate = true;
    ScaleSetUp();
}

void ItemInBox::ScaleSetUp() {
    transform()->SetLocalScale(minScale);
    scale = true;
}

void ItemInBox::Update() {
    Turn();
    Grow();
}

void ItemInBox::Turn() {
    if (!rotate) return;
    // After the time is up it goes on turning until it is within 10 degrees of the start, and
    // stops there without snapping.
    if (engine::Time::time() - rotTime > rotDuration && AngleDegrees(transform()->rotation(), iniRot) < kRestAngleDegrees) {
        rotate = false;
        return;
    }
    const float speed = scale ? kFastDegreesPerSecond : kSlowDegreesPerSecond;
    transform()->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), engine::Time::deltaTime() * speed);
}

void ItemInBox::Grow() {
    if (!scale) return;
    const glm::vec3 current = transform()->localScale();
    // For a rest size of 1 it grows from 0.01 to 0.99 in 49 frames, and the 50th sets the exact
    // size, which also restores unequal axes.
    if (iniScale.y > current.y + kGrowStep) {
        transform()->SetLocalScale(current + glm::vec3(kGrowStep));
        return;
    }
    transform()->SetLocalScale(iniScale);
    scale = false;
}

BV_REFLECT(ItemInBox, engine::Behaviour, BV_FIELD(ItemInBox, rotDuration))
