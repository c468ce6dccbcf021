/*
 * Keeps a GL copy of each picture by its id and drops the idle ones. Bind creates, refreshes and
 * stamps an entry with the current frame number; FreeUnused deletes entries with an older stamp
 * and then advances the number, so it belongs after a frame's draws. The destructor deletes
 * textures too, so the GL context must still be current then.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <epoxy/gl.h>

#include "engine/render/OverlayTexture.h"

namespace engine {

GlTextureCache::~GlTextureCache() {
    for (const auto& [id, upload] : uploads_) glDeleteTextures(1, &upload.texture);
}

void GlTextureCache::Bind(const OverlayTexture& texture, int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    Upload& upload = uploads_[texture.id()];
    upload.frame = frame_;
    // A new entry starts at 0, a name glGenTextures does not hand out, so 0 means not created yet.
    if (upload.texture == 0) {
        glGenTextures(1, &upload.texture);
        glBindTexture(GL_TEXTURE_2D, upload.texture);
        const GLint wrap = texture.repeats() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    } else {
        glBindTexture(GL_TEXTURE_2D, upload.texture);
    }
    if (upload.version != texture.version()) {
        const Image& image = texture.image();
        // Unpack alignment is context state that other code may have changed; 1 means rows without
        // padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        upload.version = texture.version();
    }
    // Later code that binds without choosing a unit relies on unit 0 being active.
    glActiveTexture(GL_TEXTURE0);
}

void GlTextureCache::FreeUnused() {
    std::erase_if(uploads_, [this](const auto& entry) {
        // With frame_ at 5, an entry stamped 5 stays and one stamped 4 goes.
        if (entry.second.frame == frame_) return false;
        glDeleteTextures(1, &entry.second.texture);
        return true;
    });
    ++frame_;
}

}  // namespace engine
