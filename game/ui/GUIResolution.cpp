/*
 * Picks the device profile that fits the screen and turns it into a fixed height for the UI roots.
 * Awake chooses once and keeps an index, which GetDevice, RootHeight and RefreshPanel read later.
 * The object outlives scene changes, so each new panel can ask the same instance for its layout.
 */
#include "game/ui/GUIResolution.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/LoadContext.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIRoot.h"
#include "game/ui/GUITextureResolution.h"

BV_REFLECT_STRUCT(GUIResolution::Device, BV_FIELD(GUIResolution::Device, name), BV_FIELD(GUIResolution::Device, width),
                  BV_FIELD(GUIResolution::Device, height), BV_FIELD(GUIResolution::Device, pixelSize))

GUIResolution* GUIResolution::instance = nullptr;

namespace {

// With `both`, a 640x960 profile also matches a 960x640 screen.
bool SameSize(const GUIResolution::Device& d, int w, int h, bool both) {
    return (d.width == w && d.height == h) || (both && d.width == h && d.height == w);
}

// With `both`, the nearer orientation counts: for a screen aspect of 1.5, a 640x960 profile is
// 0.83 away upright and 0 away turned, so the result is 0.
float AspectDistance(const GUIResolution::Device& d, float screenAspect, bool both) {
    float distance = std::fabs(screenAspect - static_cast<float>(d.width) / static_cast<float>(d.height));
    if (both) distance = std::fmin(distance, std::fabs(screenAspect - static_cast<float>(d.height) / static_cast<float>(d.width)));
    return distance;
}

}  // namespace

int GUIResolution::ChooseDevice(const std::vector<Device>& devices, int screenWidth, int screenHeight,
                                bool bothOrientations) {
    // The whole list is searched for an exact size first, since profiles of equal aspect can
    // differ in pixelSize.
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (SameSize(devices[i], screenWidth, screenHeight, bothOrientations)) return static_cast<int>(i);
    const float screenAspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    int best = -1;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const float distance = AspectDistance(devices[i], screenAspect, bothOrientations);
        // The strict comparison keeps the earlier profile on a tie, so list order matters. The
        // result is -1 just for an empty list.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void GUIResolution::Awake() {
    instance = this;
    engine::World::Current()->scenes().DontDestroyOnLoad(gameObject());
    device = -1;
    device = ChooseDevice(deviceList, engine::Application::screenWidth(), engine::Application::screenHeight(),
                          useForBothLandscapePortrait);
}

void GUIResolution::OnDestroy() {
    // Clears the pointer only if it is still this object, so destroying an older instance does not
    // drop a newer one.
    if (instance == this) instance = nullptr;
}

const GUIResolution::Device* GUIResolution::GetDevice() const {
    // Also covers -1, the value for no chosen profile.
    if (device < 0 || device >= static_cast<int>(deviceList.size())) return nullptr;
    return &deviceList[static_cast<std::size_t>(device)];
}

int GUIResolution::RootHeight() const {
    const Device* chosen = GetDevice();
    if (!chosen) return 0;
    float side = static_cast<float>(chosen->height);
    const float screenAspect =
        static_cast<float>(engine::Application::screenWidth()) / static_cast<float>(engine::Application::screenHeight());
    const float profileAspect = static_cast<float>(chosen->width) / static_cast<float>(chosen->height);
    // An aspect more than 0.01 off is taken as a turned screen, and the width becomes the height.
    // A 640x960 profile with pixelSize 0.5 gives 480 upright and 320 on a 960x640 screen.
    if (useForBothLandscapePortrait && std::fabs(screenAspect - profileAspect) > 0.01f)
        side = static_cast<float>(chosen->width);
    return static_cast<int>(chosen->pixelSize * side);
}

void GUIResolution::RefreshPanel(engine::GameObject* panel) {
    const int height = RootHeight();
    const std::vector<engine::UIRoot*>& roots = engine::UIRoot::list();
    if (roots.empty()) engine::Log::Warn("GUIResolution: no UI root to take the height {}", height);
    // Height 0 means no profile: the roots keep their settings, but the panel's textures are still
    // refreshed.
    if (height > 0) {
        for (engine::UIRoot* root : roots) {
            root->SetScalingStyle(engine::UIRoot::Scaling::Constrained);
            root->SetManualHeight(static_cast<float>(height));
            // Minimum and maximum equal the manual height, which leaves the root no range to scale
            // in.
            root->SetMinimumHeight(static_cast<float>(height));
            root->SetMaximumHeight(static_cast<float>(height));
        }
    }
    if (!panel) return;
    for (GUITextureResolution* texture : panel->GetComponentsInChildren<GUITextureResolution>(false)) texture->Refresh();
}

void GUIResolution::CheckLoaded(engine::LoadContext& ctx) const {
    if (deviceList.empty()) {
        ctx.field += ".deviceList";
        ctx.Fail("at least one device profile is needed");
    }
    for (std::size_t i = 0; i < deviceList.size(); ++i) {
        const Device& d = deviceList[i];
        // Width and height are divisors in the aspect calculations and pixelSize multiplies the
        // root height, so none of them may be zero.
        if (d.width > 0 && d.height > 0 && d.pixelSize > 0.0f) continue;
        // The index goes into the field path so that the message points to the faulty entry.
        ctx.field += ".deviceList[" + std::to_string(i) + "]";
        ctx.Fail("profile \"" + d.name + "\": width, height and pixelSize must be above 0");
    }
}

BV_REFLECT(GUIResolution, engine::Behaviour, BV_FIELD(GUIResolution, deviceList),
           BV_FIELD(GUIResolution, useForBothLandscapePortrait))
