/*
 * Lists lights in the order they were enabled, and main() returns the front one or null. Disabling
 * that light promotes the next in line, and enabling it again puts it at the back.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

BV_REFLECT(Light, Component,
           MakeField<Light>("color", &Light::color_),
           MakeField<Light>("intensity", &Light::intensity_))

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light* Light::main() { return Enabled().empty() ? nullptr : Enabled().front(); }

glm::vec3 Light::direction() const { return transform()->forward(); }

Light::~Light() { std::erase(Enabled(), this); }
void Light::OnEnable() { Enabled().push_back(this); }
void Light::OnDisable() { std::erase(Enabled(), this); }

}  // namespace engine
