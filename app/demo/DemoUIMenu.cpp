/*
 * Answers calls made by name: the constructor registers the handlers, and each logs first and then
 * acts on whichever objects are set. Awake loads the terms and fills the language label, Update
 * drains the clock and OnGUI draws the frame rate. The dialog and the blur are switched together,
 * in OpenDialog and CloseDialog.
 */
#include "app/demo/DemoUIMenu.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/platform/Application.h"
#include "engine/render/BlurEffect.h"
#include "game/core/services/TranslationsManager.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImmediate.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace app {

BV_REFLECT(DemoUIMenu, engine::Behaviour, BV_FIELD(DemoUIMenu, dialog), BV_FIELD(DemoUIMenu, blur), BV_FIELD(DemoUIMenu, newsTween),
           BV_FIELD(DemoUIMenu, languageLabel), BV_FIELD(DemoUIMenu, clock),
           BV_FIELD(DemoUIMenu, clockSeconds))

DemoUIMenu::DemoUIMenu() {
    // These strings are the link to the data, so renaming one here breaks the bindings that use
    // it.
    RegisterMethod("OnClick", [this] { LogClick(); });
    RegisterMethod("OnOpenDialog", [this] { OpenDialog(); });
    RegisterMethod("OnCloseDialog", [this] {
        LogClick();
        CloseDialog();
    });
    // Logs a line of its own, as LogClick would name the current button.
    RegisterMethod("OnBack", [this] {
        engine::Log::Info("UIDemo: back");
        CloseDialog();
    });
    RegisterMethod("OnToggleNews", [this] { ToggleNews(); });
    RegisterMethod("OnListDragged", [] { engine::Log::Info("UIDemo: list dragged"); });
    RegisterMethod("OnCentered", [] { engine::Log::Info("UIDemo: list centred"); });
    RegisterMethod("OnToggleLanguage", [this] { ToggleLanguage(); });
}

void DemoUIMenu::LogClick() const {
    const engine::UIButton* button = engine::UIButton::current();
    // With no current button the line is still logged, with an empty name.
    engine::Log::Info("UIDemo: click '{}'", button ? button->gameObject()->name : "");
}

void DemoUIMenu::OpenDialog() {
    LogClick();
    if (dialog) dialog->SetActive(true);
    if (blur) blur->SetEnabled(true);
}

void DemoUIMenu::CloseDialog() {
    if (dialog) dialog->SetActive(false);
    if (blur) blur->SetEnabled(false);
}

void DemoUIMenu::ToggleNews() {
    LogClick();
    if (newsTween) newsTween->Toggle();
}

void DemoUIMenu::Awake() {
    // The game's terms: the demo's term-bound labels read them.
    TranslationsManager::Instance();
    ShowLanguage();
}

void DemoUIMenu::ShowLanguage() {
    if (languageLabel) languageLabel->SetText("Language: " + engine::LocalizationManager::CurrentLanguage());
}

void DemoUIMenu::ToggleLanguage() {
    LogClick();
    engine::LocalizationManager::ChangeToNextLanguage();
    // The label's text is a copy made from the language name, so it has to be written again after
    // the switch.
    ShowLanguage();
}

void DemoUIMenu::Update() {
    if (clock) {
        const float t = engine::Time::time();
        // The fill runs from full to empty and starts over: with clockSeconds at 10, a time of
        // 12.5 gives 1 - 2.5 / 10 = 0.75.
        clock->SetFillAmount(1.0f - std::fmod(t, clockSeconds) / clockSeconds);
    }
}

void DemoUIMenu::OnGUI() {
    // Without a positive smoothed frame time there is no rate to divide out, so nothing is drawn.
    if (engine::Time::smoothDeltaTime() <= 0.0f) return;
    char text[16];
    const auto written = fmt::format_to_n(text, sizeof text, "{:.0f} FPS", 1.0f / engine::Time::smoothDeltaTime());
    const float height = static_cast<float>(engine::Application::screenHeight());
    // The label starts 38 above the bottom edge and is 30 tall, which leaves a margin of 8.
    engine::UIImmediate::Label({12.0f, height - 38.0f, 160.0f, 30.0f}, std::string_view(text, written.size),
                               20, {0.6f, 1.0f, 0.6f, 1.0f});
}

}  // namespace app
