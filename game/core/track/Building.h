#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/core/GameController.h"

class Item;

// A pooled roadside block that the generator places in the building slots of a floor.
// A crossing block (Cross) spans a side street and carries crossing cars, which are
// track items, and the crossing stop where its cars halt.
//
// Grown so far: what the generator and the crossing stop need. The props, lights, pause
// handling and the crossing cars' queries are built on this class.
class Building : public engine::Behaviour {
    BV_COMPONENT(Building)
public:
    enum class TypeBuilding { Standard = 0, Cross = 1 };

    TypeBuilding typeBuilding = TypeBuilding::Standard;
    std::vector<Item*> items;  // the track items among the active descendants at creation
    std::vector<glm::vec3> itemsStartPos;
    std::vector<glm::quat> itemsStartRot;
    bool buildingActive = false;
    int buildIndex = 0;  // template index, set and compared by the generator
    GameController::CrossStop stop;
    bool stopRightDone = false;
    bool stopLeftDone = false;
    bool crashed = false;
    Item* rightItemToStop = nullptr;
    Item* leftItemToStop = nullptr;

    void Enable();
    void Disable();
    // A new stop, different from the previous one whenever there is another to take.
    void ChooseStop();
    const GameController::CrossStop& GetStop() const { return stop; }
    const std::vector<Item*>& GetItems() const { return items; }

    void Awake() override;

private:
    bool IsCross() const { return typeBuilding == TypeBuilding::Cross; }
    int stopIndex_ = -1;  // entry of the run controller's crossStops in use; -1 before the first
};
