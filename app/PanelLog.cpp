#include "app/PanelLog.h"

#include "engine/core/Log.h"
#include "game/ui/GUIController.h"

namespace app {

void PanelLog::AfterFrame() {
    const GUIController* gui = GUIController::Instance();
    // Between scenes there is no interface; the next one's first panel is logged as it comes.
    std::string name = gui ? gui->GetActivePanelName() : std::string();
    if (name == shown_) return;
    shown_ = std::move(name);
    if (!shown_.empty()) engine::Log::Debug("panel '{}'", shown_);
}

}  // namespace app
