#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LoadContext;
class Texture;

// The textures of data/textures/: each file is {"textures": {"Name": recipe, ...}}, every file
// read on the first lookup. A recipe is {"kind": ..., "width"/"height" or "size", "colors",
// and the kind's own fields} (TextureSynth says what each kind draws); unknown or misplaced
// fields, sizes outside 1..1024 and a name given twice are DataErrors naming the file, the
// texture and the field.
class TextureLibrary {
public:
    // Null for an unknown name.
    static std::shared_ptr<Texture> Find(std::string_view name);
    // As Find, but an unknown name fails through `ctx`, the message led by `where`
    // ("property '_MainTex': ") and listing the known names.
    static std::shared_ptr<Texture> Require(std::string_view name, LoadContext& ctx, std::string_view where = {});
    static std::vector<std::string> names();
    // Adds the textures of one file's JSON; all or none of them.
    static void Load(const nlohmann::json& j, const std::string& file);
    // Forgets every texture; the next lookup reads the files again.
    static void Clear();

private:
    static void LoadFilesOnce();
};

}  // namespace engine
