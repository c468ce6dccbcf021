#pragma once

#include "engine/core/TagsAndLayers.h"
#include "engine/data/Resources.h"
#include "engine/data/TagsAndLayersReader.h"
#include "tests/support/WorldFixture.h"

namespace testing_support {

// A headless world over the repository's own data, with its tags and layers, for tests that
// check what the shipped files build.
class ShippedDataFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
        engine::TagsAndLayersReader::Load(engine::Resources::LoadJson("settings/tags_layers.json"),
                                          "settings/tags_layers.json");
    }
    void TearDown() override {
        WorldFixture::TearDown();
        engine::TagsAndLayers::ResetToDefaults();
        engine::Resources::SetRoot({});
    }
};

}  // namespace testing_support
