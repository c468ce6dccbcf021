#include "game/ui/GUICallbacks.h"

#include "engine/core/Log.h"
#include "game/ui/GUIController.h"

GUICallbacks* GUICallbacks::instance = nullptr;

GUICallbacks::GUICallbacks() {
    RegisterMethod("OnClickPlay", [this] { OnClickPlay(); });
    RegisterMethod("OnClickGPSaveMe", [this] { OnClickGPSaveMe(); });
}

void GUICallbacks::Awake() { instance = this; }

void GUICallbacks::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GUICallbacks::OnClickPlay() {
    if (GUIController* gui = GUIController::Instance()) gui->Play();
}

void GUICallbacks::OnGPSaveMeVideoComplete() { engine::Log::Info("GUICallbacks: the save-me video paid"); }

void GUICallbacks::OnClickGPSaveMe() { engine::Log::Info("GUICallbacks: the save-me pay button"); }

BV_REFLECT(GUICallbacks, engine::Behaviour)
