#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class ApplicationListener;

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, LinuxEditor };

// The application's life cycle as state and events, and what it asks of the host.
//
// The app layer reports what the host does (NotifyFocus, NotifyPause, NotifyQuit,
// NotifyBackKey) and registered listeners hear it. Each notification runs over a
// snapshot of the listeners: one added during it is first called next time, and one
// removed during it (itself or another) is not called any more. Notifications and
// listener changes belong to the main thread; the state getters may be read anywhere.
class Application {
public:
    // The platform the game runs as (default Android).
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    // "android", "ios", "linux" or "editor", in any case. Throws std::invalid_argument
    // naming an unknown name and listing the valid ones.
    static void SetPlatformByName(std::string_view name);
    // The name SetPlatformByName takes for a platform.
    static const char* PlatformName(RuntimePlatform platform);
    static bool isMobilePlatform();
    static bool isEditor();

    // Pixels; default 540x960. Throws std::invalid_argument unless both are positive.
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);
    // Dots per inch of the screen: the display's under a window (0 when the display does
    // not tell), 240 headless. Any value is kept as given, 0 and not-finite ones
    // included: readers decide what an unknown density means.
    static float screenDpi();
    static void SetScreenDpi(float dotsPerInch);

    // The frame rate the window caps its frames at (60 at start; 0 or less asks for 60).
    // Headless worlds keep their fixed 1/60 s per frame whatever is set.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // The folder that keeps the player's files between runs: `--data-dir`, else the
    // preferences' default directory (set by the app). Empty until set; PersistentFile
    // refuses to work without it.
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    // Whether a window is up: OpenURL only hands addresses to the desktop then.
    static bool hasWindow();
    static void SetHasWindow(bool hasWindow);

    // The life cycle as last reported (focused: true, paused: false at start).
    static bool isFocused();
    static bool isPaused();
    // True once NotifyQuit() ran.
    static bool isQuitting();

    // While a window is up, the first focus loss within 5 s (real time) after OpenURL
    // handed out an address is also reported as a pause (after the focus loss), and the
    // next focus gain resumes (before the focus gain), as a phone backgrounds the game
    // for a page. A pause already reported stays as it is.
    static void NotifyFocus(bool hasFocus);
    // Also pauses the current world (World::SetPaused): while paused it is not stepped.
    static void NotifyPause(bool paused);
    // Tells the listeners once; later calls do nothing.
    static void NotifyQuit();
    static void NotifyBackKey();

    // Adding one twice or a null one does nothing; so does removing an unknown one.
    static void AddListener(ApplicationListener* listener);
    static void RemoveListener(ApplicationListener* listener);

    // Asks the main loop to end: it reads quitRequested() each frame.
    static void Quit();
    static bool quitRequested();

    // Opens an http, https or mailto address (scheme in any case) with the desktop's
    // handler: `xdg-open URL` started with posix_spawnp (no shell) while a window is
    // up, else only logged. Any other address is refused with a log line. Returns
    // whether the address was accepted.
    static bool OpenURL(std::string url);
    // Whether OpenURL accepts the address.
    static bool IsOpenableUrl(std::string_view url);
    // For tests: called with the address instead of starting xdg-open (while a window
    // is up); an empty function restores xdg-open.
    static void SetUrlOpenerForTests(std::function<void(const std::string&)> opener);

    // For tests: every setting and state back to its default, no listeners, no
    // opener hook.
    static void ResetForTests();
};

}  // namespace engine
