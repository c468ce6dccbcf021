#pragma once

#include <csignal>

namespace app {

// Turns SIGINT and SIGTERM into a quit request the loop reads, so a run stopped from
// outside (Ctrl-C, a supervisor) ends as a window close does: a clean quit with the final
// save. A second signal is not caught: it ends the process at once, should that save hang.
// One at a time; the previous handlers come back when it goes.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal received, 0 while none.
    static int received();

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

}  // namespace app
