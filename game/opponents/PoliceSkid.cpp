/*
 * Picks a signed skid angle once and then turns a car towards it step by step, with the return
 * value telling the caller whether to continue.
 */
#include "game/opponents/PoliceSkid.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

float PoliceSkid::ChooseAngle(Controller::Position lane, int least, int most) {
    // The integer range leaves out its upper end, hence the added 1.
    const float angle = static_cast<float>(engine::Random::Range(least, most + 1));
    switch (lane) {
        case Controller::Position::Right: return -angle;
        case Controller::Position::Left: return angle;
        default: return engine::Random::Range(0, 2) == 0 ? -angle : angle;
    }
}

bool PoliceSkid::TurnTowards(engine::Transform& car, float angle, float factor) {
    const glm::vec3 euler = car.localEulerAngles();
    const glm::quat target(glm::radians(glm::vec3(euler.x, angle, euler.z)));
    car.SetLocalRotation(glm::slerp(car.localRotation(), target, std::clamp(factor, 0.0f, 1.0f)));
    const float yaw = car.localEulerAngles().y;
    // Wraps the difference into -180..180: a yaw of 355 against a target of -10 is 5 degrees off,
    // not 365.
    const float off = std::remainder(yaw - angle, 360.0f);
    return std::abs(off) > 1.0f;
}
