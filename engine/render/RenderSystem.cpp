#include "engine/render/RenderSystem.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlaySource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/null/NullRenderer.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    RenderSettings::Reset();
    Shader::ResetGlobals();
    MaterialLibrary::Clear();
    TextureLibrary::Clear();
}

RenderSystem::~RenderSystem() = default;

std::unique_ptr<RenderSystem> RenderSystem::Headless() {
    return std::make_unique<RenderSystem>(std::make_unique<NullRenderer>());
}

std::unique_ptr<RenderSystem> RenderSystem::ForWindow(Window& window) {
    return std::make_unique<RenderSystem>(std::make_unique<GlRenderer>(window));
}

void RenderSystem::PrepareViews() {
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Insertion sort: stable without the temporary buffer std::stable_sort allocates.
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    viewCount_ = cameras_.size();
    if (views_.size() < viewCount_) views_.resize(viewCount_);
    frustums_.clear();
    for (std::size_t i = 0; i < viewCount_; ++i) {
        RenderView& v = views_[i];
        v.camera = cameras_[i];
        v.view = v.camera->worldToCameraMatrix();
        v.projection = v.camera->projectionMatrix();
        v.eyePosition = v.camera->transform()->position();
        v.renderers.clear();
        frustums_.emplace_back(v.projection * v.view);
    }
}

void RenderSystem::CollectViews(bool trackChanges) {
    PrepareViews();
    visibleRenderers_ = 0;
    for (MeshRenderer* r : MeshRenderer::all()) {
        bool seen = false;
        if (!r->isDestroyed() && r->isActiveAndEnabled() && r->mesh()) {
            const Bounds box = r->bounds();
            for (std::size_t i = 0; i < viewCount_; ++i) {
                if (!views_[i].camera->SeesLayer(r->gameObject()->layer) || !frustums_[i].Intersects(box)) continue;
                views_[i].renderers.push_back(r);
                seen = true;
            }
        }
        if (seen) ++visibleRenderers_;
        if (trackChanges && seen != r->visible_) {
            r->visible_ = seen;
            changes_.push_back({r, seen});
        }
    }
}

void RenderSystem::RaiseChanges() {
    // Handlers may create or destroy objects: the changes were gathered first.
    for (const Change& change : changes_) {
        if (change.renderer->isDestroyed()) continue;
        const auto& components = change.renderer->gameObject()->components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->isDestroyed()) continue;
            if (change.visible) c->OnBecameVisible();
            else c->OnBecameInvisible();
        }
    }
    changes_.clear();
}

void RenderSystem::CollectOverlay() {
    overlay_.clear();
    for (OverlaySource* source : OverlaySource::all()) source->CollectOverlay(overlay_);
}

void RenderSystem::CollectEffects(float deltaTime) {
    if (viewCount_ > 0) LensFlare::UpdateAll(views_[0], deltaTime);
    for (std::size_t i = 0; i < viewCount_; ++i) effects_.Build(views_[i], views_[i].effects);
}

int RenderSystem::CountDraws() const {
    int draws = 0;
    for (const RenderView& v : views())
        draws += static_cast<int>(v.renderers.size()) + (v.drawsSky() ? 1 : 0) + v.effects.drawCount();
    // The overlay draws each run of quads sharing a picture at once.
    for (std::size_t i = 0; i < overlay_.size(); ++i)
        if (i == 0 || overlay_[i].texture != overlay_[i - 1].texture) ++draws;
    return draws;
}

void RenderSystem::Render() {
    const float deltaTime = Time::deltaTime();
    ParticleSystem::SimulateAll(deltaTime);
    CollectViews(true);
    CollectEffects(deltaTime);
    RaiseChanges();
    CollectOverlay();
    drawCalls_ = CountDraws();
    backend_->Draw(views());
    backend_->DrawOverlay(overlay_);
    backend_->Present();
}

Image RenderSystem::Capture() {
    CollectViews(false);
    CollectEffects(0.0f);
    CollectOverlay();
    backend_->Draw(views());
    backend_->DrawOverlay(overlay_);
    return backend_->ReadPixels();
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    const Image image = Capture();
    if (image.empty()) {
        Log::Error("screenshot: this renderer has no pixels to save (a window is needed)");
        return false;
    }
    return PngWriter::Write(path, image);
}

}  // namespace engine
