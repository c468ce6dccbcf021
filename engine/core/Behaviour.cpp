/*
 * Gives a behaviour coroutines and delayed calls by forwarding to the current world's task
 * scheduler, with the behaviour itself as the owner. Named tasks and methods are looked up in two
 * maps filled by RegisterTask and RegisterMethod. Without a current world there is no scheduler:
 * starts return an empty handle and the other scheduling calls do nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
TaskScheduler* Scheduler() {
    World* w = World::Current();
    return w ? &w->tasks() : nullptr;
}
}  // namespace

Behaviour::~Behaviour() {
    // The scheduler is handed this as a raw pointer, so its tasks and pending calls are dropped
    // before the object is gone. The check covers a behaviour destroyed when no world is current.
    if (TaskScheduler* s = Scheduler()) {
        s->StopAll(this);
        s->CancelInvoke(this);
    }
}

TaskHandle Behaviour::StartCoroutine(Task task) {
    TaskScheduler* s = Scheduler();
    if (!s) return {};
    // An inactive or unattached behaviour starts nothing; the task passed in is destroyed on
    // return without being handed over.
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warn("StartCoroutine: '{}' is inactive; the task does not start", gameObject() ? gameObject()->name : "?");
        return {};
    }
    return s->Start(this, std::move(task));
}

TaskHandle Behaviour::StartCoroutine(std::string_view name, Task task) {
    TaskScheduler* s = Scheduler();
    if (!s) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warn("StartCoroutine: '{}' is inactive; '{}' does not start", gameObject() ? gameObject()->name : "?", name);
        return {};
    }
    // Passing the name along is what lets StopCoroutine(name) find the task later.
    return s->Start(this, std::move(task), name, true);
}

TaskHandle Behaviour::StartCoroutine(std::string_view name) { return StartNamed(name, std::any()); }

TaskHandle Behaviour::StartNamed(std::string_view name, std::any arg) {
    auto it = taskFactories_.find(name);
    if (it == taskFactories_.end()) {
        Log::Warn("StartCoroutine: '{}' has no task '{}'", gameObject()->name, name);
        return {};
    }
    // The factory makes a fresh task on each call, so one name can be started repeatedly. It runs
    // before the activity check, which happens in the overload called here.
    return StartCoroutine(name, it->second(arg));
}

void Behaviour::StopCoroutine(std::string_view name) {
    if (TaskScheduler* s = Scheduler()) s->StopByName(this, name);
}

void Behaviour::StopCoroutine(const TaskHandle& handle) {
    if (TaskScheduler* s = Scheduler()) s->Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (TaskScheduler* s = Scheduler()) s->StopAll(this);
}

// Only coroutines end here. Calls set up through Invoke or InvokeRepeating are not cancelled by
// this and need CancelInvoke.
void Behaviour::OnDeactivated() { StopAllCoroutines(); }

void Behaviour::Invoke(std::string_view method, float delay) {
    if (TaskScheduler* s = Scheduler()) s->Invoke(this, method, delay);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    if (TaskScheduler* s = Scheduler()) s->Invoke(this, method, delay, repeatRate);
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (TaskScheduler* s = Scheduler()) s->CancelInvoke(this, method);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    TaskScheduler* s = Scheduler();
    return s && s->IsInvoking(this, method);
}

// Runs a registered method by name; false tells the caller that the name is unknown.
bool Behaviour::CallMethod(std::string_view method) {
    auto it = methods_.find(method);
    if (it == methods_.end()) return false;
    it->second();
    return true;
}

// Registering a name again replaces the earlier function.
void Behaviour::RegisterMethod(std::string name, std::function<void()> fn) { methods_[std::move(name)] = std::move(fn); }

void Behaviour::RegisterTask(std::string name, std::function<Task()> factory) {
    // The wrapper ignores its argument, so factories without parameters fit the same map that
    // StartNamed calls with a std::any.
    taskFactories_[std::move(name)] = [f = std::move(factory)](const std::any&) { return f(); };
}

}  // namespace engine
