#include "game/core/track/Building.h"

#include "engine/core/Random.h"
#include "game/core/Item.h"

void Building::Awake() {
    items = gameObject()->GetComponentsInChildren<Item>();
    itemsStartPos.clear();
    itemsStartRot.clear();
    for (const Item* item : items) {
        itemsStartPos.push_back(item->transform()->localPosition());
        itemsStartRot.push_back(item->transform()->localRotation());
    }
}

void Building::Enable() {
    gameObject()->SetActive(true);
    buildingActive = true;
    if (!IsCross()) return;
    ChooseStop();
    for (Item* item : items) item->Enable();
    crashed = false;
}

void Building::Disable() {
    gameObject()->SetActive(false);
    buildingActive = false;
    if (!IsCross()) return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->Disable();
        items[i]->transform()->SetLocalPosition(itemsStartPos[i]);
        items[i]->transform()->SetLocalRotation(itemsStartRot[i]);
    }
}

void Building::ChooseStop() {
    const GameController* run = GameController::Instance();
    const int count = run ? static_cast<int>(run->crossStops.size()) : 0;
    if (count > 0) {
        // Drawn among the entries other than the previous one, so the draw always ends.
        if (count > 1 && stopIndex_ >= 0) {
            const int other = engine::Random::Range(0, count - 1);
            stopIndex_ = other >= stopIndex_ ? other + 1 : other;
        } else {
            stopIndex_ = engine::Random::Range(0, count);
        }
        stop = run->crossStops[static_cast<std::size_t>(stopIndex_)];
    }
    stopRightDone = stopLeftDone = false;
    rightItemToStop = leftItemToStop = nullptr;
}

BV_REFLECT(Building, engine::Behaviour, BV_FIELD(Building, typeBuilding))
