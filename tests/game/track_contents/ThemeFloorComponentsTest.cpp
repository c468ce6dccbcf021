/*
 * Checks three components that dress or switch objects according to the road's theme. Each test
 * sets up its component while the owning object is inactive and then activates it, so that
 * enabling finds the fields filled in and the theme chosen. The material tests share one floor
 * table and tell by material name which row was used. A starting floor also answers the road's
 * theme event while it is enabled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/track/PatternSystem.h"
#include "game/track_contents/EnableDependingOnTheme.h"
#include "game/track_contents/FloorMaterialSelector.h"
#include "game/track_contents/SelectCrossMaterialsAccordingToTheme.h"
#include "game/track_contents/SetStartingFloorMaterial.h"
#include "tests/support/TrackFixture.h"

namespace {

std::shared_ptr<engine::Material> Named(const char* name) { return std::make_shared<engine::Material>(name); }

// A floor asset with a default row and two theme rows, the second setting only its floor.
class ThemeFloorComponentsTest : public testing_support::TrackFixture {
protected:
    // Each material gets its own name, so a wrong slot or row shows up in a name comparison. The
    // row index is the theme number: theme 0 reads the first row and theme 1 the second, whose
    // cross materials stay null.
    void SetUp() override {
        TrackFixture::SetUp();
        floors = std::make_shared<FloorMaterialSelector>();
        floors->defaultFloor.defaultMaterial = Named("DefaultFloor");
        floors->defaultFloor.crossCenterMaterial = Named("DefaultCentre");
        floors->defaultFloor.crossSideMaterial = Named("DefaultSide");
        FloorMaterialSelector::ThemeFloorMaterials first;
        first.defaultMaterial = Named("FirstFloor");
        first.crossCenterMaterial = Named("FirstCentre");
        first.crossSideMaterial = Named("FirstSide");
        FloorMaterialSelector::ThemeFloorMaterials second;
        second.defaultMaterial = Named("SecondFloor");
        floors->floorMaterialsByTheme = {first, second};
    }
    engine::MeshRenderer* Piece(const char* name, engine::GameObject* parent) {
        engine::MeshRenderer* r = Make(name, parent->transform())->AddComponent<engine::MeshRenderer>();
        return r;
    }
    std::shared_ptr<FloorMaterialSelector> floors;
};

TEST_F(ThemeFloorComponentsTest, AStartingFloorWearsTheThemeWhenEnabledAndFollowsThemeChangesOnlyWhileEnabled) {
    engine::GameObject* floor = Make("StartFloor");
    engine::MeshRenderer* road = Piece("Road", floor);
    engine::MeshRenderer* hidden = Piece("Hidden", floor);
    // Switched off before the floor is enabled, because the choice of pieces is made at that
    // moment.
    hidden->gameObject()->SetActive(false);
    // The floor is off while the component is added, otherwise it could be enabled before its
    // selector is assigned.
    floor->SetActive(false);
    floor->AddComponent<SetStartingFloorMaterial>()->floorMaterialSelector = floors;
    Road().theme = 1;
    floor->SetActive(true);
    ASSERT_NE(road->sharedMaterial(), nullptr);
    EXPECT_EQ(road->sharedMaterial()->name, "SecondFloor");
    EXPECT_EQ(hidden->sharedMaterial(), nullptr) << "only the pieces switched on";
    // Assigning the theme is a plain write, so the event is raised by hand. The table has two
    // rows, which puts theme 5 past its end.
    Road().theme = 5;
    Road().OnThemeChanged.Raise();
    EXPECT_EQ(road->sharedMaterial()->name, "DefaultFloor") << "a theme past the table falls back";
    floor->SetActive(false);
    // Theme 0 would give "FirstFloor", so keeping "DefaultFloor" shows that the disabled floor
    // ignored the event.
    Road().theme = 0;
    Road().OnThemeChanged.Raise();
    EXPECT_EQ(road->sharedMaterial()->name, "DefaultFloor");
}

TEST_F(ThemeFloorComponentsTest, ACrossingTakesItsThemesCrossMaterialsFallingBackPerMaterial) {
    engine::GameObject* cross = Make("Cross");
    engine::MeshRenderer* centre = Piece("Centre", cross);
    engine::MeshRenderer* side = Piece("Side", cross);
    cross->SetActive(false);
    auto* selector = cross->AddComponent<SelectCrossMaterialsAccordingToTheme>();
    selector->floorMaterialSelector = floors;
    selector->centerRenderers = {centre};
    selector->sideRenderers = {side};
    // Theme 1 has a row but no cross materials, so each one is taken from the default row; theme
    // -1 lies below the table and gets the default row too. Switching the crossing off after each
    // pass makes the next activation choose again.
    for (const auto& [theme, centreName, sideName] :
         {std::tuple{0, "FirstCentre", "FirstSide"}, std::tuple{1, "DefaultCentre", "DefaultSide"},
          std::tuple{-1, "DefaultCentre", "DefaultSide"}}) {
        Road().theme = theme;
        cross->SetActive(true);
        ASSERT_NE(centre->sharedMaterial(), nullptr);
        EXPECT_EQ(centre->sharedMaterial()->name, centreName) << theme;
        EXPECT_EQ(side->sharedMaterial()->name, sideName) << theme;
        cross->SetActive(false);
    }
}

TEST_F(ThemeFloorComponentsTest, ThemeOnlySceneryShowsInItsThemesAndAnEmptyListHidesIt) {
    engine::GameObject* holder = Make("Holder");
    // The crane is not a child of the holder, so its own active flag changes only when it is set
    // directly, by the component or by the test.
    engine::GameObject* crane = Make("Crane");
    holder->SetActive(false);
    auto* only = holder->AddComponent<EnableDependingOnTheme>();
    only->targetObjects = {crane};
    only->themesWhereTargetsWillBeEnabled = {2};
    Road().theme = 2;
    holder->SetActive(true);
    EXPECT_TRUE(crane->activeSelf());
    holder->SetActive(false);
    // The holder is switched off and on around each theme change because the theme is applied on
    // enabling.
    Road().theme = 0;
    holder->SetActive(true);
    EXPECT_FALSE(crane->activeSelf());
    holder->SetActive(false);
    only->themesWhereTargetsWillBeEnabled.clear();
    Road().theme = 2;
    // The previous step left the crane off; it is switched on again so that the last check can
    // only pass if the empty list hides it.
    crane->SetActive(true);
    holder->SetActive(true);
    EXPECT_FALSE(crane->activeSelf());
}

}  // namespace
