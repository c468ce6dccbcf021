/*
 * Checks how the renderers of a frame are grouped into instanced draw batches, and that the skybox
 * and runs of overlay quads add to the draw-call count. The tests put boxes in front of the
 * fixture's camera, step a frame, then read the call total from the render system and the batches
 * from its first view. Both describe the last frame stepped, so a change to the scene shows up
 * after the next StepFrames. Boxes share a material by holding the same pointer, which is why the
 * tests make their materials once and hand them out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/OverlaySource.h"
#include "engine/render/OverlayTexture.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

// Red tells the materials apart. An alpha below one is what makes a material see-through in these
// tests; the default of one leaves it opaque.
std::shared_ptr<engine::Material> Colored(float r, float alpha = 1.0f) {
    auto m = std::make_shared<engine::Material>();
    m->SetColor("_Color", glm::vec4(r, 0.5f, 0.5f, alpha));
    return m;
}

class DrawBatchTest : public render_tests::RenderTestScene {
protected:
    void SetUp() override {
        RenderTestScene::SetUp();
        camera = MakeCamera(glm::vec3(0.0f));
    }

    // A box in view at depth z, `x` to the side.
    engine::MeshRenderer* Box(float x, float z, std::shared_ptr<engine::Material> material, bool mirrored = false) {
        engine::MeshRenderer* r = MakeBox({x, 0.0f, z});
        r->SetSharedMaterial(std::move(material));
        // A negative scale on one axis turns the triangles' winding round, so a mirrored box
        // cannot share an instanced call with a plain one.
        if (mirrored) r->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
        return r;
    }

    // Needs a frame stepped with the camera in place, since front() on an empty list is undefined.
    const engine::RenderView& View() const { return render->views().front(); }

    engine::Camera* camera = nullptr;
};

// Renderers that share a mesh, a material and a winding go in one instanced call.
TEST_F(DrawBatchTest, RepeatedMeshAndMaterialPairsDrawInOneCall) {
    struct Case {
        const char* name;
        std::vector<int> materials;  // per box: which material
        std::vector<bool> mirrored;
        int calls;
    };
    // Opaque boxes may be reordered, so the interleaved 0,1,0,1,0 makes two calls, of three and
    // two boxes, not five. With one of three mirrored, the two plain boxes share a call and the
    // mirrored one takes the second.
    const std::vector<Case> cases = {
        {"five of one kind", {0, 0, 0, 0, 0}, {false, false, false, false, false}, 1},
        {"two kinds, interleaved", {0, 1, 0, 1, 0}, {false, false, false, false, false}, 2},
        {"one mirrored among them", {0, 0, 0}, {false, true, false}, 2},
        {"three kinds", {2, 1, 0}, {false, false, false}, 3},
    };
    const std::vector<std::shared_ptr<engine::Material>> materials = {Colored(0.1f), Colored(0.2f), Colored(0.3f)};
    for (const Case& c : cases) {
        std::vector<engine::MeshRenderer*> boxes;
        // Five boxes run from x = -2 to 2 at depth 10, which keeps them in view; a culled box
        // would upset both the call count and the instance sum.
        for (std::size_t i = 0; i < c.materials.size(); ++i)
            boxes.push_back(Box(static_cast<float>(i) - 2.0f, 10.0f, materials[static_cast<std::size_t>(c.materials[i])],
                                c.mirrored[i]));
        StepFrames(1);
        EXPECT_EQ(render->drawCalls(), c.calls) << c.name;
        // The call count alone would not notice a box that was dropped or drawn twice, so the
        // instances are added up as well.
        std::size_t instances = 0;
        for (const engine::DrawBatch& b : View().batches) instances += b.count;
        EXPECT_EQ(instances, boxes.size()) << c.name << ": every box is drawn once";
        // The boxes must be gone before the next case starts, or they would add to its calls and
        // instances.
        for (engine::MeshRenderer* b : boxes) engine::Object::Destroy(b->gameObject());
        StepFrames(1);
    }
}

// See-through renderers keep their far-to-near order: only neighbours of one kind share a call.
TEST_F(DrawBatchTest, SeeThroughBatchesKeepFarToNearOrder) {
    const auto glass = Colored(0.1f, 0.5f);
    const auto smoke = Colored(0.9f, 0.5f);
    Box(0.0f, 30.0f, glass);
    Box(0.0f, 20.0f, glass);
    Box(0.0f, 15.0f, smoke);
    Box(0.0f, 10.0f, glass);
    Box(2.0f, 12.0f, Colored(0.3f));  // opaque: first, whatever its depth
    StepFrames(1);

    // Depths 30 and 20 are both glass and adjacent, so they merge; smoke at 15 breaks the run and
    // glass at 10 starts another. Joining all three glass boxes would blend the nearest one before
    // the smoke behind it.
    const auto& batches = View().batches;
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_FALSE(batches[0].seeThrough);
    EXPECT_EQ(batches[1].material, glass.get());
    EXPECT_EQ(batches[1].count, 2u) << "the two farthest, one after the other";
    EXPECT_EQ(batches[2].material, smoke.get());
    EXPECT_EQ(batches[3].material, glass.get());
    EXPECT_EQ(batches[3].count, 1u);
}

// An empty image with a fixed version is enough here, because the overlay test depends on which
// texture object a quad points to and not on its pixels.
class Picture final : public engine::OverlayTexture {
public:
    std::uint64_t version() const override { return 1; }
    const engine::Image& image() const override { return image_; }

private:
    engine::Image image_;
};

// Quads of one texture in a row are one call; a change of texture starts the next.
class QuadSource final : public engine::OverlaySource {
public:
    explicit QuadSource(std::vector<const engine::OverlayTexture*> textures) : textures_(std::move(textures)) {
        RegisterOverlay();
    }
    ~QuadSource() { UnregisterOverlay(); }
    void CollectOverlay(std::vector<engine::OverlayQuad>& out) override {
        for (const engine::OverlayTexture* t : textures_) {
            engine::OverlayQuad q;
            q.texture = t;
            out.push_back(q);
        }
    }

private:
    // Borrowed, not owned: the textures must outlive the frames in which this source is collected.
    std::vector<const engine::OverlayTexture*> textures_;
};

TEST_F(DrawBatchTest, TheSkyAndTheOverlayRunsAreCounted) {
    Box(0.0f, 10.0f, Colored(0.1f));
    StepFrames(1);
    ASSERT_EQ(render->drawCalls(), 1);

    engine::RenderSettings::SetSkybox(std::make_shared<engine::Material>());
    camera->SetClearFlags(engine::Camera::ClearFlags::Skybox);
    // Declared before the source that points at them, so they are destroyed after it has
    // unregistered.
    const Picture a, b;
    const QuadSource ui({&a, &a, &b, &a});
    StepFrames(1);
    // The box and the sky take one call each. The quads a, a, b, a form three runs: the first two
    // share a call, and the last a cannot rejoin them across b.
    EXPECT_EQ(render->drawCalls(), 1 + 1 + 3);
}

}  // namespace
