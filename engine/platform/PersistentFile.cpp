/*
 * Reads, replaces and deletes whole files in the persistent data folder. Each operation first
 * turns the name into a path through PathOf, so the name rules hold for all of them. File system
 * calls report through error codes, which Fail turns into one form of exception.
 */
#include "engine/platform/PersistentFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/platform/Application.h"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, const std::string& reason) {
    throw std::runtime_error("persistent file '" + file.string() + "': " + what + ": " + reason);
}

}  // namespace

std::filesystem::path PersistentFile::PathOf(std::string_view name) {
    // A NUL is refused as well, because system calls would end the path there and open a different
    // file.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        throw std::invalid_argument("persistent file name '" + std::string(name) +
                                    "' is not a plain file name (no folders, not \".\" or \"..\")");
    const std::filesystem::path folder = Application::persistentDataPath();
    // Without this, the path would be relative and land in the current working directory.
    if (folder.empty())
        throw std::runtime_error("persistent file '" + std::string(name) + "': no persistent data folder is set");
    return folder / std::string(name);
}

std::optional<std::string> PersistentFile::Read(std::string_view name) {
    const std::filesystem::path file = PathOf(name);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // Tested before ec, which may also be set for a missing file; the other order would turn "no
    // such file" into an exception.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (ec) Fail(file, "cannot be read", ec.message());
    // Refuses folders and devices, which some systems let a stream open.
    if (status.type() != std::filesystem::file_type::regular) Fail(file, "cannot be read", "not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "cannot be read", std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) Fail(file, "cannot be read", "read error");
    // An empty file gives an empty string, which callers can tell from the nullopt of a missing
    // one.
    return text.str();
}

void PersistentFile::Write(std::string_view name, std::string_view text) {
    const std::filesystem::path file = PathOf(name);
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) Fail(file, "its folder cannot be made", ec.message());
    std::filesystem::path temporary = file;
    // Staying in the same folder keeps both paths on one file system, which rename needs to
    // replace the file in one step.
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename. trunc discards whatever an
        // interrupted write left behind.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) Fail(file, "cannot be written", std::strerror(errno));
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            Fail(file, "cannot be written", "write error");
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // A separate code, so that the clean-up does not overwrite the rename's error before Fail
        // reports it.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        Fail(file, "cannot be replaced", ec.message());
    }
}

bool PersistentFile::Delete(std::string_view name) {
    const std::filesystem::path file = PathOf(name);
    std::error_code ec;
    // A missing file gives false without setting ec.
    const bool removed = std::filesystem::remove(file, ec);
    if (ec) Fail(file, "cannot be deleted", ec.message());
    return removed;
}

}  // namespace engine
