/*
 * Reads the current device profile and hands the matching image to the UITexture on the same
 * object, on Start and whenever Refresh is called again.
 */
#include "game/ui/GUITextureResolution.h"

#include "engine/render/RenderFieldCodecs.h"
#include "engine/ui/UITexture.h"

void GUITextureResolution::Start() { Refresh(); }

bool GUITextureResolution::IsPhoneProfile(const GUIResolution::Device* profile) {
    return profile && (profile->name == "iPhone4" || profile->name == "iPhone5");
}

void GUITextureResolution::Refresh() {
    // The lookup runs once, even when it finds nothing; doing it here lets Refresh be called
    // before Start.
    if (!init) {
        texture = GetComponent<engine::UITexture>();
        init = true;
    }
    const GUIResolution* resolution = GUIResolution::Instance();
    const GUIResolution::Device* profile = resolution ? resolution->GetDevice() : nullptr;
    // Stored as a copy; without a profile the field goes back to a default Device.
    device = profile ? *profile : GUIResolution::Device{};
    if (texture) texture->SetMainTexture(IsPhoneProfile(profile) ? iphone : ipad);
}

BV_REFLECT(GUITextureResolution, engine::Behaviour, BV_FIELD(GUITextureResolution, ipad),
           BV_FIELD(GUITextureResolution, iphone))
