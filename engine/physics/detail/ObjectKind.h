#pragma once

namespace engine::detail {

// What a Bullet collision object's user pointer points at (stored as its user index).
enum class ObjectKind : int { Collider = 1, Body = 2 };

}  // namespace engine::detail
