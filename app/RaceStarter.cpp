#include "app/RaceStarter.h"

#include "engine/core/Log.h"
#include "game/core/services/GameData.h"
#include "game/ui/GUIController.h"

namespace app {

void RaceStarter::AfterFrame() {
    if (done_) return;
    GUIController* gui = GUIController::Instance();
    if (!gui) return;
    if (GameData::LoadTutorial()) {
        engine::Log::Info("--race: the tutorial is pending, so its race starts by itself");
        done_ = true;
    } else if (gui->IsPanelIni()) {
        engine::Log::Debug("--race: starting a race");
        gui->Play();
        done_ = true;
    }
}

}  // namespace app
