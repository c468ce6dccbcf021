#pragma once

#include <chrono>
#include <glm/glm.hpp>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

// The desktop window with its OpenGL 3.3 core context. It reports what happens to it
// to Application (screen size, quit, focus, minimise as pause, Escape as the back key)
// and paces the frames: vsync where the driver offers it, and never faster than
// Application::targetFrameRate(), read at every frame.
class Window {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Brackenvolt";
        bool vsync = true;
        bool capFrameRate = true;
    };

    // Throws std::runtime_error with SDL's reason when no window or context can be made.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Events for the window and the application; input events are left to the caller.
    void HandleEvent(const SDL_Event& event);
    // Shows the back buffer, then, while paced, waits out what is left of the frame's share of the cap.
    void Present();
    // Unpaced frames neither wait for vsync nor for the cap (a loading scene builds at full speed).
    void SetPaced(bool paced);

    // The drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // A point in SDL's window coordinates (origin top-left, possibly scaled on high-density
    // screens) as drawable pixels counted from the bottom-left corner.
    glm::vec2 ToPixels(int x, int y) const;

private:
    void UpdateSize();
    // The diagonal dots per inch of the display the window is on; 0 when unknown.
    float DisplayDpi() const;
    void WaitForFrameCap();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 0;
    int height_ = 0;
    glm::vec2 pointScale_{1.0f};  // drawable pixels per window point
    bool minimised_ = false;
    bool vsync_ = true;
    bool paced_ = true;
    bool capFrameRate_ = true;
    std::chrono::steady_clock::time_point lastPresent_;
};

}  // namespace engine
