#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Orvane {

// A native yes/no dialog of the services plug-in (not the game's own dialog panel). The
// object lives until the dialog is answered; set OnComplete right after Create.
class Dialog {
public:
    using CompletionHandler = std::function<void(bool)>;

    // Heard with true for the yes button, false for any other ending.
    CompletionHandler OnComplete = [](bool) {};

    // Without a services plug-in no dialog can show: it ends as closed, on the next frame.
    static std::shared_ptr<Dialog> Create(const std::string& title, const std::string& message,
                                          const std::string& yes, const std::string& no);
    void OnDialogComplete(bool yesPressed);
};

}  // namespace Orvane
