#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

namespace engine {
class BoxCollider;
class LoadContext;
}  // namespace engine

// One piece of a ramp assembly: sibling pieces under one parent, an entry trigger (ini),
// an exit trigger (fin), the inclined ground ramp and an optional platform after it.
// Every piece finds the ground ramp and the platform among its siblings when it starts,
// so a car touching any piece can ask it for the ramp's rotation, bounds and platform.
class Ramp : public engine::Behaviour {
    BV_COMPONENT(Ramp)
public:
    bool ini = false;
    bool fin = false;
    bool groundRamp = false;      // has a box collider
    bool groundPlatform = false;  // has a box collider
    engine::Handle<engine::Transform> ramp;
    engine::Handle<engine::Transform> platform;  // empty when the assembly has none

    engine::Transform* GetRamp() const { return ramp.get(); }
    engine::Transform* GetPlatform() const { return platform.get(); }
    bool PlatformAfterRamp() const { return platform.get() != nullptr; }

    // Forward and up along the ground ramp's: a car on the slope takes it.
    glm::quat GetRampRot() const;
    // The ground ramp's heading with its pitch mirrored, world up: a car leaving the ramp takes it.
    glm::quat GetRampInvRot() const;

    // The box's local centre or size (this piece's own box when none is given), times the
    // local scale of this piece, the piece being asked.
    glm::vec3 GetBoxCenter(const engine::BoxCollider* box = nullptr) const;
    glm::vec3 GetBoxSize(const engine::BoxCollider* box = nullptr) const;
    // Corners of the box's world bounds (this piece's own box when none is given).
    glm::vec3 GetBoxMax(const engine::BoxCollider* box = nullptr) const;
    glm::vec3 GetBoxMin(const engine::BoxCollider* box = nullptr) const;
    glm::vec3 GetGroundRampMax() const;
    glm::vec3 GetGroundRampMin() const;
    // World height of the platform's top face.
    float GetPlatformHeight() const;

    void Start() override;
    // Every query reads the ground ramp, so an assembly without one is refused at load, as is
    // a ground-ramp or platform piece without the box collider its bounds come from.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    const engine::BoxCollider* BoxOrOwn(const engine::BoxCollider* box) const;
    const engine::BoxCollider* GroundRampBox() const;
};
