#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/EffectList.h"

namespace engine {

class LensFlare;
class Material;
class OverlayTexture;
class ParticleSystem;
class TextMesh;
struct RenderView;

// Turns the live particles, 3D texts and lens flares one view sees into its effect list:
// sources sharing a texture, blending and bend become one batch (one draw). Depth-tested
// alpha effects and text come first, additive ones next, flares last. Its buffers are kept
// from frame to frame, so a steady frame allocates nothing.
class EffectBatcher {
public:
    void Build(const RenderView& view, EffectList& out);

private:
    enum class Kind { Particles, Text, Flare };
    struct Item {
        int pass = 0;
        std::uint64_t textureId = 0;
        EffectList::Batch batch;
        Kind kind = Kind::Particles;
        const void* source = nullptr;
    };

    void Gather(const RenderView& view);
    void Add(Kind kind, const void* source, const Material* material, EffectBlend blend, bool depthTest, bool fog,
             const OverlayTexture& fallback);
    static bool SameBatch(const EffectList::Batch& a, const EffectList::Batch& b);
    void Write(const Item& item, const RenderView& view, EffectList& out) const;

    std::vector<Item> items_;
};

}  // namespace engine
