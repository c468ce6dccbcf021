#pragma once

#include <string>

#include "engine/core/Event.h"

// The game's own modal dialog (the GUI's dialog panel): every part of the game asks its
// yes/no or OK questions through it and hears the answer on OnComplete, true for yes.
//
// An answer closes the panel and empties OnComplete before the handlers hear it, so a
// handler may open the next dialog, and a second tap on the same answer finds the dialog
// closed and does nothing. A Create over an open dialog first answers the dialog it
// replaces with false, so its caller takes its cancel path instead of waiting forever.
class Dialog {
public:
    using CompletionHandler = engine::Event<bool>;

    static Dialog* instance;
    CompletionHandler OnComplete;

    // Made on first use, kept for the process.
    static Dialog* GetInstance();
    // Two buttons, or one centred yes button when `no` is empty.
    static Dialog* Create(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& no);
    // One centred "OK" button.
    static Dialog* Create(const std::string& title, const std::string& message);

    // The yes and the no button. Nothing while no dialog is open.
    static void OnDialogDone();
    static void OnDialogCancel();

private:
    static bool IsOpen();
    static void Answer(bool yes);
};
