#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The device layout profile: chosen once, when the object is made, from the screen size (an
// exact size first, else the nearest aspect), and kept across scene loads. It sets the height
// of every UI root and swaps the phone or tablet textures of a panel.
class GUIResolution : public engine::Behaviour {
    BV_COMPONENT(GUIResolution)
public:
    struct Device {
        BV_STRUCT(Device)
        std::string name;
        int width = 0;
        int height = 0;
        float pixelSize = 1.0f;
    };

    static GUIResolution* instance;
    static GUIResolution* Instance() { return instance; }

    std::vector<Device> deviceList;
    int device = -1;
    bool useForBothLandscapePortrait = false;

    // The chosen profile; null while none is chosen.
    const Device* GetDevice() const;
    // The UI roots take the profile's height; the panel's textures follow the profile.
    void RefreshPanel(engine::GameObject* panel);
    // The height the UI roots take (truncated).
    int RootHeight() const;

    // The profile a screen of that size picks; -1 for an empty list.
    static int ChooseDevice(const std::vector<Device>& devices, int screenWidth, int screenHeight, bool bothOrientations);

    void Awake() override;
    void OnDestroy() override;
    void CheckLoaded(engine::LoadContext& ctx) const;
};
