#include "engine/core/TagsAndLayers.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/data/DataError.h"

namespace engine {

namespace {
const char* const kBuiltInTags[] = {"Untagged", "MainCamera", "Player", "EditorOnly", "Respawn", "Finish", "GameController"};

void ApplyDefaults(std::vector<std::string>& tags, std::array<std::string, TagsAndLayers::kLayerCount>& layers,
                   std::array<std::uint32_t, TagsAndLayers::kLayerCount>& ignore) {
    tags.assign(std::begin(kBuiltInTags), std::end(kBuiltInTags));
    layers = {};
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
    ignore = {};
}
}  // namespace

TagsAndLayers::State& TagsAndLayers::state() {
    static State s = [] {
        State st;
        ApplyDefaults(st.tags, st.layers, st.ignore);
        return st;
    }();
    return s;
}

void TagsAndLayers::ResetToDefaults() {
    State& s = state();
    ApplyDefaults(s.tags, s.layers, s.ignore);
}

void TagsAndLayers::Load(const nlohmann::json& j, const std::string& file) {
    State next;
    ApplyDefaults(next.tags, next.layers, next.ignore);
    auto fail = [&](const std::string& field, const std::string& what) { throw DataError(file, "", field, what); };
    if (!j.is_object()) fail("", "expected an object with \"tags\", \"layers\" and \"ignoreCollisions\"");
    if (j.contains("tags")) {
        if (!j["tags"].is_array()) fail("tags", "expected an array of names");
        for (auto& t : j["tags"]) {
            if (!t.is_string() || t.get<std::string>().empty()) fail("tags", "expected non-empty names, got " + t.dump());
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
                if (n.empty() || it == next.layers.end()) fail("ignoreCollisions", "unknown layer '" + n + "'");
                ab[k] = static_cast<int>(it - next.layers.begin());
            }
            next.ignore[static_cast<std::size_t>(ab[0])] |= 1u << ab[1];
            next.ignore[static_cast<std::size_t>(ab[1])] |= 1u << ab[0];
        }
    }
    state() = std::move(next);
}

bool TagsAndLayers::IsTag(std::string_view tag) {
    const auto& t = state().tags;
    return std::find(t.begin(), t.end(), tag) != t.end();
}

const std::vector<std::string>& TagsAndLayers::tags() { return state().tags; }

std::string TagsAndLayers::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return state().layers[static_cast<std::size_t>(layer)];
}

int TagsAndLayers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& l = state().layers;
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

std::uint32_t TagsAndLayers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) throw std::invalid_argument("unknown layer '" + std::string(n) + "'");
        mask |= 1u << layer;
    }
    return mask;
}

bool TagsAndLayers::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return true;
    return (state().ignore[static_cast<std::size_t>(a)] >> b) & 1u;
}

void TagsAndLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto& m = state().ignore;
    if (ignore) {
        m[static_cast<std::size_t>(a)] |= 1u << b;
        m[static_cast<std::size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<std::size_t>(a)] &= ~(1u << b);
        m[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
}

}  // namespace engine
