#pragma once

namespace engine {

// How Rigidbody::AddForce/AddTorque read their vector: a force or acceleration acts
// over the next fixed step; an impulse or velocity change acts at once.
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

}  // namespace engine
