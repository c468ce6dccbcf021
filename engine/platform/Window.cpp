/*
 * Owns the SDL window and its OpenGL context, and passes size, focus, pause and quit changes on to
 * Application. The constructor sets up video, window and context in that order and the destructor
 * undoes them in reverse. UpdateSize keeps the pixel size and the point-to-pixel scale that
 * ToPixels relies on. Present swaps the buffers and then, while paced, waits out the rest of the
 * frame.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {
[[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

// Needs the video subsystem running, as it asks SDL for the current driver. A driver requested
// through the environment is only noted; one that SDL chose itself gets a warning.
void ReportOffscreen() {
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver != "offscreen" && driver != "dummy") return;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && driver == asked) {
        Log::Info("window: drawing offscreen ({} video, as SDL_VIDEODRIVER asks): nothing is shown", driver);
    } else {
        // SDL falls back to it by itself when no display answers; a window nobody sees
        // looks like a hang unless it is said.
        Log::Warn("window: no display (DISPLAY/WAYLAND_DISPLAY unset or unreachable): drawing offscreen with the "
                  "{} video driver, nothing is shown; run under xvfb-run to see the frames in a screenshot",
                  driver);
    }
}
}  // namespace

Window::Window(const Options& options)
    : capFrameRate_(options.capFrameRate),
      lastPresent_(std::chrono::steady_clock::now()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("SDL video");
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The destructor does not run when a constructor throws, so each failure from here on releases
    // by hand what was already made.
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("SDL window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("OpenGL 3.3 core context");
    }
    // Needs the context to be current, which SDL_GL_CreateContext has just seen to. A refusal is
    // only logged, and the window works without vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) Log::Debug("window: no vsync ({})", SDL_GetError());
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    vsync_ = options.vsync;
    UpdateSize();
    Application::SetHasWindow(true);
    Log::Debug("window: {}x{} pixels ({} video)", width_, height_, SDL_GetCurrentVideoDriver());
    ReportOffscreen();
}


Window::~Window() {
    // Application is told first, before the context and window go away.
    Application::SetHasWindow(false);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::UpdateSize() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    // A size of zero would give a zero scale or a division by zero. Returning here keeps the last
    // scale, and Application keeps its last screen size.
    if (width_ <= 0 || height_ <= 0 || pointsWide <= 0 || pointsHigh <= 0) return;
    // On a high-DPI display the drawable is larger than the window: 2560 pixels over 1280 points
    // gives a scale of 2.
    pointScale_ = glm::vec2(static_cast<float>(width_) / static_cast<float>(pointsWide),
                            static_cast<float>(height_) / static_cast<float>(pointsHigh));
    Application::SetScreenSize(width_, height_);
    Application::SetScreenDpi(DisplayDpi());
}

float Window::DisplayDpi() const {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // 0 stands for an unknown density.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0.0f;
    return diagonal;
}

glm::vec2 Window::ToPixels(int x, int y) const {
    // Window points count down from the top, the result counts up from the bottom: with height
    // 1440 and scale 2, y = 100 becomes 1440 - 200 = 1240.
    return {static_cast<float>(x) * pointScale_.x, static_cast<float>(height_) - static_cast<float>(y) * pointScale_.y};
}

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: Application::NotifyFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Application::NotifyFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    Application::NotifyPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // SDL also sends this event when a maximised window returns to normal size, so
                    // only one that follows a minimise ends a pause.
                    if (minimised_) Application::NotifyPause(false);
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
                default: break;
            }
            break;
        default: break;
    }
}

void Window::WaitForFrameCap() {
    if (!capFrameRate_) return;
    // The target rate must be above zero; 60 gives about 16.7 ms.
    const std::chrono::duration<double> minFrameTime(1.0 / Application::targetFrameRate());
    const auto due = lastPresent_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(minFrameTime);
    const auto now = std::chrono::steady_clock::now();
    if (now < due) {
        std::this_thread::sleep_until(due);
        // Takes the due time, not the actual wake-up time, so that oversleeping does not add up
        // from frame to frame.
        lastPresent_ = due;
    } else {
        lastPresent_ = now;  // a late frame does not earn the next one a shorter wait
    }
}

void Window::SetPaced(bool paced) {
    // An unchanged value returns early, leaving the frame timer alone.
    if (paced == paced_) return;
    paced_ = paced;
    // The swap interval is touched only if vsync was asked for, so pacing never turns it on
    // against the options.
    if (vsync_) SDL_GL_SetSwapInterval(paced ? 1 : 0);
    // Restarts the timer, so the next wait is measured from the switch and not from an old frame.
    lastPresent_ = std::chrono::steady_clock::now();
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
    if (paced_) WaitForFrameCap();
}

}  // namespace engine
