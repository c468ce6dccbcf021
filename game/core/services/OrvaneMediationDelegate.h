#pragma once

#include <string>

#include "game/core/services/OrvaneMediation.h"

// What the mediation client reports to the game. Each call may come on the plug-in's own
// thread: an implementation records what happened in atomics and posts anything that
// touches game or GUI state to the main thread (engine::MainThreadQueue::Main()). It may
// make requests of OrvaneMediation from there.
class OrvaneMediationDelegate {
public:
    virtual ~OrvaneMediationDelegate() = default;

    virtual void OnMediationLoaded(OrvaneMediation::AdTypes adType) = 0;
    virtual void OnError(const std::string& description, OrvaneMediation::AdTypes type, const std::string& zoneId) = 0;
    virtual void OnClick(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnClose(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnShow(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnReward(OrvaneMediation::AdTypes adType, const std::string& provider, const std::string& zoneId) = 0;
};
