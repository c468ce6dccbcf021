/*
 * Each call makes a new object owned by the caller, picked by the platform reported at run time
 * rather than by a build switch.
 */
#include "game/core/services/OrvaneMediationFactory.h"

#include "engine/platform/Application.h"
#include "game/core/services/MediationEditorStub.h"
#include "game/core/services/OrvaneMediationAndroid.h"

std::unique_ptr<OrvaneMediationObject> OrvaneMediationFactory::InitMediationObjects() {
    if (engine::Application::platform() == engine::RuntimePlatform::Android)
        return std::make_unique<OrvaneMediationAndroid>();
    return std::make_unique<MediationEditorStub>();
}
