#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

// Opens the SQLite file of one of our stores (preferences, purchases) and proves it is
// ours before anything is written to it.
//
// In order: its directory is made when missing; the file's format version and the layout of
// every table it already holds are read and compared with what this build writes (columns,
// their types and constraints, unique keys); only a file that passes is written, in one
// transaction that creates the missing tables and stamps the version. A refused file is left
// exactly as it was. The reasons given are the real ones: a directory that cannot hold a new
// file says why (permission, read-only file system), not what SQLite reports afterwards.
class SqliteStoreFile {
public:
    // A table the store keeps: its name and its column definitions as in CREATE TABLE.
    struct Table {
        std::string_view name;
        std::string_view columns;
    };

    // The open connection (rollback journal, synchronous=FULL, extended result codes).
    // Throws std::runtime_error with the reason, the file being named by the caller.
    static sqlite3* Open(const std::filesystem::path& file, std::span<const Table> tables, int version);
    // The same tables in a database that lives in memory only.
    static sqlite3* OpenInMemory(std::span<const Table> tables, int version);
};

}  // namespace engine
