/*
 * Keeps the process-wide application state and passes host events on to listeners. Simple values
 * are atomics that can be read without a lock, while the listener list, the data path and the
 * address bookkeeping share one mutex. Callbacks run with that mutex released, so they can call
 * back into this class. Opening an address also records the time, which a later focus change
 * consults to decide whether to pause or resume as well.
 */
#include "engine/platform/Application.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/ApplicationListener.h"

#include <spdlog/spdlog.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. It passes the current environment on to the
// spawned process.
extern char** environ;

namespace engine {

namespace {

// Used both for the initial state and for the test reset, so the two cannot drift apart.
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
constexpr int kDefaultFrameRate = 60;
constexpr float kHeadlessDpi = 240.0f;
// How long after a page was handed to the desktop its window may take the focus and
// still count as the game being sent to the background.
constexpr double kUrlFocusWindowSeconds = 5.0;

struct NamedPlatform {
    const char* name;
    RuntimePlatform platform;
};
// Names must be lower case, because the lookup lowers its input before comparing. The same table
// serves the reverse lookup and the list of valid names in the error text.
constexpr NamedPlatform kPlatforms[] = {
    {"android", RuntimePlatform::Android},
    {"ios", RuntimePlatform::IPhonePlayer},
    {"linux", RuntimePlatform::LinuxPlayer},
    {"editor", RuntimePlatform::LinuxEditor},
};

struct State {
    std::atomic<RuntimePlatform> platform{RuntimePlatform::Android};
    std::atomic<int> width{kDefaultWidth};
    std::atomic<int> height{kDefaultHeight};
    std::atomic<float> dpi{kHeadlessDpi};
    std::atomic<bool> hasWindow{false};
    std::atomic<bool> focused{true};
    std::atomic<bool> paused{false};
    std::atomic<bool> quitting{false};
    std::atomic<bool> quitRequested{false};
    std::atomic<int> targetFrameRate{kDefaultFrameRate};

    std::mutex mutex;  // guards what follows
    std::vector<ApplicationListener*> listeners;
    std::function<void(const std::string&)> urlOpener;
    std::filesystem::path persistentDataPath;
    // Real time the last address was handed to the desktop (negative: none pending),
    // and whether the focus loss after it paused the application.
    double urlHandedAt = -1.0;
    bool pausedForUrl = false;
};

// Never destroyed: listeners and late notifications at exit meet live state.
State& S() {
    // Initialization of a function-local static is thread-safe, so the first call may come from
    // any thread.
    static State* state = new State;
    return *state;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // Only ASCII letters change, independent of the locale. Other bytes, including those of UTF-8
    // sequences, pass through as they are.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}

// An address as it may appear in a log line: control bytes escaped, length capped.
std::string ForLog(std::string_view url) {
    // The cap counts input bytes, not output: 300 control bytes become 1200 characters, since each
    // one expands to four.
    constexpr std::size_t kMax = 300;
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            // The high four bits come first, so a newline (0x0a) is written as \x0a and cannot
            // start a new log line.
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > kMax) out += "...";
    return out;
}

bool IsRegistered(State& s, ApplicationListener* listener) {
    std::lock_guard lock(s.mutex);
    return std::find(s.listeners.begin(), s.listeners.end(), listener) != s.listeners.end();
}

template <class F>
void Dispatch(const char* what, F&& call) {
    // The lock covers only the copying of the list. The mutex is not recursive, so holding it
    // during the calls would deadlock as soon as a listener added or removed one. Exceptions are
    // caught per listener, so one that throws does not keep the event from the rest.
    State& s = S();
    std::vector<ApplicationListener*> snapshot;
    {
        std::lock_guard lock(s.mutex);
        snapshot = s.listeners;
    }
    for (ApplicationListener* listener : snapshot) {
        // Removed by an earlier listener of this round: it may be gone already.
        if (!IsRegistered(s, listener)) continue;
        try {
            call(*listener);
        } catch (const std::exception& e) {
            spdlog::error("Application: a listener's {} threw: {}", what, e.what());
        } catch (...) {
            spdlog::error("Application: a listener's {} threw a non-standard exception", what);
        }
    }
}

// Starts `xdg-open URL` without a shell and reaps it in the background.
bool SpawnXdgOpen(const std::string& url) {
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        spdlog::error("Application: could not open '{}': posix_spawnattr_init failed", ForLog(url));
        return false;
    }
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An exec'd program inherits the signal mask and any ignored signals. Clearing the mask and
    // restoring these defaults keeps this process's signal setup from changing how the child
    // behaves.
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = "xdg-open";
    // The argument array needs writable character pointers, hence the local copies, which live
    // until the spawn call has returned.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The program is searched for in PATH. The call returns its error number instead of setting
    // errno, which is why rc is what gets turned into text below.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        spdlog::error("Application: could not open '{}': cannot start xdg-open: {}", ForLog(url), std::strerror(rc));
        return false;
    }
    // Waiting happens on a detached thread so the caller does not block while the child runs, yet
    // the child does not linger as a zombie. The pid and address are captured by value because the
    // thread can outlive this call.
    std::thread([pid, url] {
        int status = 0;
        // A wait interrupted by a signal is retried. On any other failure status is still 0, which
        // reads as a normal exit and logs nothing.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            spdlog::warn("Application: xdg-open '{}' exited with status {}", ForLog(url), WEXITSTATUS(status));
        }
    }).detach();
    return true;
}

}  // namespace

RuntimePlatform Application::platform() { return S().platform.load(); }

void Application::SetPlatform(RuntimePlatform platform) { S().platform.store(platform); }

void Application::SetPlatformByName(std::string_view name) {
    // Lowered only for the comparison; the error below quotes the name as it was given.
    const std::string lower = Lower(name);
    for (const NamedPlatform& p : kPlatforms) {
        if (lower == p.name) {
            SetPlatform(p.platform);
            return;
        }
    }
    std::string valid;
    for (const NamedPlatform& p : kPlatforms) {
        if (!valid.empty()) valid += ", ";
        valid += p.name;
    }
    throw std::invalid_argument("Application: unknown platform '" + std::string(name) + "'; valid names: " + valid);
}

const char* Application::PlatformName(RuntimePlatform platform) {
    for (const NamedPlatform& p : kPlatforms) {
        if (p.platform == platform) return p.name;
    }
    // Reached only for a value outside the table. SetPlatformByName does not accept this text
    // back.
    return "unknown";
}

bool Application::isMobilePlatform() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool Application::isEditor() { return platform() == RuntimePlatform::LinuxEditor; }

int Application::screenWidth() { return S().width.load(); }
int Application::screenHeight() { return S().height.load(); }
float Application::screenDpi() { return S().dpi.load(); }
void Application::SetScreenDpi(float dotsPerInch) { S().dpi.store(dotsPerInch); }

void Application::SetScreenSize(int width, int height) {
    // Both values are checked before either is stored, so a rejected size leaves the previous one
    // in place.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Application: screen size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    S().width.store(width);
    S().height.store(height);
}

bool Application::hasWindow() { return S().hasWindow.load(); }
void Application::SetHasWindow(bool hasWindow) { S().hasWindow.store(hasWindow); }

bool Application::isFocused() { return S().focused.load(); }
bool Application::isPaused() { return S().paused.load(); }
bool Application::isQuitting() { return S().quitting.load(); }

namespace {

// A desktop page takes the focus as a phone's page sends the game to the background:
// the focus loss soon after an address was handed out pauses, the focus gain after it resumes.
enum class UrlPauseStep { None, Pause, Resume };

// Decides what a focus change means for pausing and updates the bookkeeping in the same locked
// step, so each handed-out address leads to at most one pause and one matching resume. It only
// returns the decision; the caller acts on it after the lock is released.
UrlPauseStep TakeUrlPauseStep(bool hasFocus) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (hasFocus) {
        if (!s.pausedForUrl) return UrlPauseStep::None;
        s.pausedForUrl = false;
        return UrlPauseStep::Resume;
    }
    // An address handed out at 100.0 s pauses on a focus loss at 104.0 s but not on one at 106.0
    // s.
    const bool pending = s.urlHandedAt >= 0.0 &&
                         Time::realtimeSinceStartup() - s.urlHandedAt <= kUrlFocusWindowSeconds;
    // Cleared even when the window has passed, so only the first focus loss after an address is
    // considered.
    s.urlHandedAt = -1.0;
    // An application that is already paused is not marked, so regaining focus does not undo a
    // pause that came from elsewhere.
    if (!pending || s.paused.load()) return UrlPauseStep::None;
    s.pausedForUrl = true;
    return UrlPauseStep::Pause;
}

}  // namespace

void Application::NotifyFocus(bool hasFocus) {
    // Taken before any listener runs, so an address opened from a focus callback counts towards
    // the next focus loss, not this one.
    const UrlPauseStep step = TakeUrlPauseStep(hasFocus);
    if (step == UrlPauseStep::Resume) NotifyPause(false);
    S().focused.store(hasFocus);
    Dispatch("OnApplicationFocus", [hasFocus](ApplicationListener& l) { l.OnApplicationFocus(hasFocus); });
    if (step == UrlPauseStep::Pause) NotifyPause(true);
}

void Application::NotifyPause(bool paused) {
    // The flag and the world change first, so listeners that query either see the new state.
    // Repeated reports of the same value are dispatched again.
    S().paused.store(paused);
    if (World* world = World::Current()) world->SetPaused(paused);
    Dispatch("OnApplicationPause", [paused](ApplicationListener& l) { l.OnApplicationPause(paused); });
}

void Application::NotifyQuit() {
    // The exchange lets exactly one caller through, and isQuitting() is already true when the
    // listeners run.
    if (S().quitting.exchange(true)) return;
    Dispatch("OnApplicationQuit", [](ApplicationListener& l) { l.OnApplicationQuit(); });
}

void Application::NotifyBackKey() {
    Dispatch("OnBackKey", [](ApplicationListener& l) { l.OnBackKey(); });
}

void Application::AddListener(ApplicationListener* listener) {
    if (!listener) return;
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The duplicate check and the insertion share one lock, so a listener is called once per event
    // however often it is added. The pointer is not owned: it must be removed before its object
    // dies.
    if (std::find(s.listeners.begin(), s.listeners.end(), listener) == s.listeners.end()) {
        s.listeners.push_back(listener);
    }
}

void Application::RemoveListener(ApplicationListener* listener) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(std::remove(s.listeners.begin(), s.listeners.end(), listener), s.listeners.end());
}

void Application::Quit() {
    // Only sets a flag; the exchange makes repeated requests log once.
    if (!S().quitRequested.exchange(true)) spdlog::info("Application: quit requested");
}

bool Application::quitRequested() { return S().quitRequested.load(); }

bool Application::IsOpenableUrl(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
    // A bare scheme such as "mailto:" has nothing to open.
    if (colon + 1 == url.size()) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without this cast, bytes of 0x80 and up would be negative where char is signed, and
        // would be refused as control bytes.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

bool Application::OpenURL(std::string url) {
    if (!IsOpenableUrl(url)) {
        spdlog::warn("Application: refused to open '{}': only http, https and mailto addresses are opened",
                     ForLog(url));
        return false;
    }
    // The address still counts as accepted, hence true. No time is recorded, so a later focus loss
    // does not pause on its account.
    if (!hasWindow()) {
        spdlog::info("Application: no window, not opening '{}'", ForLog(url));
        return true;
    }
    std::function<void(const std::string&)> opener;
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        // Copied so that it can be called after the lock is released.
        opener = s.urlOpener;
        // Recorded before anything is started, so a focus loss that follows at once already finds
        // it. This also happens when an opener is installed, which lets the pause logic run
        // without a real desktop page.
        s.urlHandedAt = Time::realtimeSinceStartup();
    }
    if (opener) {
        opener(url);
        return true;
    }
    spdlog::info("Application: opening '{}'", ForLog(url));
    if (SpawnXdgOpen(url)) return true;
    // Nothing was started, so the pending time is withdrawn and the next focus loss is not taken
    // for a page opening.
    std::lock_guard lock(S().mutex);
    S().urlHandedAt = -1.0;
    return false;
}

void Application::SetUrlOpenerForTests(std::function<void(const std::string&)> opener) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.urlOpener = std::move(opener);
}

int Application::targetFrameRate() { return S().targetFrameRate.load(); }

void Application::SetTargetFrameRate(int framesPerSecond) {
    S().targetFrameRate.store(framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate);
}

std::filesystem::path Application::persistentDataPath() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The copy is made under the lock, so the caller's path is unaffected by later changes.
    return s.persistentDataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.persistentDataPath = std::move(path);
}

// Restores the state directly without notifying anyone, so listeners hear neither a resume nor a
// focus change. The current world is unpaused as well, to match the cleared flag.
void Application::ResetForTests() {
    State& s = S();
    s.platform.store(RuntimePlatform::Android);
    s.width.store(kDefaultWidth);
    s.height.store(kDefaultHeight);
    s.dpi.store(kHeadlessDpi);
    s.hasWindow.store(false);
    s.focused.store(true);
    s.paused.store(false);
    if (World* world = World::Current()) world->SetPaused(false);
    s.quitting.store(false);
    s.quitRequested.store(false);
    s.targetFrameRate.store(kDefaultFrameRate);
    // Only the members from here on are guarded by the mutex; the atomics above need no lock.
    std::lock_guard lock(s.mutex);
    s.listeners.clear();
    s.urlOpener = nullptr;
    s.persistentDataPath.clear();
    s.urlHandedAt = -1.0;
    s.pausedForUrl = false;
}

}  // namespace engine
