#include "game/core/track/ActiveObstacleList.h"

#include <algorithm>

void ActiveObstacleList::Add(engine::GameObject* obstacle) { items_.push_back(obstacle); }

void ActiveObstacleList::Remove(engine::GameObject* obstacle) {
    const auto it = std::find(items_.begin(), items_.end(), obstacle);
    if (it == items_.end()) return;
    const auto index = static_cast<std::size_t>(it - items_.begin());
    items_.erase(it);
    // An entry before a reader's position moves the unread ones down by one.
    for (Cursor* c = readers_; c; c = c->outer)
        if (index < c->next) --c->next;
}
