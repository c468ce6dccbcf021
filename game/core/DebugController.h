#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

namespace engine {
class UILabel;
}

// The debug panel's handlers. The panel carries HideOnProductionBuild, so outside the debug
// preset's build none of them can be reached from the game.
class DebugController : public engine::Behaviour {
    BV_COMPONENT(DebugController)
public:
    // The build's first scene, which Reload starts over from.
    static constexpr const char* kFirstScene = "Loading";

    engine::Handle<engine::UILabel> currentLanguageLabel;

    // Shows the current language now and after every change of it.
    void Start() override;
    void OnDestroy() override;

    // The mediation plug-in's test screen, for the game's mediation application id.
    void OpenAdTest();
    // The next language of the list (the first after the last) becomes current.
    void ChangeLanguage();
    // Every key of the preferences store: all saved progress.
    void ResetData();
    // The first scene again, as at launch: what is kept across loads goes too, so the
    // loading scene does not add a second track generator beside the kept one.
    void Reload();
    void ShowHideBanner();

private:
    void ShowCurrentLanguage();

    engine::EventToken languageChanged_ = 0;
};
