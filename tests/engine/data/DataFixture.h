#pragma once

#include <filesystem>
#include <string>

#include "tests/support/WorldFixture.h"

namespace data_test {

// A headless world reading one fixture set under tests/fixtures/data/ ("good" unless a test picks
// another), with that set's tags and layers loaded and scene files behind LoadScene.
class DataFixture : public testing_support::WorldFixture {
public:
    static std::filesystem::path FixtureRoot(const std::string& set);

protected:
    void SetUp() override;
    void TearDown() override;

    void UseData(const std::string& set);
    engine::GameObject* Root(const std::string& name) const;
};

}  // namespace data_test
