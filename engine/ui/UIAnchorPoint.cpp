/*
 * Reflects an anchor point's fields and supplies the codec for points held by shared pointer,
 * where null stands for no point. Reading and copying both allocate a new point and leave its
 * fields to the struct's own codec.
 */
#include "engine/ui/UIAnchorPoint.h"

#include "engine/ui/UIWidget.h"

namespace engine {

BV_REFLECT_STRUCT(UIAnchorPoint, BV_FIELD(UIAnchorPoint, target), BV_FIELD(UIAnchorPoint, screen),
                  BV_FIELD(UIAnchorPoint, relative), BV_FIELD(UIAnchorPoint, absolute))

void FieldCodec<std::shared_ptr<UIAnchorPoint>>::Read(const nlohmann::json& j, std::shared_ptr<UIAnchorPoint>& out,
                                                      LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    // Made before reading: a deferred target reference keeps the point's address.
    out = std::make_shared<UIAnchorPoint>();
    FieldCodec<UIAnchorPoint>::Read(j, *out, ctx);
}

void FieldCodec<std::shared_ptr<UIAnchorPoint>>::Copy(const std::shared_ptr<UIAnchorPoint>& src,
                                                      std::shared_ptr<UIAnchorPoint>& dst, CopyContext& ctx) {
    if (!src) {
        dst.reset();
        return;
    }
    // A fresh point, so later changes to the copy's anchor do not move the source's widget.
    dst = std::make_shared<UIAnchorPoint>();
    FieldCodec<UIAnchorPoint>::Copy(*src, *dst, ctx);
}

}  // namespace engine
