#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/render/RenderFieldCodecs.h"

namespace engine {
class LoadContext;
class Material;
}  // namespace engine

// The data asset of floor materials: one row per theme id (plain floor, the piece that
// joins a tunnel, crossing centre and side) and the tunnel floor, with a fall-back row.
// Written as a JSON file of its fields; a field of this type names that file, e.g.
//   "floorMaterialSelector": "settings/FloorMaterialSelector.json"
class FloorMaterialSelector {
    BV_STRUCT(FloorMaterialSelector)
    struct ThemeFloorMaterials {
        BV_STRUCT(ThemeFloorMaterials)
        std::shared_ptr<engine::Material> defaultMaterial;
        std::shared_ptr<engine::Material> transitionWithTunnelMaterial;
        std::shared_ptr<engine::Material> crossCenterMaterial;
        std::shared_ptr<engine::Material> crossSideMaterial;
    };

    std::shared_ptr<engine::Material> tunnelFloorMaterial;
    ThemeFloorMaterials defaultFloor;
    std::vector<ThemeFloorMaterials> floorMaterialsByTheme;

    // Each falls back to the default row when the theme has no row or its row leaves
    // that material unset.
    const std::shared_ptr<engine::Material>& GetMaterialForTheme(int themeId) const;
    const std::shared_ptr<engine::Material>& GetTransitionMaterialBetweenTunnelAndTheme(int themeId) const;
    const std::shared_ptr<engine::Material>& GetCrossCenterMaterialForTheme(int themeId) const;
    const std::shared_ptr<engine::Material>& GetCrossSideMaterialForTheme(int themeId) const;
    const std::shared_ptr<engine::Material>& TunnelFloorMaterial() const { return tunnelFloorMaterial; }

    // Reads the asset file; bad data is a DataError naming the file and the field, and so is
    // an unset tunnel material or an unset material of the default row.
    static std::shared_ptr<FloorMaterialSelector> Load(const std::string& path);
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    using Slot = std::shared_ptr<engine::Material> ThemeFloorMaterials::*;
    const std::shared_ptr<engine::Material>& Pick(int themeId, Slot slot) const;
};

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<FloorMaterialSelector>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<FloorMaterialSelector>& out, LoadContext& ctx);
    static void Copy(const std::shared_ptr<FloorMaterialSelector>& src, std::shared_ptr<FloorMaterialSelector>& dst,
                     CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
