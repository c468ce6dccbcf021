/*
 * Builds unit-sized meshes from code and hands them out by name. Each shape function feeds faces
 * or smooth triangles to a MeshBuilder, which fixes their winding, and ends with Build, which
 * moves the gathered data into a Mesh. The table in Builders() serves both Find and names(), so a
 * shape added there is found and listed alike. Find runs a shape function on the first request for
 * its name and keeps the mesh for the rest of the program.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <map>
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Shared by OnCircle and OnSphere: one segment spans 360 / 24 = 15 degrees.
constexpr int kRoundSegments = 24;
constexpr int kSphereRings = 12;

// Flat faces take the two axes across their normal: each face of the unit box spans 0..1.
glm::vec2 FlatUv(const glm::vec3& p, const glm::vec3& n) {
    // Ties go to y first, then x. The wedge's slope has |y| equal to |z|, so it maps by x and z
    // and still spans 0..1 both ways.
    const glm::vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return {p.x + 0.5f, p.z + 0.5f};
    if (a.x >= a.z) return {p.z + 0.5f, p.y + 0.5f};
    return {p.x + 0.5f, p.y + 0.5f};
}

// Round surfaces wrap once around y and run bottom to top.
glm::vec2 WrappedUv(const glm::vec3& p) {
    // atan2 yields -pi..pi, so u runs 0..1: +x gives 0.5 and +z gives 0.75.
    return {std::atan2(p.z, p.x) / glm::two_pi<float>() + 0.5f, p.y + 0.5f};
}

// Collects triangles and orients each one so it faces away from the shape's inside,
// which is simpler to get right than ordering every corner by hand.
class MeshBuilder {
public:
    // A flat convex face; `inside` is any point inside the (convex) solid.
    void AddFace(const std::vector<glm::vec3>& corners, const glm::vec3& inside) {
        // The first three corners must not lie on one line, or there is no normal to normalize.
        glm::vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
        // From an inside point to a face of a convex solid is always outwards, so a negative dot
        // means the corners were wound inwards. Normal and winding are then turned together.
        const bool flip = glm::dot(n, corners[0] - inside) < 0.0f;
        if (flip) n = -n;
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        for (const glm::vec3& c : corners) vertices_.push_back({c, n, FlatUv(c, n)});
        // A fan around corner 0: four corners give (0,1,2) and (0,2,3), a 24-corner cap gives 22
        // triangles. The corners must go round the outline in order.
        for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) AddIndices(base, base + i, base + i + 1, flip);
    }

    // A triangle of a smooth surface: the given vertex normals point outwards.
    void AddSmooth(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
        // Left unnormalized, since only the sign against the summed vertex normals is used.
        const glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
        const bool flip = glm::dot(faceNormal, a.normal + b.normal + c.normal) < 0.0f;
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        // Each triangle gets three vertices of its own; the surface still shades smoothly because
        // neighbours carry equal normals. The UV is worked out here, so callers pass only position
        // and normal.
        for (const MeshVertex* v : {&a, &b, &c}) vertices_.push_back({v->position, v->normal, WrappedUv(v->position)});
        AddIndices(base, base + 1, base + 2, flip);
    }

    // Moves the vectors out, so it must be the last call on a builder.
    Mesh Build(std::string name) { return Mesh(std::move(name), std::move(vertices_), std::move(indices_)); }

private:
    // Swapping the last two indices reverses the winding: (0,1,2) becomes (0,2,1).
    void AddIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c, bool flip) {
        indices_.insert(indices_.end(), {a, flip ? c : b, flip ? b : c});
    }

    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// Takes signs, not coordinates: -1 and 1 become -0.5 and 0.5.
glm::vec3 Corner(int x, int y, int z) { return glm::vec3(x, y, z) * 0.5f; }

Mesh BuildBox() {
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis)
        for (int side : {-1, 1}) {
            // Walk the four corners of the face around its normal.
            std::vector<glm::vec3> corners;
            // The two axes across the face: for axis 1 (y) these are 2 (z) and 0 (x).
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // Both sides use the same walk, so one of each pair is wound inwards until AddFace
            // flips it.
            for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                glm::ivec3 c(0);
                c[axis] = side;
                c[u] = su;
                c[v] = sv;
                corners.push_back(Corner(c.x, c.y, c.z));
            }
            b.AddFace(corners, glm::vec3(0.0f));
        }
    return b.Build("box");
}

Mesh BuildWedge() {
    MeshBuilder b;
    // The origin lies on the slope's plane (y = z) and could not tell its two sides apart; this
    // point is clearly below it.
    const glm::vec3 inside(0.0f, -0.25f, 0.25f);
    const glm::vec3 lowL = Corner(-1, -1, -1), lowR = Corner(1, -1, -1);
    const glm::vec3 backBotL = Corner(-1, -1, 1), backBotR = Corner(1, -1, 1);
    const glm::vec3 backTopL = Corner(-1, 1, 1), backTopR = Corner(1, 1, 1);
    b.AddFace({lowL, lowR, backBotR, backBotL}, inside);      // bottom
    b.AddFace({backBotL, backBotR, backTopR, backTopL}, inside);  // back
    b.AddFace({lowL, lowR, backTopR, backTopL}, inside);      // slope
    b.AddFace({lowL, backBotL, backTopL}, inside);            // left side
    b.AddFace({lowR, backBotR, backTopR}, inside);            // right side
    return b.Build("wedge");
}

// Segment 24 comes back to segment 0, up to rounding, which closes the ring.
glm::vec3 OnCircle(int segment, float y) {
    const float a = glm::two_pi<float>() * static_cast<float>(segment) / kRoundSegments;
    return {0.5f * std::cos(a), y, 0.5f * std::sin(a)};
}

Mesh BuildCylinder() {
    MeshBuilder b;
    std::vector<glm::vec3> top, bottom;
    for (int s = 0; s < kRoundSegments; ++s) {
        const glm::vec3 p0 = OnCircle(s, -0.5f), p1 = OnCircle(s + 1, -0.5f);
        const glm::vec3 q0 = OnCircle(s, 0.5f), q1 = OnCircle(s + 1, 0.5f);
        // On a radius of 0.5, doubling x and z gives a unit normal pointing straight out from the
        // axis.
        const glm::vec3 n0(p0.x * 2.0f, 0.0f, p0.z * 2.0f), n1(p1.x * 2.0f, 0.0f, p1.z * 2.0f);
        b.AddSmooth({p0, n0}, {p1, n1}, {q1, n1});
        b.AddSmooth({p0, n0}, {q1, n1}, {q0, n0});
        // One point per segment, without repeating the first. The caps add their own vertices with
        // flat normals, which keeps the rim a hard edge.
        top.push_back(q0);
        bottom.push_back(p0);
    }
    b.AddFace(top, glm::vec3(0.0f));
    b.AddFace(bottom, glm::vec3(0.0f));
    return b.Build("cylinder");
}

// A unit vector, used both as normal and, halved, as position. Ring 0 is the top pole and ring 12
// the bottom one.
glm::vec3 OnSphere(int ring, int segment) {
    const float polar = glm::pi<float>() * static_cast<float>(ring) / kSphereRings;
    const float a = glm::two_pi<float>() * static_cast<float>(segment) / kRoundSegments;
    return glm::vec3(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
}

Mesh BuildSphere() {
    MeshBuilder b;
    auto vertex = [](int ring, int segment) {
        const glm::vec3 n = OnSphere(ring, segment);
        return MeshVertex{n * 0.5f, n};
    };
    for (int r = 0; r < kSphereRings; ++r)
        for (int s = 0; s < kRoundSegments; ++s) {
            // Corners a and e lie on the upper ring, c and d on the lower. With both poles'
            // collapsed triangles left out, 24 * (12 * 2 - 2) = 528 remain.
            const MeshVertex a = vertex(r, s), c = vertex(r + 1, s), d = vertex(r + 1, s + 1), e = vertex(r, s + 1);
            if (r > 0) b.AddSmooth(a, e, d);                 // the top ring's upper triangles collapse
            if (r < kSphereRings - 1) b.AddSmooth(a, d, c);  // and so do the bottom ring's lower ones
        }
    return b.Build("sphere");
}

Mesh BuildPlane() {
    MeshBuilder b;
    // A plane has no inside, so a point one unit below stands in for it and makes the normal come
    // out as +y.
    b.AddFace({{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}},
              glm::vec3(0.0f, -1.0f, 0.0f));
    return b.Build("plane");
}

const std::map<std::string, std::function<Mesh()>, std::less<>>& Builders() {
    static const std::map<std::string, std::function<Mesh()>, std::less<>> builders = {
        {"box", BuildBox}, {"cylinder", BuildCylinder}, {"plane", BuildPlane},
        {"sphere", BuildSphere}, {"wedge", BuildWedge}};
    return builders;
}

}  // namespace

// std::less<> allows the lookup by string_view without building a string. Repeated calls return
// the same pointer, which matters because RenderView batches by mesh address. Unknown names are
// not cached.
const Mesh* Primitives::Find(std::string_view name) {
    static std::map<std::string, std::unique_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    auto builder = Builders().find(name);
    if (builder == Builders().end()) return nullptr;
    return cache.emplace(std::string(name), std::make_unique<Mesh>(builder->second())).first->second.get();
}

// Follows the map's sorted order, box to wedge.
const std::vector<std::string>& Primitives::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const auto& [name, build] : Builders()) out.push_back(name);
        return out;
    }();
    return list;
}

}  // namespace engine
