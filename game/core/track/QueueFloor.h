#pragma once

#include <vector>

namespace engine {
class GameObject;
}
class Building;
class Floor;
class FloorItemSlot;
class Item;

// One pooled floor of the road with its slot records and what is placed on it.
struct QueueFloor {
    Floor* floorClass = nullptr;
    FloorItemSlot* floorItemSlotClass = nullptr;
    engine::GameObject* floorObj = nullptr;
    std::vector<Building*> getBuilding;
    std::vector<Item*> getItem;
};
