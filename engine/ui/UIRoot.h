#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/OverlaySource.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Camera;
class GameObject;
class Texture;
class UIWidget;

// The top of a UI: a virtual screen `manualHeight` units tall whose width follows the
// screen's aspect, centred on the root's object with y up. The widgets below it are drawn
// over the 3D views while it is active and enabled (roots in the order they were
// enabled), by draw depth, then hierarchy order. A widget under a zero alpha is neither
// drawn nor hit. A UIRoot further down starts a UI of its own.
// A root on a layer an orthographic camera draws (its GUI camera) lives in the world
// instead: it is drawn right after that camera's meshes, fills the camera's rectangle, and
// is placed each frame in front of the camera at the scale that makes it fill the camera's
// view, so a widget's world position seen through the camera is where it is drawn (and 3D
// models under it show over their widgets through a camera placed like the GUI camera).
class UIRoot final : public Component, public OverlaySource {
    BV_COMPONENT(UIRoot)
public:
    // Constrained: the virtual screen is always `manualHeight` units tall, whatever the
    // screen's pixels. Flexible: one unit per pixel, the height held within
    // `minimumHeight`..`maximumHeight` (a small screen is scaled up, a large one down).
    enum class Scaling { Constrained, Flexible };

    Scaling scalingStyle() const { return scalingStyle_; }
    void SetScalingStyle(Scaling style) { scalingStyle_ = style; }
    float manualHeight() const { return manualHeight_; }
    float minimumHeight() const { return minimumHeight_; }
    float maximumHeight() const { return maximumHeight_; }
    // A height <= 0 is ignored with a log line (it would leave no screen to lay out on).
    void SetManualHeight(float height);
    void SetMinimumHeight(float height);
    void SetMaximumHeight(float height);
    // The height in UI units the screen has now, as the scaling style gives it.
    float activeHeight() const;

    // The first (by depth) enabled orthographic camera whose culling mask holds the root's
    // layer; null for a root drawn over every camera.
    const Camera* camera() const;
    // The pixels the root covers (x, y from the bottom-left, width, height): its camera's
    // rectangle, or the whole screen.
    glm::vec4 screenRect() const;
    // Screen pixels per UI unit.
    float pixelsPerUnit() const;
    // The virtual screen in UI units.
    glm::vec2 size() const;
    // Screen pixels (from the bottom-left) to UI units (from the centre) and back.
    glm::vec2 ScreenToUI(glm::vec2 screenPoint) const;
    glm::vec2 UIToScreen(glm::vec2 uiPoint) const;
    // A screen point in a widget's own space (where its localRect lives).
    glm::vec2 ScreenToWidget(const UIWidget& widget, glm::vec2 screenPoint) const;

    // The top-most drawn widget whose rectangle holds the point; null when none does.
    UIWidget* Raycast(glm::vec2 screenPoint);
    // Appends every drawn widget whose rectangle holds the point, top-most first.
    void WidgetsAt(glm::vec2 screenPoint, std::vector<UIWidget*>& out);
    // Appends the widgets drawn now, top-most first.
    void TopFirst(std::vector<UIWidget*>& out);

    // The active, enabled roots, in the order they were enabled: later ones draw over
    // earlier ones.
    static const std::vector<UIRoot*>& list();
    // The roots top-most first, as touches meet them: roots without a camera (enabled
    // last first), then roots by their camera's depth, deepest first.
    static void TopFirstRoots(std::vector<UIRoot*>& out);
    // The widgets drawn now, first drawn first.
    std::vector<UIWidget*> DrawOrder();

    void CollectOverlay(std::vector<OverlayQuad>& out) override;
    const Camera* overlayCamera() const override { return camera(); }

    // Data: heights are positive, the minimum no more than the maximum.
    void CheckLoaded(LoadContext& ctx) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Where a widget may be drawn and hit, in screen pixels: inside `rect`, and where a
    // texture mask is, where its picture stretched over `maskRect` is opaque.
    struct Clip {
        UIRect rect;
        const Texture* mask = nullptr;
        UIRect maskRect;

        bool Holds(glm::vec2 screenPoint) const;
    };
    struct Entry {
        UIWidget* widget;
        int depth;
        int order;    // hierarchy order
        float alpha;  // inherited, the colour's left out
        Clip clip;
    };

    // Lists the widgets to draw, in drawing order (the root placed before its camera first).
    void Refresh();
    void PlaceBeforeCamera(const Camera& camera);
    bool Holds(const Entry& entry, glm::vec2 screenPoint) const;
    void Visit(const GameObject& object, float alpha, int depthOffset, const Clip& clip);
    // `clip` narrowed by the clipping panels and masks on `object`.
    Clip ClipOf(const GameObject& object, const Clip& clip) const;
    glm::mat4 WidgetToRoot(const UIWidget& widget) const;
    glm::mat4 RootToScreen() const;

    Scaling scalingStyle_ = Scaling::Constrained;
    float manualHeight_ = 960.0f;
    float minimumHeight_ = 320.0f;
    float maximumHeight_ = 1536.0f;
    std::vector<Entry> entries_;  // reused frame to frame
};

template <>
struct FieldCodec<UIRoot::Scaling> {
    static void Read(const nlohmann::json& j, UIRoot::Scaling& out, LoadContext& ctx);
    static void Copy(const UIRoot::Scaling& src, UIRoot::Scaling& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
