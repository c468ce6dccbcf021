/*
 * Checks that the 3D vehicles on the score panel and the new record screen are drawn inside their
 * 2D slots and vanish when the screen closes. Slot and model are seen by different cameras, so
 * both are reduced to boxes in screen pixels and compared there. The model is the first child of a
 * holder object, which is filled once its panel has been opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// Starts inverted, with min above max, so the first point added sets both corners. A box that
// received no points counts as held by any normal box, so callers must make sure something was
// added.
struct ScreenBox {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    void Add(const glm::vec3& p) {
        min = glm::min(min, glm::vec2(p));
        max = glm::max(max, glm::vec2(p));
    }
    // Edges are inclusive: a box that touches the border still fits.
    bool Holds(const ScreenBox& inner) const {
        return inner.min.x >= min.x && inner.min.y >= min.y && inner.max.x <= max.x && inner.max.y <= max.y;
    }
};

// Keeps only the renderers that are also in the engine's live list, so a hidden model gives an
// empty result even though its components still exist.
std::vector<engine::MeshRenderer*> DrawnParts(engine::GameObject& model) {
    std::vector<engine::MeshRenderer*> parts = model.GetComponentsInChildren<engine::MeshRenderer>();
    std::erase_if(parts, [](const engine::MeshRenderer* part) {
        return std::find(engine::MeshRenderer::live().begin(), engine::MeshRenderer::live().end(), part) ==
               engine::MeshRenderer::live().end();
    });
    return parts;
}

class GuiModelPlacementTest : public testing_support::GameSceneFixture {
protected:
    static GUIController& Gui() { return *GUIController::Instance(); }
    static const engine::Camera& View() { return *Gui().cameraGUI3D->GetComponent<engine::Camera>(); }

    // The widget's rectangle on screen through the GUI camera.
    static ScreenBox ScreenRectOf(const engine::UIWidget& widget) {
        const engine::Camera& gui = *Gui().cameraGUI->GetComponent<engine::Camera>();
        const engine::UIRect rect = widget.localRect();
        const glm::mat4& world = widget.transform()->localToWorldMatrix();
        ScreenBox box;
        // All four corners are projected, not just min and max, because a rotated widget can have
        // its screen extremes at the other two.
        for (const glm::vec2 corner : {rect.min, rect.max, glm::vec2(rect.min.x, rect.max.y), glm::vec2(rect.max.x, rect.min.y)})
            box.Add(gui.WorldToScreenPoint(glm::vec3(world * glm::vec4(corner, 0.0f, 1.0f))));
        return box;
    }

    // Every drawn part of the model on screen through the GUI-3D camera, each on a layer it draws.
    static ScreenBox ScreenBoxOf(engine::GameObject& model) {
        ScreenBox box;
        for (const engine::MeshRenderer* part : DrawnParts(model)) {
            EXPECT_NE(View().cullingMask() & (1u << part->gameObject()->layer), 0u) << part->gameObject()->name;
            const engine::Bounds bounds = part->bounds();
            // Bits 0, 1 and 2 of the counter choose the sign on x, y and z, which visits each
            // corner of the bounds once. Corner 5 is binary 101 and gives (+1, -1, +1).
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
                const glm::vec3 p = View().WorldToScreenPoint(bounds.center + sign * bounds.extents);
                // Depth must lie between the clip planes; a point outside them still projects to a
                // pixel but would not be drawn.
                EXPECT_GT(p.z, View().nearClipPlane()) << part->gameObject()->name;
                EXPECT_LT(p.z, View().farClipPlane()) << part->gameObject()->name;
                box.Add(p);
            }
        }
        return box;
    }

    // The holder must have a child before this is called: the expectation records a failure but
    // does not stop the lookup that follows.
    static engine::GameObject& StagedModel(const engine::GameObject* holder) {
        EXPECT_GT(holder->transform()->childCount(), 0) << holder->name;
        return *holder->transform()->GetChild(0)->gameObject();
    }

    static void ExpectShownInside(engine::GameObject& model, const engine::UIWidget& slot) {
        // Without this check a model with no drawn parts would leave an inverted box and pass the
        // containment test.
        ASSERT_FALSE(DrawnParts(model).empty()) << model.name;
        const ScreenBox inside = ScreenBoxOf(model);
        const ScreenBox rect = ScreenRectOf(slot);
        EXPECT_TRUE(rect.Holds(inside)) << model.name << " spans (" << inside.min.x << ", " << inside.min.y << ")-("
                                        << inside.max.x << ", " << inside.max.y << "), its slot (" << rect.min.x << ", "
                                        << rect.min.y << ")-(" << rect.max.x << ", " << rect.max.y << ")";
        // Big enough to be seen: at least a third of the slot across.
        EXPECT_GT(inside.max.x - inside.min.x, (rect.max.x - rect.min.x) / 3.0f) << model.name;
    }
};

TEST_F(GuiModelPlacementTest, TheScorePanelsVehicleShowsInsideItsSlotUntilThePanelCloses) {
    LoadMenu();
    Gui().OpenPanelScore();
    engine::GameObject& model = StagedModel(Gui().skinScore3D);
    // The score holder has no separate slot field here, so the slot is the widget on its parent
    // object.
    const auto* slot = Gui().skinScore3D->transform()->parent()->gameObject()->GetComponent<engine::UIWidget>();
    ASSERT_NE(slot, nullptr);
    ExpectShownInside(model, *slot);

    Gui().OpenPanelIni();
    // The same model reference is read after closing, so closing must hide the model and not free
    // it at once.
    EXPECT_TRUE(DrawnParts(model).empty());
}

TEST_F(GuiModelPlacementTest, TheNewRecordScreensVehicleShowsOverItsBackUntilTheScreenCloses) {
    LoadMenu();
    Gui().OpenPanelInfoRecord();
    engine::GameObject& model = StagedModel(Gui().skinRecord3D);
    ASSERT_NE(Gui().skinRecordBack, nullptr);
    // Here the slot is a widget the controller refers to directly, not the holder's parent.
    ExpectShownInside(model, *Gui().skinRecordBack);

    Gui().ClosePanelInfoRecord();
    EXPECT_TRUE(DrawnParts(model).empty());
}

}  // namespace
