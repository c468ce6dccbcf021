/*
 * Shows a native dialog and passes its answer to OnComplete through a callback that shares
 * ownership of the Dialog, so the caller may drop its own pointer.
 */
#include "game/core/services/Dialog.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/services/ServicesPlugin.h"

namespace Orvane {

std::shared_ptr<Dialog> Dialog::Create(const std::string& title, const std::string& message, const std::string& yes,
                                       const std::string& no) {
    auto dialog = std::make_shared<Dialog>();
    engine::ServicesPlugin* plugin = engine::ServicesPlugin::Current();
    if (!plugin) {
        engine::Log::Debug("Orvane::Dialog '{}': no services plug-in, the dialog ends as closed", title);
        // Posted, not called here: a direct call would run before the caller could set OnComplete
        // and reach only the empty default handler.
        engine::MainThreadQueue::Main().Post([dialog] { dialog->OnDialogComplete(false); });
        return dialog;
    }
    plugin->device().ShowDialog(title, message, yes, no, [dialog](engine::DialogAnswer answer) {
        dialog->OnDialogComplete(answer == engine::DialogAnswer::Yes);
    });
    return dialog;
}

void Dialog::OnDialogComplete(bool yesPressed) { OnComplete(yesPressed); }

}  // namespace Orvane
