#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/Resources.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// A fresh data root for one test: files written into it are what Resources reads; the
// previous root comes back when it goes.
class DataRoot {
public:
    DataRoot() : previous_(engine::Resources::root()) { engine::Resources::SetRoot(dir_.path()); }
    ~DataRoot() { engine::Resources::SetRoot(previous_); }
    DataRoot(const DataRoot&) = delete;
    DataRoot& operator=(const DataRoot&) = delete;

    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((dir_.path() / path).parent_path());
        std::ofstream(dir_.path() / path) << text;
    }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

}  // namespace testing_support
