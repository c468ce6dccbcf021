/*
 * Maps data paths to real files under one process-wide root and reads them as text, JSON or sorted
 * listings. ReadText, Exists and ListFiles pass their path through Resolve first, and LoadJson
 * builds on ReadText, so the path checks sit in one place. SetRoot has to run before any of them.
 * Prefabs come from the current world's cache, and unused assets are dropped by functions that the
 * caches register here.
 */
#include "engine/data/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonLimits.h"
#include "engine/data/PrefabCache.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// A function-local static is built on first use, so a static initialiser in another source file
// can register a dropper whatever the initialisation order.
std::vector<Resources::UnusedAssetDropper>& Droppers() {
    static std::vector<Resources::UnusedAssetDropper> droppers;
    return droppers;
}
fs::path& RootPath() {
    static fs::path root;
    return root;
}

[[noreturn]] void Refuse(std::string_view path, const std::string& why) {
    throw DataError(std::string(path), "", "", "refused: " + why);
}

// Compares whole path components, not characters: /game/database is not inside /game/data, since
// the last components differ. The directory itself counts as inside.
bool IsInside(const fs::path& path, const fs::path& dir) {
    const auto [dirEnd, pathAt] = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
    return dirEnd == dir.end();
}

// nlohmann counts columns oddly at line ends: derive line and column from the byte offset instead.
std::string DescribeSyntaxError(const std::string& text, const nlohmann::json::parse_error& e) {
    const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    const std::string_view before(text.data(), at);
    const std::size_t lastBreak = before.rfind('\n');
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t column = at - (lastBreak == std::string_view::npos ? 0 : lastBreak + 1) + 1;
    const std::string what = e.what();
    // Cuts off the library's own position, which ends in a colon after "column "; a message
    // without that shape is kept whole.
    const std::size_t reason = what.find(": ", what.find("column "));
    return "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           (reason == std::string::npos ? what : what.substr(reason + 2));
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
    // Made absolute at once, so a later change of working directory does not move the root. An
    // empty path unsets it.
    RootPath() = root.empty() ? fs::path() : fs::absolute(root).lexically_normal();
}

const fs::path& Resources::root() { return RootPath(); }

fs::path Resources::Resolve(std::string_view relativePath) {
    if (relativePath.empty()) Refuse(relativePath, "an empty path");
    const fs::path path(relativePath);
    // Joining an absolute path with / would discard the root, so it is refused before the join
    // below.
    if (path.has_root_name() || path.has_root_directory())
        Refuse(relativePath, "absolute paths are not data paths; write it relative to the data root");
    for (const fs::path& part : path)
        if (part == "..") Refuse(relativePath, "'..' is not allowed in data paths");
    if (root().empty()) throw std::logic_error("Resources: no data root set (Resources::SetRoot)");
    // Links are resolved on both sides, so a root that is itself reached through a link still
    // matches. The weak form accepts missing files, which lets Exists answer false for them.
    const fs::path realRoot = fs::weakly_canonical(root());
    const fs::path real = fs::weakly_canonical(realRoot / path);
    if (!IsInside(real, realRoot)) Refuse(relativePath, "it leads out of the data root " + root().string() + " (through a link)");
    return real;
}

std::string Resources::ReadText(std::string_view relativePath) {
    const fs::path file = Resolve(relativePath);
    std::ifstream in(file, std::ios::binary);
    // Some platforms open a directory as a stream without an error, so the stream state alone is
    // not enough.
    if (!in || fs::is_directory(file))
        throw DataError(std::string(relativePath), "", "", "no such file under the data root " + root().string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json Resources::LoadJson(std::string_view relativePath) {
    const std::string text = ReadText(relativePath);
    const std::string file(relativePath);
    JsonLimits::Check(text, file);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(file, "", "", DescribeSyntaxError(text, e));
    } catch (const nlohmann::json::exception& e) {  // anything the limits above do not foresee
        throw DataError(file, "", "", std::string("unreadable JSON: ") + e.what());
    }
}

bool Resources::Exists(std::string_view relativePath) { return fs::is_regular_file(Resolve(relativePath)); }

std::vector<std::string> Resources::ListFiles(std::string_view relativeDir, std::string_view extension) {
    const fs::path dir = Resolve(relativeDir);
    std::vector<std::string> files;
    if (!fs::is_directory(dir)) return files;
    // Entries carry the resolved directory's path, so they are made relative to the resolved root,
    // not to root() as it was set.
    const fs::path realRoot = fs::weakly_canonical(root());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path().lexically_relative(realRoot).generic_string());
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());
    return files;
}

GameObject* Resources::LoadPrefab(std::string_view relativePath) {
    World* world = World::Current();
    if (!world) throw std::logic_error("Resources::LoadPrefab needs a World");
    return PrefabCache::Of(*world).Load(std::string(relativePath));
}

std::size_t Resources::UnloadUnusedAssets() {
    std::size_t dropped = 0;
    for (UnusedAssetDropper dropper : Droppers()) dropped += dropper();
    return dropped;
}

void Resources::RegisterUnusedAssetDropper(UnusedAssetDropper dropper) { Droppers().push_back(dropper); }

}  // namespace engine
