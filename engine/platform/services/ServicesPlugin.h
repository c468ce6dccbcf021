#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/platform/services/DeviceServices.h"
#include "engine/platform/services/GamesService.h"
#include "engine/platform/services/ServicesDatabase.h"
#include "engine/platform/services/ServicesEventChannel.h"
#include "engine/platform/services/StoreBilling.h"
#include "engine/platform/services/StoreCatalog.h"

namespace engine {

struct PluginOptions;

// The in-process stand-in of the native services plug-in: store billing, the games
// service and the device services, answering through named events (Subscribe) that
// arrive on the main thread on a later frame, never inside the call that asked.
// Purchases, scores and achievements are kept in its own SQLite file. Main thread only.
class ServicesPlugin {
public:
    static constexpr const char* kFileName = "services.sqlite";

    // DIR/services.sqlite for a `--data-dir` directory; next to the default preferences
    // when dataDir is empty.
    static std::filesystem::path DefaultFile(const std::filesystem::path& dataDir = {});

    // What the app makes: the catalogue from data/platform/store.json (through Resources;
    // a DataError when it is bad, an empty store when there is none) and the database in
    // DefaultFile(dataDir). When that cannot be opened: for a directory given, a
    // std::runtime_error; for the default place, a database in memory and a warning.
    static std::unique_ptr<ServicesPlugin> Create(const PluginOptions& options, const std::filesystem::path& dataDir);

    // An empty databaseFile keeps everything in memory. Throws std::runtime_error when the
    // file cannot be opened. The newest plug-in is Current() until it goes.
    ServicesPlugin(StoreCatalog catalog, const std::filesystem::path& databaseFile, const PluginOptions& options);
    ~ServicesPlugin();
    ServicesPlugin(const ServicesPlugin&) = delete;
    ServicesPlugin& operator=(const ServicesPlugin&) = delete;

    // Null while none lives.
    static ServicesPlugin* Current();

    using Token = ServicesEventChannel::Token;
    using Handler = ServicesEventChannel::Handler;
    // One of the ServicesEvent names; others subscribe nothing (0).
    Token Subscribe(std::string_view eventName, Handler handler) {
        return events_.Subscribe(eventName, std::move(handler));
    }
    void Unsubscribe(Token token) { events_.Unsubscribe(token); }

    // For tests: sends a result again (delivered on the next frame), as a store may repeat one.
    void ReplayForTests(std::string_view eventName, std::string payload) { events_.Post(eventName, std::move(payload)); }

    StoreBilling& billing() { return billing_; }
    GamesService& games() { return games_; }
    DeviceServices& device() { return device_; }

private:
    ServicesEventChannel events_;
    ServicesDatabase database_;
    StoreBilling billing_;
    GamesService games_;
    DeviceServices device_;
};

}  // namespace engine
