#pragma once

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

// Groups the widgets below it so they fade and sort as one: its alpha multiplies theirs
// and its depth is added to theirs.
class UIPanel final : public Component {
    BV_COMPONENT(UIPanel)
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    int depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

private:
    float alpha_ = 1.0f;
    int depth_ = 0;
};

}  // namespace engine
