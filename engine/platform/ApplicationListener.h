#pragma once

namespace engine {

// Hears the application's life-cycle notifications (Application::AddListener).
// Every handler does nothing unless overridden.
class ApplicationListener {
public:
    virtual ~ApplicationListener() = default;

    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // The platform's back key (Android's back button, Escape on desktop).
    virtual void OnBackKey() {}
};

}  // namespace engine
