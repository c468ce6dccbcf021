#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Mesh;

// The procedural meshes scenes and prefabs are composed of, each built once on first use.
// All fit the unit box [-0.5, 0.5]^3: "box", "sphere" (diameter 1), "cylinder" (diameter 1
// along y), "wedge" (a ramp rising from y -0.5 at z -0.5 to y 0.5 at z 0.5) and "plane"
// (a 1 x 1 square at y 0 facing up).
class Primitives {
public:
    // Null for an unknown name.
    static const Mesh* Find(std::string_view name);
    static const std::vector<std::string>& names();
};

}  // namespace engine
