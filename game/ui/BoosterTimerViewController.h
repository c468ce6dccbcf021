#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/core/Item.h"

// The HUD's two timer bars, one for the nitro sprint and one for the timed power-up of
// the last pickup. Each empties as its time runs out: its value is the time left over
// the largest time left seen since the bar appeared. The bar slots, icons and sparks
// come with the widget toolkit; the value is kept here for the slider to show. The bars
// share the display controller's two timer slots.
class BoosterTimerViewController : public engine::Behaviour {
    BV_COMPONENT(BoosterTimerViewController)
public:
    struct BoosterTimerElements {
        BV_STRUCT(BoosterTimerElements)
        Item::TypeItem typeItem = Item::TypeItem::Null;
        std::string iconName;
        std::string multiplierIconName;
    };

    static BoosterTimerViewController* instance;
    static BoosterTimerViewController* Instance() { return instance; }

    std::vector<BoosterTimerElements> boosterTimerElements;
    std::map<Item::TypeItem, BoosterTimerElements> boosterTimerElementsDictionary;
    // The elements of the last picked power-up, or none.
    const BoosterTimerElements* currentBooster = nullptr;
    engine::GameObject* sprintBar = nullptr;
    engine::GameObject* boosterBar = nullptr;
    bool nitroEnable = false;
    bool boosterEnabled = false;
    float nitroTime = 0.0f;
    float boosterTime = 0.0f;
    float sprintBarValue = 0.0f;
    float boosterBarValue = 0.0f;

    void ChangeIcon(Item::TypeItem typeItem);
    // Both bars hidden for a new race.
    void StartPlaying();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The nitro bar needs the sprint's row, and a kind with two rows would leave one unread.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    struct Bar {
        engine::GameObject* object;
        bool& showing;
        float& fullLength;
        float& value;
    };
    enum class BarChange { None, Started, Ended };
    static BarChange RunBar(Bar bar, bool running, float timeLeft);
    static void HideBar(Bar bar);
    Bar NitroBar() { return {sprintBar, nitroEnable, nitroTime, sprintBarValue}; }
    Bar PowerUpBar() { return {boosterBar, boosterEnabled, boosterTime, boosterBarValue}; }
};
