#pragma once

#include <cstdint>
#include <unordered_map>

namespace engine {

class OverlayTexture;

// One GL texture per picture id, uploaded on first use and again when its version
// changes; uploads no draw used since the last FreeUnused are freed there.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Binds `texture` to texture unit `unit`.
    void Bind(const OverlayTexture& texture, int unit = 0);
    void FreeUnused();

private:
    struct Upload {
        std::uint32_t texture = 0;
        std::uint64_t version = 0;
        std::uint64_t frame = 0;  // the frame a draw last used it
    };

    std::unordered_map<std::uint64_t, Upload> uploads_;
    std::uint64_t frame_ = 1;
};

}  // namespace engine
