#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The project's named tags, 32 numbered layers and the layer contact matrix. Physics
// consults the matrix for every pair. The data layer reads them from
// data/settings/tags_layers.json (TagsAndLayersReader).
class TagsAndLayers {
public:
    static constexpr int kLayerCount = 32;

    struct Settings {
        std::vector<std::string> tags;
        std::array<std::string, kLayerCount> layers;
        std::array<std::uint32_t, kLayerCount> ignore{};  // bit b of row a: a and b never touch
    };
    // The built-in tags and layers, with every pair of layers touching.
    static Settings Defaults();
    // Replaces the settings as a whole.
    static void Apply(Settings settings);
    static void ResetToDefaults();

    static bool IsTag(std::string_view tag);
    static const std::vector<std::string>& tags();

    static std::string LayerToName(int layer);
    static int NameToLayer(std::string_view name);  // -1 when unknown
    // Bit mask of the named layers; throws std::invalid_argument for an unknown name.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

    static bool GetIgnoreLayerCollision(int a, int b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool LayersCollide(int a, int b) { return !GetIgnoreLayerCollision(a, b); }

private:
    static Settings& state();
};

}  // namespace engine
