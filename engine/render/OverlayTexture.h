#pragma once

#include <cstdint>

#include "engine/render/Image.h"

namespace engine {

// A picture drawn over the 3D views. A back end keeps one upload per id and uploads
// again only when version() changes, so a source redraws a picture only when its
// content does.
class OverlayTexture {
public:
    OverlayTexture() : id_(++nextId_) {}
    virtual ~OverlayTexture() = default;
    OverlayTexture(const OverlayTexture&) = delete;
    OverlayTexture& operator=(const OverlayTexture&) = delete;

    // Never reused: a texture made where a freed one lived cannot inherit its upload.
    std::uint64_t id() const { return id_; }
    virtual std::uint64_t version() const = 0;
    // Straight alpha. Only a back end with pixels asks, so a source may draw it lazily here.
    virtual const Image& image() const = 0;
    // Sampled past its edges it tiles (true) or holds its border texels.
    virtual bool repeats() const { return false; }

private:
    std::uint64_t id_;
    inline static std::uint64_t nextId_ = 0;
};

}  // namespace engine
