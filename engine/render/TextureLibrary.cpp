/*
 * Keeps one process-wide map from texture name to shared Texture and fills it by turning JSON
 * recipes into checked TextureRecipe values. Find and names go through LoadFilesOnce, which feeds
 * the listed files to Load; Load parses a whole file through ReadRecipe before touching the map.
 * Bad input ends in LoadContext::Fail, and the readers count on that call not returning. The same
 * Load also serves a validation check, which empties the map before and after its run.
 */
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/LoadContext.h"
#include "engine/data/NamedValue.h"
#include "engine/data/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

using Kind = TextureRecipe::Kind;

struct State {
    // The transparent std::less<> lets Find look up a string_view without building a std::string.
    // Being ordered, the map also makes names() and the list in Require's message come out sorted.
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    // Kept apart from the map because a project without texture files also counts as read, and
    // because Load may have added textures before the first lookup.
    bool filesRead = false;
};

State& Library() {
    // Built on the first call, so code running during static initialisation can reach it whatever
    // order the source files are initialised in.
    static State state;
    return state;
}

constexpr std::pair<std::string_view, Kind> kKindNames[] = {
    {"gradient", Kind::Gradient}, {"noise", Kind::Noise}, {"softDisc", Kind::SoftDisc}, {"streak", Kind::Streak},
    {"flake", Kind::Flake},       {"spark", Kind::Spark}, {"bricks", Kind::Bricks},     {"word", Kind::Word},
};

// The fields each kind reads beyond kind, size, width, height, colors and repeat.
std::set<std::string_view> OwnFields(Kind kind) {
    // A field listed here must also have a parsing branch in ReadRecipe; one without would be
    // accepted and ignored. The views point at string literals, so they outlive the set.
    switch (kind) {
        case Kind::Noise: return {"scale", "seed"};
        case Kind::Bricks: return {"scale", "columns", "lit", "seed"};
        case Kind::Word: return {"text"};
        default: return {};
    }
}

int ReadSize(const nlohmann::json& v, LoadContext& ctx) {
    // The integer test comes first, so get<int>() is not asked of a string or an object. It also
    // refuses 64.0, which the JSON library holds as a floating-point number.
    if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 1024)
        ctx.Fail("expected a whole number of texels in 1..1024, got " + v.dump());
    return v.get<int>();
}

glm::vec4 ReadColor(const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4) ctx.Fail("expected a colour of 3 or 4 numbers, got " + v.dump());
    // Starting from all ones makes alpha optional: [1, 0, 0] becomes the opaque (1, 0, 0, 1). The
    // length check above keeps the index within the four channels.
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || v[i].get<float>() < 0.0f || v[i].get<float>() > 1.0f)
            ctx.Fail("colour channels lie in 0..1, got " + v.dump());
        c[static_cast<int>(i)] = v[i].get<float>();
    }
    return c;
}

TextureRecipe ReadRecipe(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a recipe object, got " + j.dump());
    TextureRecipe r;
    {
        // The kind has to be known before the loop, since it decides which fields are allowed, and
        // the JSON object yields its keys in sorted order: "colors" and "columns" would come
        // before "kind".
        LoadContext::SubField part(ctx, ".kind");
        if (!j.contains("kind")) ctx.Fail("every texture needs a kind");
        ReadNamedValue(j["kind"], r.kind, ctx, kKindNames, "texture kind");
    }
    const std::set<std::string_view> own = OwnFields(r.kind);
    for (const auto& [key, value] : j.items()) {
        LoadContext::SubField part(ctx, "." + key);
        if (key == "kind") continue;
        if (key == "size") r.width = r.height = ReadSize(value, ctx);
        else if (key == "width") r.width = ReadSize(value, ctx);
        else if (key == "height") r.height = ReadSize(value, ctx);
        else if (key == "repeat") {
            if (!value.is_boolean()) ctx.Fail("expected true or false, got " + value.dump());
            r.repeat = value.get<bool>();
        } else if (key == "colors") {
            // An empty list is refused, so a recipe with a "colors" field has at least one colour.
            // Leaving the field out is fine: the drawing code then falls back to its own colours.
            if (!value.is_array() || value.empty()) ctx.Fail("expected a list of colours, got " + value.dump());
            for (std::size_t i = 0; i < value.size(); ++i) {
                LoadContext::SubField item(ctx, "[" + std::to_string(i) + "]");
                r.colors.push_back(ReadColor(value[i], ctx));
            }
        } else if (!own.contains(key)) {
            ctx.Fail("unknown field for this kind of texture");
        } else if (key == "scale") {
            if (!value.is_number() || value.get<float>() < 1.0f || value.get<float>() > 256.0f)
                ctx.Fail("expected a number in 1..256, got " + value.dump());
            r.scale = value.get<float>();
        } else if (key == "columns") {
            r.columns = ReadSize(value, ctx);
        } else if (key == "lit") {
            if (!value.is_number() || value.get<float>() < 0.0f || value.get<float>() > 1.0f)
                ctx.Fail("expected a share in 0..1, got " + value.dump());
            r.lit = value.get<float>();
        } else if (key == "seed") {
            if (!value.is_number_unsigned()) ctx.Fail("expected a whole number of 0 or more, got " + value.dump());
            r.seed = value.get<std::uint32_t>();
        } else if (key == "text") {
            if (!value.is_string() || value.get<std::string>().empty() || value.get<std::string>().size() > 24)
                ctx.Fail("expected a short word (1 to 24 characters), got " + value.dump());
            r.text = value.get<std::string>();
        }
    }
    return r;
}

std::vector<std::string> CheckTextureFiles(const std::filesystem::path&) {
    std::vector<std::string> errors;
    // Textures already loaded would make every file fail as a duplicate, so the check starts from
    // an empty library. It calls Load itself rather than LoadFilesOnce, to catch errors file by
    // file: one bad file does not hide those in the next. The library fills up along the way, so a
    // name used in two files is found too.
    TextureLibrary::Clear();
    for (const std::string& path : Resources::ListFiles("textures", ".json")) {
        try {
            TextureLibrary::Load(Resources::LoadJson(path), path);
        } catch (const DataError& e) {
            errors.emplace_back(e.what());
        }
    }
    // Leaves nothing of the check behind and resets filesRead, so the next lookup reads the files
    // afresh.
    TextureLibrary::Clear();
    return errors;
}

// The comma expression registers the check while this constant is initialised and then yields
// true, simply to give the constant a value.
const bool kTextureCheckRegistered = (DataValidator::RegisterCheck("textures", CheckTextureFiles), true);

}  // namespace

void TextureLibrary::Load(const nlohmann::json& j, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    // The size test refuses any other top-level key beside "textures".
    if (!j.is_object() || !j.contains("textures") || !j["textures"].is_object() || j.size() != 1)
        ctx.Fail("expected {\"textures\": {\"Name\": recipe, ...}}");
    std::vector<std::shared_ptr<Texture>> read;
    for (const auto& [name, recipe] : j["textures"].items()) {
        ctx.objectPath = "texture '" + name + "'";
        if (Library().textures.contains(name) ||
            std::any_of(read.begin(), read.end(), [&](const auto& t) { return t->name() == name; }))
            ctx.Fail("a texture of this name is already loaded");
        // Collected in a local list first: if a later recipe fails, the exception drops the list
        // and the library is as it was before the call.
        read.push_back(std::make_shared<Texture>(name, ReadRecipe(recipe, ctx)));
    }
    // std::move is only a cast here, so name() can still be read in the same call; the pointer is
    // given up when the map builds its entry.
    for (auto& texture : read) Library().textures.emplace(texture->name(), std::move(texture));
}

void TextureLibrary::LoadFilesOnce() {
    // With no resource root yet, the flag stays false, so a lookup made after the root is set
    // still reads the files.
    if (Library().filesRead || Resources::root().empty()) return;
    // Set before reading: when a file throws, later lookups do not try again until Clear, and they
    // see just the textures loaded before the failure.
    Library().filesRead = true;
    for (const std::string& path : Resources::ListFiles("textures", ".json")) Load(Resources::LoadJson(path), path);
}

std::shared_ptr<Texture> TextureLibrary::Find(std::string_view name) {
    LoadFilesOnce();
    const auto it = Library().textures.find(name);
    return it == Library().textures.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> TextureLibrary::Require(std::string_view name, LoadContext& ctx, std::string_view where) {
    if (auto texture = Find(name)) return texture;
    std::string known;
    // names() may be called freely here, as Find has already been through LoadFilesOnce. No return
    // follows Fail, because it must leave by throwing.
    for (const std::string& n : names()) known += (known.empty() ? "" : ", ") + n;
    ctx.Fail(std::string(where) + "unknown texture '" + std::string(name) + "' (known: " + (known.empty() ? "none" : known) + ")");
}

std::vector<std::string> TextureLibrary::names() {
    LoadFilesOnce();
    std::vector<std::string> out;
    for (const auto& entry : Library().textures) out.push_back(entry.first);
    return out;
}

// Replacing the whole State resets filesRead along with the map. Textures that callers still hold
// through their shared_ptr stay alive.
void TextureLibrary::Clear() { Library() = State{}; }

}  // namespace engine
