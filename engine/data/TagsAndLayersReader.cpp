/*
 * Reads tag and layer settings from JSON on top of the built-in defaults. Read works on a copy and
 * throws a DataError at the first bad value; Load applies the copy only once it is complete, so a
 * bad file leaves the current settings as they were. Layers are read before the collision pairs,
 * because the pairs name layers that the same file may define. Unknown top-level keys are passed
 * over.
 */
#include "engine/data/TagsAndLayersReader.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"

namespace engine {

TagsAndLayers::Settings TagsAndLayersReader::Read(const nlohmann::json& j, const std::string& file) {
    constexpr int kLayerCount = TagsAndLayers::kLayerCount;
    TagsAndLayers::Settings next = TagsAndLayers::Defaults();
    // The object path stays empty, since settings belong to no object.
    auto fail = [&](const std::string& field, const std::string& what) { throw DataError(file, "", field, what); };
    if (!j.is_object()) fail("", "expected an object with \"tags\", \"layers\" and \"ignoreCollisions\"");
    if (j.contains("tags")) {
        if (!j["tags"].is_array()) fail("tags", "expected an array of names");
        for (auto& t : j["tags"]) {
            if (!t.is_string() || t.get<std::string>().empty()) fail("tags", "expected non-empty names, got " + t.dump());
            // Tags extend the defaults; one that is already there is skipped, so repeats do no
            // harm.
            if (std::find(next.tags.begin(), next.tags.end(), t.get<std::string>()) == next.tags.end())
                next.tags.push_back(t.get<std::string>());
        }
    }
    if (j.contains("layers")) {
        if (!j["layers"].is_object()) fail("layers", "expected an object of layer number to name");
        for (auto& [key, value] : j["layers"].items()) {
            int index = -1;
            try {
                std::size_t used = 0;
                index = std::stoi(key, &used);
                // stoi stops at the first character that is no digit: "3x" gives 3 with one of two
                // characters used, and is turned back into -1. Text without a number, or one too
                // large for int, throws and leaves -1, so all of these meet the range error below.
                if (used != key.size()) index = -1;
            } catch (const std::exception&) {
            }
            if (index < 0 || index >= kLayerCount) fail("layers", "layer number '" + key + "' is not in 0..31");
            if (!value.is_string()) fail("layers", "layer " + key + " needs a name, got " + value.dump());
            next.layers[static_cast<std::size_t>(index)] = value.get<std::string>();
        }
    }
    if (j.contains("ignoreCollisions")) {
        if (!j["ignoreCollisions"].is_array()) fail("ignoreCollisions", "expected an array of [layer, layer] pairs");
        for (auto& pair : j["ignoreCollisions"]) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                fail("ignoreCollisions", "expected a pair of layer names, got " + pair.dump());
            int ab[2];
            for (int k = 0; k < 2; ++k) {
                const std::string n = pair[static_cast<std::size_t>(k)].get<std::string>();
                auto it = std::find(next.layers.begin(), next.layers.end(), n);
                // An empty name would otherwise match a layer that has no name.
                if (n.empty() || it == next.layers.end()) fail("ignoreCollisions", "unknown layer '" + n + "'");
                ab[k] = static_cast<int>(it - next.layers.begin());
            }
            // Both directions are set, so the masks stay symmetric: for layers 3 and 8, entry 3
            // gains bit 8 (0x100) and entry 8 gains bit 3 (0x8). A layer paired with itself
            // ignores its own kind.
            next.ignore[static_cast<std::size_t>(ab[0])] |= 1u << ab[1];
            next.ignore[static_cast<std::size_t>(ab[1])] |= 1u << ab[0];
        }
    }
    return next;
}

void TagsAndLayersReader::Load(const nlohmann::json& j, const std::string& file) { TagsAndLayers::Apply(Read(j, file)); }

}  // namespace engine
