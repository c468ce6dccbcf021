#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/StringHash.h"
#include "engine/tasks/OwnedTaskList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Waits.h"

namespace engine {

// A component with tasks and methods callable by name (Invoke, named tasks).
class Behaviour : public Component {
public:
    ~Behaviour() override;

    TaskHandle StartCoroutine(Task task);
    // Starts a task labelled `name`: StopCoroutine(name) reaches it, a stop by handle too.
    TaskHandle StartCoroutine(std::string_view name, Task task);
    // Starts the member task registered under `name` (RegisterTask).
    TaskHandle StartCoroutine(std::string_view name);
    template <class A> TaskHandle StartCoroutine(std::string_view name, A arg) {
        return StartNamed(name, std::any(std::move(arg)));
    }
    void StopCoroutine(std::string_view name);
    void StopCoroutine(const TaskHandle& handle);
    void StopAllCoroutines();

    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    // Calls a method registered with RegisterMethod; false when there is none.
    bool CallMethod(std::string_view method);
    // Whether RegisterMethod gave it `method` (data that names a method checks it at load).
    bool HasMethod(std::string_view method) const { return methods_.find(method) != methods_.end(); }

protected:
    void RegisterMethod(std::string name, std::function<void()> fn);
    void RegisterTask(std::string name, std::function<Task()> factory);
    template <class A> void RegisterTask(std::string name, std::function<Task(A)> factory) {
        taskFactories_[std::move(name)] = [f = std::move(factory)](const std::any& a) {
            return f(std::any_cast<A>(a));
        };
    }

private:
    friend class TaskScheduler;
    TaskHandle StartNamed(std::string_view name, std::any arg);
    void OnDeactivated() override;

    // The running tasks this behaviour owns, so stopping them never scans every task.
    OwnedTaskList ownedTasks_;

    std::unordered_map<std::string, std::function<void()>, StringHash, std::equal_to<>> methods_;
    std::unordered_map<std::string, std::function<Task(const std::any&)>, StringHash, std::equal_to<>> taskFactories_;
};

}  // namespace engine
