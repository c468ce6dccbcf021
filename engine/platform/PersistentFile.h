#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole files in Application::persistentDataPath(), named by a plain file name (no folder
// part, not "." or ".."; anything else is std::invalid_argument, so no name reaches outside
// the folder). Failures throw std::runtime_error naming the file and the system's reason.
class PersistentFile {
public:
    // The file's whole contents; nullopt when there is no such file.
    static std::optional<std::string> Read(std::string_view name);
    // Creates or replaces the file. The text goes to a temporary file in the same folder that
    // is then renamed over the old one, so a crash leaves the old file or the new one, never
    // half of either. The folder is made when missing.
    static void Write(std::string_view name, std::string_view text);
    // Whether there was a file to delete.
    static bool Delete(std::string_view name);

    // Where the file is (after the name checks above; throws while no folder is set).
    static std::filesystem::path PathOf(std::string_view name);
};

}  // namespace engine
