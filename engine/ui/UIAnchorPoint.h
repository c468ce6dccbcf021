#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

namespace engine {

class UIWidget;

// Where one edge of a widget goes: `relative` (0..1) of the way across (or up) the
// target's rectangle, plus `absolute` UI units. The target is a widget, or with `screen`
// the root's virtual screen, or, with neither, the widget's parent (its widget; the screen
// when the parent has none). Widgets hold their points shared: one point may place several
// widgets, and the point itself tells which slot a widget sits in (compare the pointers).
//
// In data an edge is {"target": "./Path" or null, "screen": false, "relative": 0,
// "absolute": 0}, each key optional; null leaves the edge free.
struct UIAnchorPoint {
    BV_STRUCT(UIAnchorPoint)
    Handle<UIWidget> target;
    bool screen = false;
    float relative = 0.0f;
    float absolute = 0.0f;

    void Set(float relativeValue, float absoluteValue) {
        relative = relativeValue;
        absolute = absoluteValue;
    }
};

template <>
struct FieldCodec<std::shared_ptr<UIAnchorPoint>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<UIAnchorPoint>& out, LoadContext& ctx);
    static void Copy(const std::shared_ptr<UIAnchorPoint>& src, std::shared_ptr<UIAnchorPoint>& dst, CopyContext& ctx);
};

}  // namespace engine
