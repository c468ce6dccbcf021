/*
 * Prepares a world for data tests: it installs scene loading, points Resources at a fixture set
 * and loads that set's tags and layers, then undoes the shared settings afterwards.
 */
#include "tests/engine/data/DataFixture.h"

#include "engine/data/TagsAndLayersReader.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"

namespace data_test {

void DataFixture::SetUp() {
    WorldFixture::SetUp();
    engine::SceneLoader::Install(world().scenes());
    UseData("good");
}

void DataFixture::TearDown() {
    WorldFixture::TearDown();
    // Tags and the data root are static state that outlasts the world, so they are reset for the
    // next test.
    engine::TagsAndLayers::ResetToDefaults();
    engine::Resources::SetRoot({});
}

std::filesystem::path DataFixture::FixtureRoot(const std::string& set) {
    return std::filesystem::path(BRACKENVOLT_TEST_DATA_DIR) / "data" / set;
}

void DataFixture::UseData(const std::string& set) {
    // The root must be set first, since the settings path below is relative to it.
    engine::Resources::SetRoot(FixtureRoot(set));
    engine::TagsAndLayersReader::Load(engine::Resources::LoadJson("settings/tags_layers.json"), "settings/tags_layers.json");
}

engine::GameObject* DataFixture::Root(const std::string& name) const {
    return engine::ObjectPath::Find(world_->scenes().activeScene()->GetRootGameObjects(), name);
}

}  // namespace data_test
