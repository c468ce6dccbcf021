#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GUIHook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

World::World(WorldOptions options) : options_(options) {
    current_ = this;
    Time::Reset();
    Random::InitState(options_.seed);
    tasks_ = std::make_unique<TaskScheduler>();
    scenes_ = std::make_unique<SceneManager>();
}

World::~World() {
    scenes_->DestroyAll();
    scenes_.reset();
    subsystems_.clear();
    tasks_.reset();
    if (current_ == this) current_ = nullptr;
}

Subsystem* World::AddSubsystem(std::unique_ptr<Subsystem> s) {
    subsystems_.push_back(std::move(s));
    return subsystems_.back().get();
}

void World::Register(Component* c) {
    c->sequence_ = ++nextSequence_;
    if (dynamic_cast<Transform*>(c)) return;  // transforms have no frame hooks
    c->registered_ = true;
    ++componentCount_;
    if (batchDepth_ > 0) batch_.push_back(c);
}

void World::Unregister(Component* c) {
    // Called from ~Component, where the dynamic type is no longer known.
    if (!c->registered_) return;
    c->registered_ = false;
    --componentCount_;
    LinkHooks(c, false);
    if (c->startQueued_) std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
    if (batchDepth_ > 0) std::replace(batch_.begin(), batch_.end(), c, static_cast<Component*>(nullptr));
}

void World::SyncHooks(Component* c) { LinkHooks(c, c->started_ && c->enableNotified_ && !c->destroyed_); }

void World::LinkHooks(Component* c, bool link) {
    if (c->linked_ == link) return;
    c->linked_ = link;
    const std::pair<HookList*, FrameHook> lists[] = {
        {&fixedUpdates_, kFixedUpdateHook}, {&updates_, kUpdateHook}, {&lateUpdates_, kLateUpdateHook}};
    for (auto [list, hook] : lists) {
        if (!(c->hooks_ & hook)) continue;
        if (link) list->Insert(c->sequence_, c);
        else list->Remove(c->sequence_);
    }
}

void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    // Weak: an Awake may destroy a later member of the batch at once.
    std::vector<Handle<Component>> created(batch_.begin(), batch_.end());
    batch_.clear();
    for (const Handle<Component>& c : created)
        if (c) c->RefreshLifecycle();
}

void World::QueueStart(Component* c) {
    if (c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void World::RunStarts() {
    // A Start may enable more components; they start in this same stage.
    // The two queues trade places and are cleared, not dropped, so both keep their capacity and a
    // steady frame's starts allocate nothing.
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        std::stable_sort(startBatch_.begin(), startBatch_.end(), [](Component* a, Component* b) {
            return (a ? a->sequence_ : 0) < (b ? b->sequence_ : 0);
        });
        for (Component* c : startBatch_) {
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            SyncHooks(c);  // before Start, which may disable or destroy it
            c->Start();
        }
        startBatch_.clear();
    }
}

void World::RunFixedSteps(double delta) {
    accumulator_ += delta;
    while (accumulator_ >= Time::kFixedStep - Time::kEpsilon) {
        accumulator_ -= Time::kFixedStep;
        Time::inFixedStep_ = true;
        Time::fixedTime_ += Time::kFixedStep;
        fixedUpdates_.ForEach([](Component* c) { c->FixedUpdate(); });
        for (auto& s : subsystems_) s->FixedStep(Time::kFixedStep);
        tasks_->ResumeFixedUpdate();
        Time::inFixedStep_ = false;
    }
}

double World::MeasureDelta() {
    const auto now = std::chrono::steady_clock::now();
    double d = haveLastFrame_ ? std::chrono::duration<double>(now - lastFrame_).count() : options_.frameDelta;
    lastFrame_ = now;
    haveLastFrame_ = true;
    return std::min(d, 1.0 / 3.0);  // a stall must not run hundreds of fixed steps
}

void World::SetPaused(bool paused) {
    paused_ = paused;
    haveLastFrame_ = false;  // the time spent paused is not a frame's delta
}

void World::AdvanceTime(double delta) {
    ++Time::frameCount_;
    Time::delta_ = delta;
    Time::smoothDelta_ = Time::frameCount_ == 1 ? delta : Time::smoothDelta_ * 0.8 + delta * 0.2;
    Time::time_ += delta;
}

void World::Frame(double delta) {
    current_ = this;
    if (paused_) {
        // Only the platform's events, so the resume can arrive; game time stands still.
        stage_ = "events";
        for (auto& s : subsystems_) s->BeginFrame();
        stage_ = "";
        return;
    }
    if (delta < 0.0) delta = options_.fixedFrameDelta ? options_.frameDelta : MeasureDelta();
    inFrame_ = true;
    AdvanceTime(delta);

    stage_ = "events";
    for (auto& s : subsystems_) s->BeginFrame();
    stage_ = "main-thread queue";
    MainThreadQueue::Main().Drain();  // what other threads posted runs here, never on their side
    stage_ = "Start";
    RunStarts();  // a component's first frame already has its fixed steps
    stage_ = "FixedUpdate";
    RunFixedSteps(delta);
    stage_ = "Start";
    RunStarts();  // those activated during the fixed steps
    stage_ = "Update";
    updates_.ForEach([](Component* c) { c->Update(); });
    stage_ = "tasks";
    tasks_->ResumeFrame();
    stage_ = "LateUpdate";
    lateUpdates_.ForEach([](Component* c) { c->LateUpdate(); });
    stage_ = "OnGUI";
    GUIHook::RunAll();
    stage_ = "render";
    for (auto& s : subsystems_) s->Render();
    stage_ = "end of frame";
    tasks_->ResumeEndOfFrame();
    ProcessDestroyQueue();
    for (auto& s : subsystems_) s->EndFrame();
    inFrame_ = false;
    stage_ = "scene load";
    scenes_->Tick();
    stage_ = "";
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

void World::StepSeconds(double seconds) {
    const double end = Time::time_ + seconds - Time::kEpsilon;
    while (!paused_ && Time::time_ < end) Frame();  // paused, game time would never get there
}

void World::QueueDestroy(Object* obj, float delay) {
    if (!obj || obj->isDestroyed()) return;
    destroyQueue_.push_back({Handle<Object>(obj), Time::time_ + std::max(0.0f, delay)});
    if (delay <= 0.0f) obj->markedForDestroy_ = true;
}

void World::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    bool destroyedAny = false;
    // Destroying may queue more (OnDestroy handlers): loop until only future entries remain.
    for (bool any = true; any;) {
        any = false;
        std::vector<PendingDestroy> due;
        auto split = std::stable_partition(destroyQueue_.begin(), destroyQueue_.end(),
                                           [](const PendingDestroy& p) { return p.due > Time::time_ + Time::kEpsilon; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(destroyQueue_.end()));
        destroyQueue_.erase(split, destroyQueue_.end());
        for (auto& p : due)
            if (Object* o = p.object.get()) { DestroyImmediate(o); any = destroyedAny = true; }
    }
    if (destroyedAny)
        for (Scene* s : scenes_->loadedScenes()) s->RemoveDestroyed();
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || obj->isDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyGameObject(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponent(c);
}

void World::DestroyGameObject(GameObject* go) {
    std::vector<GameObject*> tree;
    go->ForEachInTree([&](GameObject* o) { tree.push_back(o); });
    for (GameObject* o : tree) o->destroyed_ = true;
    for (GameObject* o : tree)
        for (auto& c : o->components_)
            if (c->enableNotified_) { c->SetEnableNotified(false); c->OnDisable(); }
    for (GameObject* o : tree)
        for (auto& c : o->components_) {
            c->OnDeactivated();
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            c->life()->object = nullptr;
        }
    for (GameObject* o : tree) o->life()->object = nullptr;
    go->transform()->DetachFromParent();
    // Memory goes when the owning scene drops destroyed objects (end of frame or unload).
}

void World::DestroyComponent(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Warn("Destroy: a Transform cannot be destroyed on its own ('{}')", c->gameObject()->name);
        return;
    }
    if (c->enableNotified_) { c->SetEnableNotified(false); c->OnDisable(); }
    c->OnDeactivated();
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    c->life()->object = nullptr;
    c->gameObject()->RemoveComponent(c);
}


}  // namespace engine
