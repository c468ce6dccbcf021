#pragma once

#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "game/track_contents/ObstacleType.h"

// A bag of coins that drops from the sky onto its lane ahead of the player. Shown at most once
// per minimum time after an initial race time, it waits 50 high until the player comes within
// 50, falls with dust and a falling sound, slows and crashes on landing, and credits many
// coins to the player's car that drives through it. Its contact never harms a car.
class VerticalCoins : public ObstacleType {
    BV_COMPONENT(VerticalCoins)
public:
    int itemValue = 0;
    int minimumDistanceFromPlayer = 50;  // not read: the fall distance is fixed
    bool verticalMovingItem = false;
    bool verticalCrashSound = false;

    void SetValue(int value) { itemValue = value; }

    void SetItemType() override;
    // Replaces the obstacle contact with a coin credit.
    void ItemGet(Controller* controller) override;
    void Enable() override;
    void Disable() override;

    engine::Task UseVerticalMovingItem();
    void VerticalMovingItem();
    void ResetVerticalMovingItem() { verticalMovingItem = false; }

    void Start() override;
    void Update() override;
};
