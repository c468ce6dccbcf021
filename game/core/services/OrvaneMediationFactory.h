#pragma once

#include <memory>

#include "game/core/services/OrvaneMediationObject.h"

// Chooses the mediation client's platform object for the platform the game runs as.
class OrvaneMediationFactory {
public:
    OrvaneMediationFactory() = delete;

    // OrvaneMediationAndroid on Android, MediationEditorStub elsewhere.
    static std::unique_ptr<OrvaneMediationObject> InitMediationObjects();
};
