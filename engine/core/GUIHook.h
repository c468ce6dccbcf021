#pragma once

namespace engine {

// The immediate-mode GUI hook: a component adds this beside its base and overrides OnGUI,
// which the world calls each frame in its render stage, after every LateUpdate and before
// the frame is drawn (World::stage() "OnGUI"), while the component is active and enabled,
// in the order the hooks were made. Drawing calls made there last one frame (engine/ui's
// UIImmediate).
class GUIHook {
public:
    virtual void OnGUI() = 0;

    // Runs every live hook once; the world calls it.
    static void RunAll();

protected:
    GUIHook();
    ~GUIHook();
    GUIHook(const GUIHook&) = delete;
    GUIHook& operator=(const GUIHook&) = delete;
};

}  // namespace engine
