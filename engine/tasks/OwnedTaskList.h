#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

struct TaskState;

// The running tasks of one behaviour. Most behaviours run a few tasks at a time, so the first
// few live inside the behaviour: a pooled object's first task, and every later start and end
// of a task, take nothing from the heap. More than that many spill to a vector, whose room is
// kept once it has grown.
class OwnedTaskList {
public:
    static constexpr std::size_t kInline = 4;

    void push_back(TaskState* state);
    // Takes out the first entry equal to `state`; nothing when there is none.
    void erase(TaskState* state);

    TaskState* back() const { return data()[size_ - 1]; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    TaskState* const* begin() const { return data(); }
    TaskState* const* end() const { return data() + size_; }

private:
    TaskState* const* data() const { return spilled_ ? spill_.data() : inline_.data(); }

    std::array<TaskState*, kInline> inline_{};
    std::vector<TaskState*> spill_;
    std::size_t size_ = 0;
    bool spilled_ = false;
};

}  // namespace engine
