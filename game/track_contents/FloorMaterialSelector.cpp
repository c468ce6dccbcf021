/*
 * Finds the floor material for a theme and loads the asset that holds them. The four theme getters
 * differ only in the member pointer they hand to Pick, which tries the theme's own row and then
 * the default row. Load reads the JSON into a new selector and checks it before handing it out, so
 * a loaded selector has something to fall back to in each slot. The codec at the end lets a field
 * of another object name the asset by its path.
 */
#include "game/track_contents/FloorMaterialSelector.h"

#include "engine/data/Resources.h"
#include "engine/data/JsonExcerpt.h"
#include "engine/data/LoadContext.h"

BV_REFLECT_STRUCT(FloorMaterialSelector::ThemeFloorMaterials,
                  BV_FIELD(FloorMaterialSelector::ThemeFloorMaterials, defaultMaterial),
                  BV_FIELD(FloorMaterialSelector::ThemeFloorMaterials, transitionWithTunnelMaterial),
                  BV_FIELD(FloorMaterialSelector::ThemeFloorMaterials, crossCenterMaterial),
                  BV_FIELD(FloorMaterialSelector::ThemeFloorMaterials, crossSideMaterial))

BV_REFLECT_STRUCT(FloorMaterialSelector, BV_FIELD(FloorMaterialSelector, tunnelFloorMaterial),
                  BV_FIELD(FloorMaterialSelector, defaultFloor), BV_FIELD(FloorMaterialSelector, floorMaterialsByTheme))

const std::shared_ptr<engine::Material>& FloorMaterialSelector::Pick(int themeId, Slot slot) const {
    // With three rows, ids 0 to 2 have a row of their own, while -1 and 3 go straight to the
    // default row.
    if (themeId >= 0 && themeId < static_cast<int>(floorMaterialsByTheme.size())) {
        // `slot` picks the same member out of whichever row is used. An unset material here does
        // not end the search: it drops through to the default row.
        const auto& material = floorMaterialsByTheme[static_cast<std::size_t>(themeId)].*slot;
        if (material) return material;
    }
    // A reference into the selector is returned, so it must not outlive the selector or a change
    // to its rows.
    return defaultFloor.*slot;
}

const std::shared_ptr<engine::Material>& FloorMaterialSelector::GetMaterialForTheme(int themeId) const {
    return Pick(themeId, &ThemeFloorMaterials::defaultMaterial);
}

const std::shared_ptr<engine::Material>& FloorMaterialSelector::GetTransitionMaterialBetweenTunnelAndTheme(
    int themeId) const {
    return Pick(themeId, &ThemeFloorMaterials::transitionWithTunnelMaterial);
}

const std::shared_ptr<engine::Material>& FloorMaterialSelector::GetCrossCenterMaterialForTheme(int themeId) const {
    return Pick(themeId, &ThemeFloorMaterials::crossCenterMaterial);
}

const std::shared_ptr<engine::Material>& FloorMaterialSelector::GetCrossSideMaterialForTheme(int themeId) const {
    return Pick(themeId, &ThemeFloorMaterials::crossSideMaterial);
}

std::shared_ptr<FloorMaterialSelector> FloorMaterialSelector::Load(const std::string& path) {
    auto selector = std::make_shared<FloorMaterialSelector>();
    engine::LoadContext ctx;
    // Set before reading, so that errors in the fields can name the file.
    ctx.file = path;
    engine::FieldCodec<FloorMaterialSelector>::Read(engine::Resources::LoadJson(path), *selector, ctx);
    selector->CheckLoaded(ctx);
    return selector;
}

// Every theme falls back to the default row, so an unset material there would leave a floor
// piece without one.
void FloorMaterialSelector::CheckLoaded(engine::LoadContext& ctx) const {
    // Pointers to the members, so the check looks at the loaded values without copying the shared
    // pointers. Theme rows are not listed, since a gap in them is allowed.
    const std::pair<const char*, const std::shared_ptr<engine::Material>*> required[] = {
        {"tunnelFloorMaterial", &tunnelFloorMaterial},
        {"defaultFloor.defaultMaterial", &defaultFloor.defaultMaterial},
        {"defaultFloor.transitionWithTunnelMaterial", &defaultFloor.transitionWithTunnelMaterial},
        {"defaultFloor.crossCenterMaterial", &defaultFloor.crossCenterMaterial},
        {"defaultFloor.crossSideMaterial", &defaultFloor.crossSideMaterial},
    };
    for (const auto& [name, material] : required) {
        if (*material) continue;
        ctx.field = name;
        ctx.Fail("must be set: floors of every theme fall back to it");
    }
}

namespace engine {

// A null clears the field and a string is loaded as a path. Each read builds its own selector, so
// two fields that name the same path do not share one object.
void FieldCodec<std::shared_ptr<FloorMaterialSelector>>::Read(const nlohmann::json& j,
                                                               std::shared_ptr<FloorMaterialSelector>& out,
                                                               LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of a floor material asset, got " + engine::JsonExcerpt::Of(j));
    try {
        out = FloorMaterialSelector::Load(j.get<std::string>());
    } catch (const DataError& e) {
        // An error inside the asset is reported again through the outer context, which ties it to
        // the field that named the asset.
        ctx.Fail(e.what());
    }
}

}  // namespace engine
