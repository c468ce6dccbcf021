#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UIAnchorPoint.h"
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
// Anchors: each edge may follow a UIAnchorPoint (null: free). In LateUpdate the anchored
// edges are placed in the parent's space — targets first, so a chain settles in one frame —
// and the widget's localPosition and size follow: two edges of an axis set the size, one
// keeps it. `anchorUpdate` OnStart places it once (again after UpdateAnchors), OnUpdate
// every frame. Anchors assume a widget neither scaled nor turned within its parent. A
// cycle of targets is a data error; made at run time, it is logged and its closing link ignored.
class UIWidget : public Component {
    BV_COMPONENT(UIWidget)
public:
    enum class AnchorUpdate { OnStart, OnUpdate };

    std::shared_ptr<UIAnchorPoint> leftAnchor;
    std::shared_ptr<UIAnchorPoint> rightAnchor;
    std::shared_ptr<UIAnchorPoint> bottomAnchor;
    std::shared_ptr<UIAnchorPoint> topAnchor;
    AnchorUpdate anchorUpdate = AnchorUpdate::OnUpdate;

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

    // Anchors every edge to `target` (null: the parent) with the offsets it has now, so the
    // widget keeps its place and then follows the target.
    void SetAnchor(UIWidget* target);
    bool isAnchored() const { return leftAnchor || rightAnchor || bottomAnchor || topAnchor; }
    // Places an OnStart widget again at the next LateUpdate.
    void UpdateAnchors() {
        anchorsPlaced_ = false;
        placedFrame_ = -1;
    }
    // Places the anchored edges now (their targets first).
    void ResolveAnchors();

    // Appends what it shows, in its own space; `writer` applies the inherited alpha.
    virtual void Draw(UIQuadWriter& writer) = 0;

    void LateUpdate() override;

    // Data: sizes are not negative, alpha lies in 0..1, anchors are relative 0..1 and
    // form no cycle.
    void CheckLoaded(LoadContext& ctx) const;

protected:
    UIWidget() = default;
    // For CheckLoaded, whose context names the component's type: fails naming `field` of it.
    [[noreturn]] static void FailField(LoadContext& ctx, const char* field, const std::string& what);

private:
    // The rectangle an anchor point measures against, in `space` (the parent's).
    UIRect AnchorRect(const UIAnchorPoint& point, const Transform* space) const;
    // Where an edge goes along `axis` (0 across, 1 up).
    float EdgeAt(const UIAnchorPoint& point, int axis, const Transform* space) const;
    // Resolves a point's target first; false when that closes a cycle.
    bool SettleTarget(const UIAnchorPoint& point);

    float width_ = 100.0f;
    float height_ = 100.0f;
    glm::vec2 pivot_{0.5f};
    int depth_ = 0;
    glm::vec4 color_{1.0f};
    float alpha_ = 1.0f;
    bool blocksTouches_ = false;
    bool anchorsPlaced_ = false;
    bool resolving_ = false;
    std::int64_t placedFrame_ = -1;
};

// Written by name in data: "OnStart", "OnUpdate".
template <>
struct FieldCodec<UIWidget::AnchorUpdate> {
    static void Read(const nlohmann::json& j, UIWidget::AnchorUpdate& out, LoadContext& ctx);
    static void Copy(const UIWidget::AnchorUpdate& src, UIWidget::AnchorUpdate& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
