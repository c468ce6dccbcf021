/*
 * Picks a start position and a flight direction for a new particle, by shape, in the emitter's own
 * space. Sample turns uniform random numbers into points spread evenly over the shape, and Check
 * reports settings that Sample's formulas cannot take.
 */
#include "engine/render/ParticleShape.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/data/NamedValue.h"
#include "engine/render/EffectRandom.h"

namespace engine {

BV_REFLECT_STRUCT(ParticleShape, BV_FIELD(ParticleShape, shapeType), BV_FIELD(ParticleShape, radius),
                  BV_FIELD(ParticleShape, angle), BV_FIELD(ParticleShape, boxSize))

namespace {

constexpr std::pair<std::string_view, ParticleShape::Type> kTypeNames[] = {
    {"Point", ParticleShape::Type::Point}, {"Sphere", ParticleShape::Type::Sphere},
    {"Hemisphere", ParticleShape::Type::Hemisphere}, {"Cone", ParticleShape::Type::Cone},
    {"Box", ParticleShape::Type::Box}, {"Circle", ParticleShape::Type::Circle},
};

// Uniform over the unit sphere's surface.
glm::vec3 RandomDirection(EffectRandom& random) {
    // Equal slices of z cover equal areas of a sphere, so a uniform z does not crowd the poles; z
    // = 0.6 gives a ring of radius 0.8.
    const float z = random.Range(-1.0f, 1.0f);
    const float a = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

void FieldCodec<ParticleShape::Type>::Read(const nlohmann::json& j, ParticleShape::Type& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kTypeNames, "shape");
}

ParticleShape::Emit ParticleShape::Sample(EffectRandom& random) const {
    switch (shapeType) {
        case Type::Point: return {glm::vec3(0.0f), RandomDirection(random)};
        case Type::Sphere:
        case Type::Hemisphere: {
            glm::vec3 d = RandomDirection(random);
            if (shapeType == Type::Hemisphere) d.z = std::abs(d.z);
            // The cube root evens out the volume: the inner half of the radius holds an eighth of
            // it, and a draw of 0.125 lands at 0.5.
            return {d * radius * std::cbrt(random.Next01()), d};
        }
        case Type::Cone: {
            const float a = random.Range(0.0f, glm::two_pi<float>());
            const float r = std::sqrt(random.Next01());
            const glm::vec2 around(std::cos(a) * r, std::sin(a) * r);
            // Position and tilt share the same offset, so the middle flies straight along +z and
            // the rim at the full angle; at 45 degrees, an offset of 0.5 tilts about 26.6.
            const float spread = std::tan(glm::radians(angle));
            return {glm::vec3(around * radius, 0.0f), glm::normalize(glm::vec3(around * spread, 1.0f))};
        }
        case Type::Box: {
            const glm::vec3 p(random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f));
            return {p * boxSize, glm::vec3(0.0f, 0.0f, 1.0f)};
        }
        case Type::Circle: {
            const float a = random.Range(0.0f, glm::two_pi<float>());
            const glm::vec3 d(std::cos(a), std::sin(a), 0.0f);
            return {d * radius * std::sqrt(random.Next01()), d};
        }
    }
    return {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
}

void ParticleShape::Check(LoadContext& ctx) const {
    LoadContext::SubField part(ctx, ".shape");
    if (radius < 0.0f) {
        LoadContext::SubField field(ctx, ".radius");
        ctx.Fail("must not be negative, got " + std::to_string(radius));
    }
    // The cone takes the tangent of this angle, which grows without bound towards 90.
    if (angle < 0.0f || angle >= 90.0f) {
        LoadContext::SubField field(ctx, ".angle");
        ctx.Fail("must lie in 0..90 (exclusive), got " + std::to_string(angle));
    }
}

}  // namespace engine
