#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderFieldCodecs.h"
#include "game/core/Item.h"

namespace engine {
class UIProgressBar;
class UISprite;
}

// The HUD's two timer bars, one for the nitro sprint and one for the timed power-up of
// the last pickup. Each empties as its time runs out: its value is the time left over
// the largest time left seen since the bar appeared, so a power-up extended past its full
// length shows full again. A bar shows its row's icons and, when the row has a spark
// texture, a spark crossing the bar under a sprite mask of that texture. The bars share the
// display controller's two timer slots. The bars are progress bars, not sliders: a HUD bar
// the player could drag would swallow the swipes that steer the car.
class BoosterTimerViewController : public engine::Behaviour {
    BV_COMPONENT(BoosterTimerViewController)
public:
    struct BoosterTimerElements {
        BV_STRUCT(BoosterTimerElements)
        Item::TypeItem typeItem = Item::TypeItem::Null;
        std::string iconName;
        std::string multiplierIconName;
        std::shared_ptr<engine::Texture> spark;  // may be absent: no spark
    };

    static BoosterTimerViewController* instance;
    static BoosterTimerViewController* Instance() { return instance; }

    std::vector<BoosterTimerElements> boosterTimerElements;
    std::map<Item::TypeItem, BoosterTimerElements> boosterTimerElementsDictionary;
    // The elements of the last picked power-up, or none.
    const BoosterTimerElements* currentBooster = nullptr;
    engine::UIProgressBar* sprintBar = nullptr;
    engine::UIProgressBar* boosterBar = nullptr;
    engine::UISprite* sprintIcon = nullptr;
    engine::UISprite* sprintIconMultiplier = nullptr;
    engine::UISprite* boosterIcon = nullptr;
    engine::UISprite* boosterIconMultiplier = nullptr;
    engine::GameObject* sprintSpark = nullptr;
    engine::GameObject* boosterSpark = nullptr;
    bool nitroEnable = false;
    bool boosterEnabled = false;
    float nitroTime = 0.0f;
    float boosterTime = 0.0f;

    void ChangeIcon(Item::TypeItem typeItem);
    // The sparks masked off, rewound and hidden for the race screen.
    void OpenPanelPlay();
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
        engine::UIProgressBar* slider;
        engine::UISprite* icon;
        engine::UISprite* iconMultiplier;
        engine::GameObject* spark;
        bool& showing;
        float& fullLength;
    };
    enum class BarChange { None, Started, Ended };
    // The bar's frame; on its first frame it takes the row's look (none: as it was).
    static BarChange RunBar(const Bar& bar, bool running, float timeLeft, const BoosterTimerElements* row);
    static void EndBar(const Bar& bar);
    static void ShowBar(const Bar& bar);
    static void HideBar(const Bar& bar);
    static void SetSpark(const BoosterTimerElements& row, engine::GameObject* spark);
    static void SwitchOffSpark(engine::GameObject* spark);
    Bar NitroBar() { return {sprintBar, sprintIcon, sprintIconMultiplier, sprintSpark, nitroEnable, nitroTime}; }
    Bar PowerUpBar() {
        return {boosterBar, boosterIcon, boosterIconMultiplier, boosterSpark, boosterEnabled, boosterTime};
    }
};
