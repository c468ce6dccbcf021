#pragma once

#include <string>

namespace app {

// With `--verbose`: one debug line each time the panel GUIController::GetActivePanelName reports
// changes ("panel 'Score'"), so a scripted run's log shows every screen it went through, also those
// that send no analytics screen of their own (the new-record, reward and score panels).
class PanelLog {
public:
    // Called after every frame.
    void AfterFrame();

private:
    std::string shown_;
};

}  // namespace app
