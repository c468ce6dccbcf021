#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UIRect.h"

namespace engine {

class LoadContext;
class UIQuadWriter;
class UIRoot;

// Base of everything the UI shows: a `width` by `height` rectangle (UI units) placed by
// the object's Transform — localPosition in UI units from the parent, scale and a turn
// about z apply too — with its pivot (0..1 across and up the rectangle) at the object's
// origin. Under a UIRoot it is drawn while active and enabled, ordered by depth plus the
// depth of the panels above it, then by hierarchy order. `alpha` fades it and everything
// below it; the colour's alpha fades it alone.
//
// Everything that places or fades a widget is a property here or on its Transform, so
// anchors and tweens can be components that set them before the render stage.
class UIWidget : public Component {
    BV_COMPONENT(UIWidget)
public:
    float width() const { return width_; }
    void SetWidth(float width) { width_ = width; }
    float height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot) { pivot_ = pivot; }
    int depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }
    glm::vec4 color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    // A backdrop: takes the touches that begin on it even with no handler (UIEventSystem),
    // so a modal window keeps them from what lies below. Other widgets let touches through.
    bool blocksTouches() const { return blocksTouches_; }
    void SetBlocksTouches(bool blocks) { blocksTouches_ = blocks; }

    // The rectangle in the widget's own space, the pivot at the origin.
    UIRect localRect() const;
    // The colour's alpha times the alpha of every widget and panel on this object and
    // above it, up to its root.
    float finalAlpha() const;
    // depth plus the depths of the panels on this object and above it, up to its root.
    int drawDepth() const;
    // The nearest UIRoot on this object or above it; null when there is none.
    UIRoot* root() const;

    // Appends what it shows, in its own space; `writer` applies the inherited alpha.
    virtual void Draw(UIQuadWriter& writer) = 0;

    // Data: sizes are not negative, alpha lies in 0..1.
    void CheckLoaded(LoadContext& ctx) const;

protected:
    UIWidget() = default;
    // For CheckLoaded, whose context names the component's type: fails naming `field` of it.
    [[noreturn]] static void FailField(LoadContext& ctx, const char* field, const std::string& what);

private:
    float width_ = 100.0f;
    float height_ = 100.0f;
    glm::vec2 pivot_{0.5f};
    int depth_ = 0;
    glm::vec4 color_{1.0f};
    float alpha_ = 1.0f;
    bool blocksTouches_ = false;
};

}  // namespace engine
