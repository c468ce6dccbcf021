/*
 * Shared base for the services tests: it opens a plug-in on a small test store and a temporary
 * directory, and collects the events it raises. A test calls Open first, then Record for the
 * events it wants, triggers something and steps a frame to have the results delivered. Opening
 * again replaces the plug-in but keeps the directory, so saved state carries over while recordings
 * do not.
 */
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/PluginOptions.h"
#include "engine/platform/services/ServicesPlugin.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

namespace testing_support {

// A headless world (its frames drain the main-thread queue), a fresh directory for the
// plug-in's file and a small store; received events are kept per name, parsed.
class ServicesFixture : public WorldFixture {
protected:
    static constexpr const char* kCoins = "com.test.coins";
    static constexpr const char* kNoAds = "com.test.noads";

    void SetUp() override {
        WorldFixture::SetUp();
        engine::Application::ResetForTests();
    }
    void TearDown() override {
        // Closed before the drain, so results still queued meet a closed plug-in, and both happen
        // before the world is torn down.
        plugin_.reset();
        engine::MainThreadQueue::Main().Drain();
        engine::Application::ResetForTests();
        WorldFixture::TearDown();
    }

    static nlohmann::json StoreJson() {
        // Prices are in millionths of the currency unit: 1990000 is 1.99 EUR. The second product
        // has no description, so the catalog must parse without one.
        return nlohmann::json::parse(R"({
            "packageName": "com.test", "currencyCode": "EUR", "currencySymbol": "€",
            "products": [
                {"id": "com.test.coins", "title": "Coins", "description": "A bag of coins.", "priceMicros": 1990000},
                {"id": "com.test.noads", "title": "No Ads", "priceMicros": 10000}
            ]})");
    }

    // Closes the plug-in open before, as a restart would.
    engine::ServicesPlugin& Open(const engine::PluginOptions& options = {}, nlohmann::json store = StoreJson()) {
        // The old plug-in goes first, since its handlers refer to the vectors cleared next and the
        // new one uses the same file. References returned by Record earlier are dangling from here
        // on.
        plugin_.reset();
        received_.clear();
        plugin_ = std::make_unique<engine::ServicesPlugin>(engine::StoreCatalog::Parse(store, "store.json"),
                                                           dir_ / engine::ServicesPlugin::kFileName, options);
        return *plugin_;
    }

    // Every payload of the event from now on.
    const std::vector<nlohmann::json>& Record(const std::string& eventName) {
        // Map elements stay put when other names are added, so this reference holds until the next
        // Open. Recording one name twice would store each payload twice.
        std::vector<nlohmann::json>& payloads = received_[eventName];
        plugin_->Subscribe(eventName,
                           [&payloads](const std::string& p) { payloads.push_back(nlohmann::json::parse(p)); });
        return payloads;
    }

    void NextFrame() { StepFrames(1); }

    engine::ServicesPlugin& plugin() { return *plugin_; }

    TempDir temp_;
    // Initialised from temp_, so it must stay declared after it.
    const std::filesystem::path dir_ = temp_.path();
    std::unique_ptr<engine::ServicesPlugin> plugin_;
    std::map<std::string, std::vector<nlohmann::json>> received_;
};

}  // namespace testing_support
