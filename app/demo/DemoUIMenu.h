#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GUIHook.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

namespace engine {
class BlurEffect;
class TweenPosition;
class UILabel;
class UISprite;
}  // namespace engine

namespace app {

// The UI demo's menu: its buttons and back handler are bound to these methods in data,
// and each logs what it heard ("UIDemo: click 'Play'"), so a scripted run shows the
// routing in order. Each frame it turns the radial clock and shows the frame rate. It
// loads the game's terms, and its language button switches the current language.
class DemoUIMenu final : public engine::Behaviour, public engine::GUIHook {
    BV_COMPONENT(DemoUIMenu)
public:
    engine::GameObject* dialog = nullptr;
    // Softens the world behind the dialog while it is open.
    engine::BlurEffect* blur = nullptr;
    engine::TweenPosition* newsTween = nullptr;
    engine::UILabel* languageLabel = nullptr;
    engine::UISprite* clock = nullptr;
    float clockSeconds = 10.0f;

    DemoUIMenu();

    void Awake() override;
    void Update() override;
    // The frame rate at the bottom-left corner, drawn immediately.
    void OnGUI() override;

private:
    void LogClick() const;
    void OpenDialog();
    void CloseDialog();
    void ToggleNews();
    void ToggleLanguage();
    void ShowLanguage();
};

}  // namespace app
