#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class GameObject;
}

// The obstacles enabled on the road, in the order they were enabled. The cars look
// ahead through it every frame, and what they do while reading may disable an obstacle,
// which removes it: ForEach keeps its place across such removals, so no entry is
// skipped or visited twice.
class ActiveObstacleList {
public:
    void Add(engine::GameObject* obstacle);
    // Removes the first occurrence; nothing when absent.
    void Remove(engine::GameObject* obstacle);

    // Calls `visit(obstacle)` for every entry, including those added meanwhile.
    template <class F> void ForEach(F&& visit) {
        Cursor cursor{0, readers_};
        readers_ = &cursor;
        struct Restore {
            ActiveObstacleList& list;
            Cursor& cursor;
            ~Restore() { list.readers_ = cursor.outer; }
        } restore{*this, cursor};
        while (cursor.next < items_.size()) visit(items_[cursor.next++]);
    }

    const std::vector<engine::GameObject*>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }

private:
    // The read positions of the ForEach calls in progress, innermost first.
    struct Cursor {
        std::size_t next;
        Cursor* outer;
    };

    std::vector<engine::GameObject*> items_;
    Cursor* readers_ = nullptr;
};
