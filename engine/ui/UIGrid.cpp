/*
 * Places a grid's children by their order under its transform, counting cells as it walks them and
 * turning each count into a column and a row. Reposition does all the placing and Start runs it
 * once, so a later change to the children or the fields takes effect only at the next call.
 */
#include "engine/ui/UIGrid.h"

#include "engine/core/GameObject.h"
#include "engine/data/NamedValue.h"

namespace engine {

BV_REFLECT(UIGrid, Behaviour, BV_FIELD(UIGrid, arrangement), BV_FIELD(UIGrid, cellWidth), BV_FIELD(UIGrid, cellHeight),
           BV_FIELD(UIGrid, maxPerLine), BV_FIELD(UIGrid, hideInactive))

namespace {
constexpr std::pair<std::string_view, UIGrid::Arrangement> kArrangementNames[] = {
    {"Horizontal", UIGrid::Arrangement::Horizontal}, {"Vertical", UIGrid::Arrangement::Vertical}};
}  // namespace

void FieldCodec<UIGrid::Arrangement>::Read(const nlohmann::json& j, UIGrid::Arrangement& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kArrangementNames, "arrangement");
}

void UIGrid::Start() { Reposition(); }

void UIGrid::Reposition() {
    int cell = 0;
    for (Transform* child : transform()->children()) {
        if (hideInactive && !child->gameObject()->activeSelf()) continue;
        const int along = maxPerLine > 0 ? cell % maxPerLine : cell;
        const int line = maxPerLine > 0 ? cell / maxPerLine : 0;
        const bool rows = arrangement == Arrangement::Horizontal;
        const float x = static_cast<float>(rows ? along : line) * cellWidth;
        // Negated because y points up here and lines must run downwards.
        const float y = -static_cast<float>(rows ? line : along) * cellHeight;
        const glm::vec3 keep = child->localPosition();
        child->SetLocalPosition({x, y, keep.z});
        // Counts placed children only, so a skipped one leaves no gap.
        ++cell;
    }
}

void UIGrid::CheckLoaded(LoadContext& ctx) const {
    if (cellWidth < 0.0f || cellHeight < 0.0f) {
        ctx.field += cellWidth < 0.0f ? ".cellWidth" : ".cellHeight";
        ctx.Fail("must not be negative");
    }
    if (maxPerLine < 0) {
        ctx.field += ".maxPerLine";
        ctx.Fail("must not be negative");
    }
}

}  // namespace engine
