#include "app/RaceStarter.h"

#include "engine/core/Log.h"
#include "game/core/services/GameData.h"
#include "game/ui/GUICallbacks.h"
#include "game/ui/GUIController.h"

namespace app {

void RaceStarter::AfterFrame() {
    if (done_) return;
    GUIController* gui = GUIController::Instance();
    if (!gui) return;
    if (GameData::LoadTutorial()) {
        engine::Log::Info("--race: the tutorial is pending, so its race starts by itself");
        done_ = true;
    } else if (GUICallbacks* callbacks = GUICallbacks::Instance(); callbacks && gui->IsPanelIni()) {
        // As the play button: it waits for the road to be loaded, so the click is repeated until it took.
        callbacks->OnClickPlay();
        done_ = !gui->IsPanelIni();
        if (done_) engine::Log::Debug("--race: starting a race");
    }
}

}  // namespace app
