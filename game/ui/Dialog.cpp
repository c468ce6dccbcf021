/*
 * Runs one shared dialog object over the GUI's dialog panel. Create opens the panel and returns
 * the object with no handlers, so a caller must subscribe after Create, not before.
 */
#include "game/ui/Dialog.h"

#include "engine/core/Log.h"
#include "game/ui/GUIController.h"

Dialog* Dialog::instance = nullptr;

Dialog* Dialog::GetInstance() {
    static Dialog dialog;
    instance = &dialog;
    return instance;
}

bool Dialog::IsOpen() {
    const GUIController* gui = GUIController::Instance();
    return gui && gui->IsPanelDialog();
}

Dialog* Dialog::Create(const std::string& title, const std::string& message, const std::string& yes,
                       const std::string& no) {
    Dialog* dialog = GetInstance();
    // Done before the new panel opens, because Answer closes whichever dialog is open.
    if (IsOpen()) Answer(false);
    GUIController* gui = GUIController::Instance();
    if (!gui) {
        engine::Log::Error("Dialog '{}': no GUI in the scene to show it", title);
        dialog->OnComplete.Clear();
        return dialog;
    }
    gui->OpenPanelDialog(title, message, yes, no);
    dialog->OnComplete.Clear();
    return dialog;
}

Dialog* Dialog::Create(const std::string& title, const std::string& message) { return Create(title, message, "OK", ""); }

void Dialog::Answer(bool yes) {
    if (!IsOpen()) return;
    // The copy keeps the handlers callable after the shared event is emptied, and protects the
    // ones a handler adds for a following dialog.
    const CompletionHandler handlers = GetInstance()->OnComplete;
    GetInstance()->OnComplete.Clear();
    GUIController::Instance()->ClosePanelDialog();
    handlers.Raise(yes);
}

void Dialog::OnDialogDone() { Answer(true); }

void Dialog::OnDialogCancel() { Answer(false); }
