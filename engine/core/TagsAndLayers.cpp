/*
 * Holds one process-wide settings value, built from the defaults on first use and replaced as a
 * whole by later calls. Tag and layer look-ups are linear searches through it. Layer contact is a
 * 32 by 32 bit matrix with one 32-bit row per layer.
 */
#include "engine/core/TagsAndLayers.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
const char* const kBuiltInTags[] = {"Untagged", "MainCamera", "Player", "EditorOnly", "Respawn", "Finish", "GameController"};
}  // namespace

// Slots without a name here, such as 3, hold empty strings, and the ignore rows start at zero.
TagsAndLayers::Settings TagsAndLayers::Defaults() {
    Settings s;
    s.tags.assign(std::begin(kBuiltInTags), std::end(kBuiltInTags));
    s.layers[0] = "Default";
    s.layers[1] = "TransparentFX";
    s.layers[2] = "Ignore Raycast";
    s.layers[4] = "Water";
    s.layers[5] = "UI";
    return s;
}

TagsAndLayers::Settings& TagsAndLayers::state() {
    static Settings s = Defaults();
    return s;
}

void TagsAndLayers::Apply(Settings settings) { state() = std::move(settings); }

void TagsAndLayers::ResetToDefaults() { state() = Defaults(); }

bool TagsAndLayers::IsTag(std::string_view tag) {
    const auto& t = state().tags;
    return std::find(t.begin(), t.end(), tag) != t.end();
}

const std::vector<std::string>& TagsAndLayers::tags() { return state().tags; }

std::string TagsAndLayers::LayerToName(int layer) {
    // An index out of range gives the same empty string as an unnamed layer.
    if (layer < 0 || layer >= kLayerCount) return {};
    return state().layers[static_cast<std::size_t>(layer)];
}

int TagsAndLayers::NameToLayer(std::string_view name) {
    // Unnamed slots are empty strings, so without this test an empty name would match the first of
    // them.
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
        // "Default" and "UI" are layers 0 and 5, so naming both gives 1 | 32 = 33 under the
        // defaults.
        mask |= 1u << layer;
    }
    return mask;
}

bool TagsAndLayers::GetIgnoreLayerCollision(int a, int b) {
    // Invalid layers count as ignored, so LayersCollide() answers false for them.
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return true;
    // Only row a is read, so a matrix passed to Apply() must already be symmetric.
    return (state().ignore[static_cast<std::size_t>(a)] >> b) & 1u;
}

void TagsAndLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto& m = state().ignore;
    // Both rows change together to keep the matrix symmetric: for layers 4 and 5, row 4 gets bit 5
    // and row 5 gets bit 4.
    if (ignore) {
        m[static_cast<std::size_t>(a)] |= 1u << b;
        m[static_cast<std::size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<std::size_t>(a)] &= ~(1u << b);
        m[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
}

}  // namespace engine
