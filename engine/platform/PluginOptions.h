#pragma once

#include <string>
#include <vector>

#include "engine/platform/services/DialogAnswer.h"
#include "engine/platform/services/StoreKillPoint.h"
#include "engine/platform/services/StoreOutcome.h"

namespace engine {

// What the command line (or a test) changes in the native plug-in stand-ins, on top of
// data/platform/.
struct PluginOptions {
    StoreOutcome storeOutcome;                   // --store-outcome NAME
    StoreKillPoint storeKillAt = StoreKillPoint::None;  // --store-kill-at purchase|consume
    bool adsFail = false;                        // --ads-fail: every ad show answers with an error
    std::vector<std::string> installedPackages;  // what the package check answers as installed
    bool gamesSignInSucceeds = true;
    DialogAnswer dialogAnswer = DialogAnswer::Yes;
};

}  // namespace engine
