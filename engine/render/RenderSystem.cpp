/*
 * Runs the render stage of a frame. The cameras are sorted into views, each view collects the
 * renderers and group pieces inside its frustum, and then effects, overlay quads and batches are
 * added before the back end draws. Later steps index views_ up to viewCount_ and depend on the
 * order PrepareViews set, so it has to come first. Render does the full frame with simulation and
 * visibility events; Capture repeats only the collecting and drawing.
 */
#include "engine/render/RenderSystem.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlaySource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticMeshGroup.h"
#include "engine/render/StaticPartMerger.h"
#include "engine/data/PrefabCache.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/null/NullRenderer.h"

namespace engine {

// These settings and libraries are static, so values from an earlier render system would otherwise
// carry over into this one.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    RenderSettings::Reset();
    Shader::ResetGlobals();
    MaterialLibrary::Clear();
    TextureLibrary::Clear();
    PrefabCache::SetTemplateStep(&StaticPartMerger::Merge);
}

// Unhooks the merge step that the constructor installed in PrefabCache.
RenderSystem::~RenderSystem() { PrefabCache::SetTemplateStep(nullptr); }

std::unique_ptr<RenderSystem> RenderSystem::Headless() {
    return std::make_unique<RenderSystem>(std::make_unique<NullRenderer>());
}

std::unique_ptr<RenderSystem> RenderSystem::ForWindow(Window& window) {
    return std::make_unique<RenderSystem>(std::make_unique<GlRenderer>(window));
}

void RenderSystem::PrepareViews() {
    // A copy, so sorting leaves the camera list itself as it was.
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Insertion sort: stable without the temporary buffer std::stable_sort allocates.
    const auto before = [](const Camera* a, const Camera* b) {
        // Cameras over the screen's UI go last whatever their depth: depths 5, 1 and an over-UI 0
        // end up as 1, 5, 0.
        if (a->overScreenUI() != b->overScreenUI()) return b->overScreenUI();
        return a->depth() < b->depth();
    };
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    viewCount_ = cameras_.size();
    // After the sort this count is also the index of the first view drawn over the screen's UI.
    viewsUnderScreenUI_ = static_cast<std::size_t>(
        std::count_if(cameras_.begin(), cameras_.end(), [](const Camera* c) { return !c->overScreenUI(); }));
    // Only grows: views beyond viewCount_ are stale but keep their buffers for a later frame with
    // more cameras.
    if (views_.size() < viewCount_) views_.resize(viewCount_);
    frustums_.clear();
    for (std::size_t i = 0; i < viewCount_; ++i) {
        RenderView& v = views_[i];
        v.camera = cameras_[i];
        v.view = v.camera->worldToCameraMatrix();
        v.projection = v.camera->projectionMatrix();
        v.eyePosition = v.camera->transform()->position();
        const BlurEffect* blur = BlurEffect::Of(*v.camera);
        v.blurs = blur != nullptr;
        v.blurRadius = blur ? blur->radius() : 0.0f;
        v.items.clear();
        // Pushed once per view, so frustums_[i] belongs to views_[i]. Built from projection *
        // view, it is tested against world space bounds.
        frustums_.emplace_back(v.projection * v.view);
    }
}

// Capture passes false, so a screenshot neither changes a renderer's visible_ flag nor queues
// events.
void RenderSystem::CollectViews(bool trackChanges) {
    PrepareViews();
    visibleRenderers_ = 0;
    // Comes before the loop below, which visits live renderers only and would miss those that have
    // left.
    if (trackChanges) ForgetLeft();
    for (MeshRenderer* r : MeshRenderer::live()) {
        bool seen = false;
        if (r->mesh()) {
            const Bounds box = r->bounds();
            const int layer = r->gameObject()->layer;
            for (std::size_t i = 0; i < viewCount_; ++i) {
                if (!views_[i].camera->SeesLayer(layer) || !frustums_[i].Intersects(box)) continue;
                views_[i].items.push_back({r, nullptr, 0});
                seen = true;
            }
        }
        // Counted once, however many views see it.
        if (seen) ++visibleRenderers_;
        if (trackChanges && seen != r->visible_) {
            // The flag changes now but the handlers run later, in RaiseChanges, once this walk
            // over the live list is over.
            r->visible_ = seen;
            changes_.push_back({r, seen});
        }
    }
    for (StaticMeshGroup* g : StaticMeshGroup::live()) {
        const bool seen = CollectGroup(*g);
        if (trackChanges) g->SetVisible(seen);
    }
}

bool RenderSystem::CollectGroup(const StaticMeshGroup& group) {
    const Bounds combined = group.bounds();
    groupInView_.assign(viewCount_, 0);
    bool any = false;
    // Uses |= rather than a short-circuiting ||, so the flag of every view is filled in for the
    // loop below.
    for (std::size_t i = 0; i < viewCount_; ++i) any |= (groupInView_[i] = frustums_[i].Intersects(combined)) != 0;
    if (!any) return false;
    bool seen = false;
    const auto& pieces = group.pieces();
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const Bounds box = group.PieceBounds(p);
        bool pieceSeen = false;
        for (std::size_t i = 0; i < viewCount_; ++i) {
            if (!groupInView_[i] || !views_[i].camera->SeesLayer(pieces[p].layer) || !frustums_[i].Intersects(box)) continue;
            views_[i].items.push_back({nullptr, &group, static_cast<std::uint32_t>(p)});
            pieceSeen = true;
        }
        // A piece counts as the parts it holds: one with three parts adds 3, matching the figure
        // for separate renderers.
        if (pieceSeen) visibleRenderers_ += static_cast<int>(pieces[p].parts.size());
        seen |= pieceSeen;
    }
    return seen;
}

void RenderSystem::ForgetLeft() {
    // Renderers that stopped being live while seen (disabled, deactivated, merged): seen by no one now.
    std::vector<MeshRenderer*>& left = MeshRenderer::leftWhileSeen();
    for (MeshRenderer* r : left) {
        // Renderers that are live again are left to the main loop, and those in a group to the
        // group. A renderer listed twice is recorded once, because visible_ is false the second
        // time.
        if (r->live_ || !r->visible_ || r->group_) continue;
        r->visible_ = false;
        changes_.push_back({r, false});
    }
    left.clear();
}

void RenderSystem::RaiseChanges() {
    // Handlers may create or destroy objects: the changes were gathered first.
    for (const Change& change : changes_) {
        // An earlier handler in this same pass may have destroyed it.
        if (change.renderer->isDestroyed()) continue;
        const auto& components = change.renderer->gameObject()->components();
        // By index, with the size read anew each time, because a handler may add components and
        // move the vector's storage.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->isDestroyed()) continue;
            if (change.visible) c->OnBecameVisible();
            else c->OnBecameInvisible();
        }
    }
    changes_.clear();
}

// Quads of all sources go into one buffer, and the views get spans of it. The spans last until the
// next call clears the buffer.
void RenderSystem::CollectOverlay() {
    overlay_.clear();
    // A source may leave the list while it collects (the immediate GUI, once idle).
    sources_.assign(OverlaySource::all().begin(), OverlaySource::all().end());
    // Each view's sources first, in view order; then those no drawn camera takes.
    viewOverlayEnds_.clear();
    for (std::size_t i = 0; i < viewCount_; ++i) {
        for (OverlaySource* source : sources_)
            if (!source->overEverything() && source->overlayCamera() == views_[i].camera) source->CollectOverlay(overlay_);
        viewOverlayEnds_.push_back(overlay_.size());
    }
    const std::size_t lastStart = overlay_.size();
    // Takes sources without a camera as well as those whose camera has no view.
    for (OverlaySource* source : sources_)
        if (!source->overEverything() && !DrawnByAView(source->overlayCamera())) source->CollectOverlay(overlay_);
    const std::size_t topStart = overlay_.size();
    for (OverlaySource* source : sources_)
        if (source->overEverything()) source->CollectOverlay(overlay_);
    // Spans only now: collecting may have moved the quads.
    const std::span<const OverlayQuad> all(overlay_);
    // With ends {3, 5}, view 0 gets quads 0..2 and view 1 gets 3..4. The step reads the old view's
    // end before raising i, so the order within it matters.
    for (std::size_t i = 0, start = 0; i < viewCount_; start = viewOverlayEnds_[i], ++i)
        views_[i].overlay = all.subspan(start, viewOverlayEnds_[i] - start);
    lastOverlay_ = all.subspan(lastStart, topStart - lastStart);
    topOverlay_ = all.subspan(topStart);
}

// Returns only the overlay's draw calls; the views' own are counted in BuildBatches.
int RenderSystem::DrawFrame() {
    const std::span<const RenderView> all = views();
    // Made even with no views, because this call clears the screen.
    int overlayCalls = backend_->Draw(all.first(viewsUnderScreenUI_));
    overlayCalls += backend_->DrawOverlay(lastOverlay_);
    // A back end clears the screen when it is given no view: only the first call may be empty.
    if (viewsUnderScreenUI_ < all.size()) overlayCalls += backend_->Draw(all.subspan(viewsUnderScreenUI_));
    if (!topOverlay_.empty()) overlayCalls += backend_->DrawOverlay(topOverlay_);
    return overlayCalls;
}

bool RenderSystem::DrawnByAView(const Camera* camera) const {
    if (!camera) return false;
    for (std::size_t i = 0; i < viewCount_; ++i)
        if (views_[i].camera == camera) return true;
    return false;
}

void RenderSystem::CollectEffects(float deltaTime) {
    // Views are sorted, so this is the first camera drawn.
    if (viewCount_ > 0) LensFlare::UpdateAll(views_[0], deltaTime);
    for (std::size_t i = 0; i < viewCount_; ++i) effects_.Build(views_[i], views_[i].effects);
}

int RenderSystem::BuildBatches() {
    int draws = 0;
    blurPasses_ = 0;
    for (std::size_t i = 0; i < viewCount_; ++i) {
        views_[i].BuildBatches();
        draws += views_[i].drawCalls();
        blurPasses_ += views_[i].blurs ? 1 : 0;
    }
    return draws;
}

// The order matters: particles move before anything is culled, handlers run before the overlay is
// collected so that it shows their changes, and batching comes after them so that Resolve can drop
// objects they destroyed.
void RenderSystem::Render() {
    const float deltaTime = Time::deltaTime();
    ParticleSystem::SimulateAll(deltaTime);
    CollectViews(true);
    CollectEffects(deltaTime);
    RaiseChanges();
    CollectOverlay();
    drawCalls_ = BuildBatches();
    drawCalls_ += DrawFrame();
    backend_->Present();
}

// No particle simulation, a time step of zero, no events and no Present. drawCalls_ keeps the last
// frame's value, while the counts of visible renderers, blur passes and overlay quads are
// refreshed.
Image RenderSystem::Capture() {
    CollectViews(false);
    CollectEffects(0.0f);
    CollectOverlay();
    BuildBatches();
    DrawFrame();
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
