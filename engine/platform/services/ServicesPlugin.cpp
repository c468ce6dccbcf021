/*
 * Assembles the services around one event channel and one database, and tracks the plug-in that
 * Current() returns. Create chooses the catalogue and the storage place, then the constructor
 * wires the parts together.
 */
#include "engine/platform/services/ServicesPlugin.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/platform/PluginOptions.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

namespace {
ServicesPlugin* current = nullptr;
}  // namespace

std::filesystem::path ServicesPlugin::DefaultFile(const std::filesystem::path& dataDir) {
    return (dataDir.empty() ? PrefsStore::DefaultDirectory() : dataDir) / kFileName;
}

std::unique_ptr<ServicesPlugin> ServicesPlugin::Create(const PluginOptions& options,
                                                       const std::filesystem::path& dataDir) {
    StoreCatalog catalog;
    if (Resources::Exists(StoreCatalog::kFile)) {
        catalog = StoreCatalog::Load();
    } else {
        Log::Warn("services: no {} under the data root: the store sells nothing", StoreCatalog::kFile);
    }
    // A directory the player named must work; only the default place may fall back to memory.
    if (!dataDir.empty()) return std::make_unique<ServicesPlugin>(catalog, DefaultFile(dataDir), options);
    try {
        // The catalogue is copied here, not moved, because the fallback below still needs it if
        // the constructor throws.
        return std::make_unique<ServicesPlugin>(catalog, DefaultFile(), options);
    } catch (const std::runtime_error& e) {
        Log::Warn("purchases, scores and achievements stay in memory only: {}", e.what());
        return std::make_unique<ServicesPlugin>(std::move(catalog), std::filesystem::path(), options);
    }
}

// The header declares events_ and database_ before the services that hold references to them, so
// they are built first and destroyed last. Keep that order: billing also reads the stored
// purchases while it is being constructed.
ServicesPlugin::ServicesPlugin(StoreCatalog catalog, const std::filesystem::path& databaseFile,
                               const PluginOptions& options)
    : database_(databaseFile),
      billing_(std::move(catalog), database_, events_, options.storeOutcome),
      games_(database_, events_, options.gamesSignInSucceeds),
      device_(events_, options.installedPackages, options.dialogAnswer) {
    billing_.SetKillPoint(options.storeKillAt);
    // Set last, so a constructor that throws while opening the database leaves the previous
    // plug-in current.
    current = this;
}

ServicesPlugin::~ServicesPlugin() {
    // An older plug-in that goes after a newer one was made must not clear the newer one's
    // pointer.
    if (current == this) current = nullptr;
}

ServicesPlugin* ServicesPlugin::Current() { return current; }

}  // namespace engine
