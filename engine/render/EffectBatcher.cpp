/*
 * Collects the effects a camera can see, sorts them by draw state and writes their quads so that
 * neighbours with equal state share one draw. Build runs the steps in a fixed order: Gather fills
 * `items_` through Add, the sort groups them, then Write appends each item's vertices to the batch
 * opened just before it. The items hold plain pointers to live components, so they are good only
 * within the Build call that gathered them.
 */
#include "engine/render/EffectBatcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectQuadWriter.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderView.h"
#include "engine/render/Shader.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// What particles and flares without a texture of their own look like.
const Texture& SoftDisc() {
    // One shared texture gives everything that falls back to it the same id, so such effects can
    // still batch together.
    static const Texture disc("Default soft disc", TextureRecipe{});
    return disc;
}

// White when there is no material or it has no `_Color`, so multiplying by the result changes
// nothing.
glm::vec4 TintOf(const Material* m) {
    return m && m->HasProperty("_Color") ? m->GetColor("_Color") : glm::vec4(1.0f);
}

bool Sees(const RenderView& view, const Component& c) { return view.camera->SeesLayer(c.gameObject()->layer); }

struct Basis {
    glm::vec3 right, up, forward;
};

Basis CameraBasis(const RenderView& view) {
    const Transform* t = view.camera->transform();
    return {t->right(), t->up(), t->forward()};
}

// Billboards take the camera's own axes; stretched particles get an axis along their flight and
// one across it.
void WriteParticles(const ParticleSystem& ps, const Basis& cam, EffectQuadWriter& out) {
    const glm::vec4 tint = TintOf(ps.material.get());
    const bool stretch = ps.renderMode == ParticleSystem::RenderMode::Stretch;
    for (const Particle& p : ps.particles()) {
        const glm::vec3 at = ps.WorldPosition(p);
        const float half = ps.SizeOf(p) * 0.5f;
        const glm::vec4 color = ps.ColorOf(p) * tint;
        if (!stretch) {
            out.Quad(at, cam.right * half, cam.up * half, color);
            continue;
        }
        // Long along its flight, as wide as its size, turned to face the camera.
        const glm::vec3 v = ps.WorldVelocity(p);
        // A particle almost at rest has no usable direction and dividing by its speed would blow
        // up, so it stands along the camera's up axis.
        const float speed = glm::length(v);
        const glm::vec3 along = speed > 1e-5f ? v / speed : cam.up;
        // Flight straight towards or away from the camera makes this product vanish, and
        // normalizing it would give NaN; the camera's right axis stands in.
        glm::vec3 across = glm::cross(along, cam.forward);
        across = glm::length(across) > 1e-5f ? glm::normalize(across) : cam.right;
        // The full length is size * lengthScale + speed * velocityScale. Size 0.2, lengthScale 2,
        // speed 10 and velocityScale 0.1 give a half length of 0.2 + 0.5 = 0.7, so a quad 1.4 long
        // and 0.2 wide.
        const float halfLength = half * ps.lengthScale + speed * ps.velocityScale * 0.5f;
        out.Quad(at, across * half, along * halfLength, color);
    }
}

// Text facing the camera ignores its object's rotation but keeps its position and scale. Glyph
// boxes are in the text's own units, measured from the object's origin.
void WriteText(const TextMesh& text, const Basis& cam, EffectQuadWriter& out) {
    const Transform* t = text.transform();
    const glm::vec3 origin = t->position();
    const glm::vec3 scale = t->lossyScale();
    const glm::vec3 right = text.faceCamera ? cam.right * scale.x : t->right() * scale.x;
    const glm::vec3 up = text.faceCamera ? cam.up * scale.y : t->up() * scale.y;
    for (const TextMesh::GlyphQuad& g : text.glyphs()) {
        const glm::vec2 mid = (g.min + g.max) * 0.5f, half = (g.max - g.min) * 0.5f;
        out.Quad(origin + right * mid.x + up * mid.y, right * half.x, up * half.y, text.color, g.uvMin, g.uvMax);
    }
}

void WriteFlare(const LensFlare& flare, const RenderView& view, const Basis& cam, EffectQuadWriter& out) {
    const float shown = flare.visibility() * flare.brightness;
    if (shown <= 0.0f) return;
    const glm::vec3 at = flare.transform()->position();
    // Eye space looks down -z, so the sign is turned to get a positive distance ahead. With a 60
    // degree view the y scale is about 1.73: size 0.2 fully shown at depth 10 gives a half size of
    // 1.155, a fifth of the 5.77 from the centre to the top of the view.
    const float depth = -(view.view * glm::vec4(at, 1.0f)).z;
    // A share of the screen's height whatever the distance: the projection's y scale is 1 / tan(fov / 2).
    const float half = flare.size * shown * depth / view.projection[1][1];
    // `shown` has already scaled the size, so a fading flare shrinks and dims together.
    out.Quad(at, cam.right * half, cam.up * half, flare.color * TintOf(flare.material.get()) * shown);
}

}  // namespace

void EffectBatcher::Add(Kind kind, const void* source, const Material* material, EffectBlend blend, bool depthTest,
                        bool fog, const OverlayTexture& fallback) {
    Item item;
    item.kind = kind;
    item.source = source;
    const OverlayTexture* texture = material ? material->GetTexture("_MainTex") : nullptr;
    if (!texture) texture = &fallback;
    item.batch.texture = texture;
    item.textureId = texture->id();
    item.batch.blend = blend;
    item.batch.depthTest = depthTest;
    item.batch.fog = fog;
    item.batch.qOffset = Shader::ResolveVector(material, "_QOffset", glm::vec4(0.0f));
    item.batch.dist = Shader::ResolveFloat(material, "_Dist", 0.0f);
    // Flares skip the depth test and land in pass 2 although they are additive. Alpha effects go
    // before additive ones because covering a glow afterwards would dim it.
    item.pass = !depthTest ? 2 : blend == EffectBlend::Additive ? 1 : 0;
    items_.push_back(item);
}

// Skips sources with nothing to draw or on a layer the camera leaves out. Clearing keeps the
// capacity of `items_` for the next frame.
void EffectBatcher::Gather(const RenderView& view) {
    items_.clear();
    for (const ParticleSystem* ps : ParticleSystem::active())
        if (ps->particleCount() > 0 && Sees(view, *ps))
            Add(Kind::Particles, ps, ps->material.get(), ps->blendMode, true, true, SoftDisc());
    for (const TextMesh* text : TextMesh::active())
        if (!text->text.empty() && Sees(view, *text))
            Add(Kind::Text, text, nullptr, EffectBlend::Alpha, true, true, TextureAtlas::Shared());
    for (const LensFlare* flare : LensFlare::active())
        if (flare->visibility() > 0.0f && Sees(view, *flare))
            Add(Kind::Flare, flare, flare->material.get(), EffectBlend::Additive, false, false, SoftDisc());
}

// Compares all the state a draw is set up with and leaves out the vertex range. A new state field
// in Batch must be compared here too, or effects that differ in it would be merged.
bool EffectBatcher::SameBatch(const EffectList::Batch& a, const EffectList::Batch& b) {
    return a.texture == b.texture && a.blend == b.blend && a.depthTest == b.depthTest && a.fog == b.fog &&
           a.qOffset == b.qOffset && a.dist == b.dist;
}

// `kind` is the only record of the type behind `source`, so each cast must match what Gather
// passed to Add. The quads go to the last batch of `out`, which must exist by now.
void EffectBatcher::Write(const Item& item, const RenderView& view, EffectList& out) const {
    EffectQuadWriter writer(out);
    const Basis cam = CameraBasis(view);
    switch (item.kind) {
        case Kind::Particles: WriteParticles(*static_cast<const ParticleSystem*>(item.source), cam, writer); break;
        case Kind::Text: WriteText(*static_cast<const TextMesh*>(item.source), cam, writer); break;
        case Kind::Flare: WriteFlare(*static_cast<const LensFlare*>(item.source), view, cam, writer); break;
    }
}

void EffectBatcher::Build(const RenderView& view, EffectList& out) {
    out.Clear();
    Gather(view);
    // In place and without a buffer: a steady frame allocates nothing.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // The pass must be compared first, since it fixes the blending order; the later keys only
        // bring equal state together.
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.textureId != b.textureId) return a.textureId < b.textureId;
        if (a.batch.blend != b.batch.blend) return a.batch.blend < b.batch.blend;
        return a.batch.dist < b.batch.dist;
    });
    for (const Item& item : items_) {
        // Only the last batch can grow, because a batch is one unbroken run of vertices.
        if (out.batches.empty() || !SameBatch(out.batches.back(), item.batch)) {
            EffectList::Batch batch = item.batch;
            batch.firstVertex = static_cast<int>(out.vertices.size());
            batch.vertexCount = 0;
            out.batches.push_back(batch);
        }
        Write(item, view, out);
        // A source may write no quads, such as a flare with zero brightness. A batch opened just
        // for it is dropped to avoid an empty draw; one that already holds vertices stays.
        if (out.batches.back().vertexCount == 0) out.batches.pop_back();
    }
}

}  // namespace engine
