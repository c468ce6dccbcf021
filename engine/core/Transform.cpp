/*
 * Stores position, rotation and scale relative to the parent and derives world values from them on
 * demand. A change marks the transform and its descendants dirty, and the world matrix is rebuilt,
 * parents first, when next read. World setters convert into the parent's space and store the local
 * result. Re-parenting also moves the tree between scenes and refreshes the active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Shared by all transforms, so each change gets a number no earlier change had.
std::uint64_t g_transformVersion = 1;

// Maps into [0, 360): fmod keeps the sign, so -450 becomes -90 and then 270. Values a hair below
// 360 snap to 0, so rounding noise around zero does not show up as a full turn.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

// The parent is adopted before its children and so stays ahead of them in the new scene's vector,
// which is freed from the back.
void MoveTreeToScene(GameObject* go, Scene* from, Scene* to) {
    to->Adopt(from->Release(go));
    for (Transform* child : go->transform()->children()) MoveTreeToScene(child->gameObject(), from, to);
}
}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y. QuatToEuler() undoes exactly
    // this order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // For the y-x-z order, m[2][1] is -sin(x). Rounding can push it just past 1, where asin would
    // return NaN, hence the clamp.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same axis and cannot be told apart.
        // z is set to 0 and y takes the whole turn: (90, 30, 10) comes back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    const glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {WrapDegrees(deg.x), WrapDegrees(deg.y), WrapDegrees(deg.z)};
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // A transform without a parent answers 0, whatever other roots its scene has.
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject()->name != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed search below one match goes on to the next sibling of that name: with two
        // children "A", "A/B" is found even if only the second has a "B".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A transform counts as its own child here, which also lets SetParent() refuse to parent it to
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Leaves the matrices as they are; the caller has to call MarkDirty() afterwards.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Warn("SetParent: '{}' cannot become a child of its own descendant '{}'", gameObject()->name,
                  newParent->gameObject()->name);
        return;
    }
    // The world pose must be read before the link changes, since it is computed through the old
    // parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);

    Scene* from = gameObject()->scene();
    Scene* to = newParent ? newParent->gameObject()->scene() : from;
    // Scenes own their objects, so the subtree has to follow its new parent. Detaching to no
    // parent keeps the current scene.
    if (from && to && from != to) MoveTreeToScene(gameObject(), from, to);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Scale is divided per axis: world scale 2 under a parent scale of 4 becomes 0.5. An axis
        // where the parent's scale is 0 gets 0 instead of a division by zero.
        const glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Needed even after the setters above: localScale_ was written directly, and without
    // worldPositionStays no setter ran.
    MarkDirty();
    gameObject()->RefreshActiveInHierarchy();
}

void Transform::MarkDirty() {
    dirty_ = true;
    version_ = ++g_transformVersion;
    // Descendants cache matrices built from this one, so they must be marked too or they would
    // return stale world values.
    for (Transform* c : children_) c->MarkDirty();
}

std::uint64_t Transform::version() const { return version_; }

void Transform::SetLocalPosition(const glm::vec3& p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); MarkDirty(); }
void Transform::SetLocalScale(const glm::vec3& s) { localScale_ = s; MarkDirty(); }
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation. The recursion below brings a dirty
        // parent up to date before its matrix is used.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local
    // (2, 0, 0).
    localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
    MarkDirty();
}

// Multiplies the rotations up the chain instead of reading the matrix, so scale does not distort
// the result.
glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const glm::quat& q) {
    // Solves parent * local = q for the local rotation.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    MarkDirty();
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }
// A per-axis product that ignores rotation, so it is only approximate for a rotated child of an
// unevenly scaled parent.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    // In Self space the delta is rotated but not scaled, so its length stays in world units.
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat q = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes; on the left, about the
    // world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point: 90 degrees about y around the origin takes (1, 0, 0) to
    // (0, 0, -1). The rotation below turns the transform by the same amount.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 d = target - position();
    // A target at the transform's own position gives no direction, so the rotation is kept and
    // normalize() never sees a zero vector.
    if (glm::dot(d, d) < 1e-12f) return;
    const glm::vec3 z = glm::normalize(d);
    glm::vec3 x = glm::cross(worldUp, z);
    if (glm::dot(x, x) < 1e-12f) x = glm::cross(glm::vec3(0, 0, 1), z);  // looking straight up or down
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    // The columns are the right, up and forward axes, matching right(), up() and forward().
    SetRotation(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // w = 1 lets the translation take part; TransformDirection() uses the rotation alone, so
    // neither position nor scale affects it.
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

}  // namespace engine
