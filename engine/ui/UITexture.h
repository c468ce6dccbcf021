#pragma once

#include <memory>
#include <string_view>

#include "engine/data/Reflect.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class Texture;

// An image widget: a whole texture stretched over its rectangle, tinted by its colour. In
// data `texture` names one of TextureLibrary's recipes (an unknown name is a DataError
// listing the known ones); from code it is set by name or as a texture made at run time.
class UITexture final : public UIWidget {
    BV_COMPONENT(UITexture)
public:
    const std::shared_ptr<Texture>& mainTexture() const { return texture_; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    // An unknown name shows nothing, logged once per name.
    void SetTextureName(std::string_view name);

    void Draw(UIQuadWriter& writer) override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
