#pragma once

#include <glm/glm.hpp>

#include "engine/data/Reflect.h"

namespace engine {

class EffectRandom;

// Where new particles start and which way they fly, in the emitter's own space; shapes
// that aim (cone, hemisphere, box) aim along +z, the circle lies in the x-y plane.
struct ParticleShape {
    BV_STRUCT(ParticleShape)
    enum class Type { Point, Sphere, Hemisphere, Cone, Box, Circle };

    Type shapeType = Type::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // the cone's half opening, degrees
    glm::vec3 boxSize{1.0f};

    struct Emit {
        glm::vec3 position;
        glm::vec3 direction;
    };
    Emit Sample(EffectRandom& random) const;
    // Limits a field alone cannot state; names the field in `ctx`.
    void Check(LoadContext& ctx) const;
};

template <>
struct FieldCodec<ParticleShape::Type> {
    static void Read(const nlohmann::json& j, ParticleShape::Type& out, LoadContext& ctx);
    static void Copy(const ParticleShape::Type& src, ParticleShape::Type& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
