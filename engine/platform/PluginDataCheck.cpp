// Registers the check of data/platform/ with the data validator.

#include <functional>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/Resources.h"
#include "engine/platform/ads/AdSettings.h"
#include "engine/platform/services/StoreCatalog.h"

namespace engine {

namespace {

struct PluginFile {
    const char* path;
    std::function<void()> load;
};

// A data root without a plug-in file is fine: the plug-in then runs on its defaults.
std::vector<std::string> CheckPluginFiles(const std::filesystem::path&) {
    const PluginFile files[] = {
        {StoreCatalog::kFile, [] { StoreCatalog::Load(); }},
        {AdSettings::kFile, [] { AdSettings::Load(); }},
    };
    std::vector<std::string> errors;
    for (const PluginFile& file : files) {
        if (!Resources::Exists(file.path)) continue;
        try {
            file.load();
        } catch (const DataError& e) {
            errors.emplace_back(e.what());
        }
    }
    return errors;
}

const bool kPluginCheckRegistered = (DataValidator::RegisterCheck("platform plug-ins", CheckPluginFiles), true);

}  // namespace

}  // namespace engine
