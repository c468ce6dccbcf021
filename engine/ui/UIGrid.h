#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {

// Lays its children out in cells of `cellWidth` by `cellHeight` UI units from its origin:
// Horizontal fills a row left to right, then the next row down; Vertical a column top to
// bottom, then the next to the right; `maxPerLine` cells a line (0: one line). Children
// that are not active themselves keep no cell with `hideInactive`. At Start, and on Reposition().
class UIGrid final : public Behaviour {
    BV_COMPONENT(UIGrid)
public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement arrangement = Arrangement::Horizontal;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    int maxPerLine = 0;
    bool hideInactive = true;

    void Reposition();
    void Start() override;

    // Data: cells are not negative, maxPerLine is not negative.
    void CheckLoaded(LoadContext& ctx) const;
};

template <>
struct FieldCodec<UIGrid::Arrangement> {
    static void Read(const nlohmann::json& j, UIGrid::Arrangement& out, LoadContext& ctx);
    static void Copy(const UIGrid::Arrangement& src, UIGrid::Arrangement& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
