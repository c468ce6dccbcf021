/*
 * Keeps the last caught signal in one process-wide flag, which the handler sets and received()
 * reads; construction installs the handlers and destruction puts the saved ones back.
 */
#include "app/QuitSignals.h"

namespace app {

namespace {

// A handler can interrupt other code at any point, so it does no more than store to a volatile
// sig_atomic_t.
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void OnQuitSignal(int signal) { receivedSignal = signal; }

void Install(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the next one takes the default way out
    sigaction(signal, &action, &previous);
}

}  // namespace

QuitSignals::QuitSignals() {
    receivedSignal = 0;
    Install(SIGINT, previousInt_);
    Install(SIGTERM, previousTerm_);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

int QuitSignals::received() { return receivedSignal; }

}  // namespace app
