#pragma once

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class Camera;
class LoadContext;

// On a camera's object: while enabled, what the cameras before it drew inside its rectangle is
// blurred before it draws, so a panel stands over a softened picture. The GL back end blurs
// in one pass (one draw call, counted headless too); headless the pass is recorded and skipped.
class BlurEffect final : public Component {
    BV_COMPONENT(BlurEffect)
public:
    // The reach of the blur in pixels; 0 leaves the picture as it is but still takes the pass.
    float radius() const { return radius_; }
    void SetRadius(float pixels);

    // The blur the camera applies this frame: its object's enabled effect, or null.
    static const BlurEffect* Of(const Camera& camera);
    // The blur on the object or below it, inactive ones included: a screen-space UI keeps its
    // blur on a camera of its own that sees nothing and only softens what lies behind the UI.
    static BlurEffect* Under(GameObject* object);

    void CheckLoaded(LoadContext& ctx) const;

private:
    float radius_ = 6.0f;
};

}  // namespace engine
