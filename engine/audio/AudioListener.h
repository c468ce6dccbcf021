#pragma once

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

namespace engine {

class AudioSystem;

// Where the world is heard from (the first active one; a scene normally has one, on its camera).
// The static volume and pause act on every sound of the current world.
class AudioListener : public Component {
    BV_COMPONENT(AudioListener)
public:
    ~AudioListener() override;

    static float volume();
    static void SetVolume(float v);
    // Pausing holds every playing source where it is; they go on when it is lifted.
    static bool pause();
    static void SetPause(bool paused);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
