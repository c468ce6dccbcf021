/*
 * Answers a car's questions about a ramp from any of its pieces: which way the slope runs, how big
 * the boxes are and how high the platform lies. Start looks through the siblings and stores the
 * ground ramp and the platform, and the ramp and platform queries read those handles, so they need
 * Start to have run. The box queries take a given collider or fall back to the piece's own.
 * CheckLoaded applies the same sibling search to loaded data, so that ramp is set when a query
 * reads it.
 */
#include "game/core/Ramp.h"

#include <vector>

#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Constants.h"

namespace {

// The rotation whose forward axis is `forward` and whose up axis leans towards `up`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // The cross products build a right-handed basis: up (0,1,0) with forward (0,0,1) gives x =
    // (1,0,0), and z cross x gives (0,1,0) back.
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    // When up is parallel to forward the cross product vanishes and normalising it would divide by
    // zero, so the identity is returned.
    if (glm::dot(x, x) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    x = glm::normalize(x);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

// The pieces of the assembly `piece` belongs to, in child order; a piece without a parent
// (made in code) is alone.
std::vector<Ramp*> AssemblyOf(const Ramp& piece) {
    // Only direct children of the parent are searched, and the piece itself is among them.
    const engine::Transform* parent = piece.transform()->parent();
    if (!parent) return {piece.GetComponent<Ramp>()};
    std::vector<Ramp*> pieces;
    for (const engine::Transform* child : parent->children())
        if (Ramp* r = child->gameObject()->GetComponent<Ramp>()) pieces.push_back(r);
    return pieces;
}

}  // namespace

// If several pieces carry the same flag, the last in child order wins; without a platform piece
// that handle stays empty.
void Ramp::Start() {
    for (const Ramp* piece : AssemblyOf(*this)) {
        if (piece->groundRamp) ramp = piece->transform();
        if (piece->groundPlatform) platform = piece->transform();
    }
}

glm::quat Ramp::GetRampRot() const { return LookRotation(ramp->forward(), ramp->up()); }

glm::quat Ramp::GetRampInvRot() const {
    // A slope climbing along (0, 0.6, 0.8) becomes (0, -0.6, 0.8), nose down by the same angle.
    glm::vec3 heading = ramp->forward();
    heading.y = -heading.y;
    return LookRotation(heading, glm::vec3(0.0f, 1.0f, 0.0f));
}

const engine::BoxCollider* Ramp::BoxOrOwn(const engine::BoxCollider* box) const {
    return box ? box : GetComponent<engine::BoxCollider>();
}

const engine::BoxCollider* Ramp::GroundRampBox() const {
    return ramp->gameObject()->GetComponent<engine::BoxCollider>();
}

glm::vec3 Ramp::GetBoxCenter(const engine::BoxCollider* box) const {
    const engine::BoxCollider* b = BoxOrOwn(box);
    // The product is taken per axis: a size of 2 with a local scale of 3 gives 6. The piece's
    // position and rotation play no part, unlike in the bounds queries.
    return b ? b->center * transform()->localScale() : Constants::VectorZero;
}

glm::vec3 Ramp::GetBoxSize(const engine::BoxCollider* box) const {
    const engine::BoxCollider* b = BoxOrOwn(box);
    return b ? b->size * transform()->localScale() : Constants::VectorZero;
}

glm::vec3 Ramp::GetBoxMax(const engine::BoxCollider* box) const {
    const engine::BoxCollider* b = BoxOrOwn(box);
    return b ? b->bounds().max() : Constants::VectorZero;
}

glm::vec3 Ramp::GetBoxMin(const engine::BoxCollider* box) const {
    const engine::BoxCollider* b = BoxOrOwn(box);
    return b ? b->bounds().min() : Constants::VectorZero;
}

glm::vec3 Ramp::GetGroundRampMax() const { return GetBoxMax(GroundRampBox()); }

glm::vec3 Ramp::GetGroundRampMin() const { return GetBoxMin(GroundRampBox()); }

// Needs a platform, so ask PlatformAfterRamp first. With the platform at y 4, box centre 0.5, box
// height 1 and a scale of 1 the result is 4 + 0.5 + 0.5 = 5.
float Ramp::GetPlatformHeight() const {
    const engine::BoxCollider* top = platform->gameObject()->GetComponent<engine::BoxCollider>();
    return platform->position().y + GetBoxCenter(top).y + GetBoxSize(top).y * 0.5f;
}

void Ramp::CheckLoaded(engine::LoadContext& ctx) const {
    for (const engine::GameObject* root : ctx.fileRoots)
        if (root == gameObject()) ctx.Fail("a ramp piece sits under the object that holds its assembly, not at the file's root");
    if ((groundRamp || groundPlatform) && !GetComponent<engine::BoxCollider>()) {
        // The field path is extended first so that the failure names the flag concerned.
        ctx.field += groundRamp ? ".groundRamp" : ".groundPlatform";
        ctx.Fail(std::string("a ") + (groundRamp ? "ground-ramp" : "platform") +
                 " piece needs a BoxCollider: the car reads the ramp's bounds from it");
    }
    const std::vector<Ramp*> pieces = AssemblyOf(*this);
    // One report per assembly, from its first piece.
    if (pieces.front() != this) return;
    for (const Ramp* piece : pieces)
        if (piece->groundRamp) return;
    ctx.field += ".groundRamp";
    ctx.Fail("no piece of this ramp assembly is its ground ramp: one sibling's Ramp needs groundRamp true");
}

BV_REFLECT(Ramp, engine::Behaviour, BV_FIELD(Ramp, ini), BV_FIELD(Ramp, fin), BV_FIELD(Ramp, groundRamp),
           BV_FIELD(Ramp, groundPlatform))
