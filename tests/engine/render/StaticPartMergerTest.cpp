/*
 * Checks how static parts of a prefab are merged into one mesh and drawn through a
 * StaticMeshGroup. The tests load a stall, place copies of it in front of the camera and look its
 * parts up by path. Two lists show who draws: a part drawn alone is in MeshRenderer::live(), while
 * merged parts are left out of it and their group is in StaticMeshGroup::live(). The tests cover
 * which parts merge, where the merged mesh lands, how copies share draw calls, and how a copy goes
 * back to separate parts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_inverse.hpp>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticMeshGroup.h"
#include "tests/engine/data/DataFixture.h"
#include "tests/engine/data/DataTestComponents.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::StaticMeshGroup;

// Compares pointers, so it asks for this very object and not an equal one.
template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// tests/fixtures/data/merge: a stall whose wooden parts Left and Right (mirrored, below a bare
// Frame) are static, beside parts that must stay apart for one reason each.
class StaticPartMergerTest : public data_test::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // Selects the data directory, which has to happen before Copy or a test loads a prefab
        // from it.
        UseData("merge");
        engine::Application::SetScreenSize(540, 960);
        render = static_cast<engine::RenderSystem*>(world().AddSubsystem(engine::RenderSystem::Headless()));
        GameObject* eye = Make("Camera");
        eye->tag = "MainCamera";
        // The camera keeps its default place and rotation and must see copies put between z = 20
        // and z = 40, well within the far plane of 200.
        eye->AddComponent<engine::Camera>()->SetFarClipPlane(200.0f);
    }

    // Places a new copy of the stall. The yaw is in degrees and turns it about the vertical axis.
    GameObject* Copy(const glm::vec3& at, float yaw = 0.0f) {
        GameObject* copy = engine::Instantiate(engine::Resources::LoadPrefab("prefabs/Stall.json"), at,
                                               glm::quat(glm::radians(glm::vec3(0.0f, yaw, 0.0f))));
        return copy;
    }
    // The path leads down through child names, as in "Frame/Right". The result is null if the path
    // leads nowhere or the object has no renderer.
    static MeshRenderer* Part(GameObject* copy, const std::string& path) {
        engine::Transform* t = copy->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    }

    engine::RenderSystem* render = nullptr;
};

TEST_F(StaticPartMergerTest, StaticPartsMergeAndEveryOtherPartStaysApart) {
    GameObject* copy = Copy({0.0f, 0.0f, 20.0f});
    struct Case {
        const char* part;
        bool merged;
        // Names the rule behind the case and is printed if the check fails.
        const char* why;
    };
    const std::vector<Case> cases = {
        {"Left", true, "static"},
        {"Frame/Right", true, "static below a bare object, mirrored"},
        {"Roof", false, "the only part of its material"},
        {"Sign", false, "a field of the root refers to it"},
        {"Lamp", false, "tagged: a tag search may find it"},
        {"Spinner/Blade", false, "below an object with a component that may move it"},
        {"Crate", false, "holds a collider beside its renderer"},
        {"Shelf", false, "the only part of its material on its layer"},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = Part(copy, c.part);
        ASSERT_NE(r, nullptr) << c.part;
        EXPECT_EQ(r->merged(), c.merged) << c.part << ": " << c.why;
        EXPECT_EQ(Contains(MeshRenderer::live(), r), !c.merged) << c.part << ": only parts drawn alone are visited";
    }
    // The data stays as authored.
    EXPECT_EQ(Part(copy, "Left")->mesh(), engine::Primitives::Find("box"));
    EXPECT_EQ(Part(copy, "Left")->sharedMaterial()->name, "Wood");
    const auto* group = copy->GetComponent<StaticMeshGroup>();
    ASSERT_NE(group, nullptr);
    // One piece with two parts: Left and Frame/Right went into a single mesh, and no other part
    // got a piece of its own.
    ASSERT_EQ(group->pieces().size(), 1u);
    EXPECT_EQ(group->pieces()[0].parts.size(), 2u);
}

TEST_F(StaticPartMergerTest, AnAnimatedPrefabMergesNothing) {
    // Looks at the loaded prefab itself without making a copy, so the decision to merge must
    // already show at this point.
    GameObject* flag = engine::Resources::LoadPrefab("prefabs/Flag.json");
    EXPECT_EQ(flag->GetComponent<StaticMeshGroup>(), nullptr) << "a clip may name any part below the Animation";
}

// Every vertex of the merged mesh, placed by the copy's root, lands where the part's own
// vertex lands placed by the part; faces still face out (the mirrored part's are turned).
TEST_F(StaticPartMergerTest, TheMergedMeshDrawsWhereThePartsAre) {
    // Moved and turned, so that mixing up root space and world space shows. At the origin without
    // rotation the two would agree.
    GameObject* copy = Copy({4.0f, 1.0f, 30.0f}, 45.0f);
    const auto* group = copy->GetComponent<StaticMeshGroup>();
    ASSERT_NE(group, nullptr);
    const engine::Mesh& merged = *group->pieces()[0].mesh;
    const glm::mat4 root = copy->transform()->localToWorldMatrix();
    // Normals need the inverse transpose, because under uneven scaling the plain matrix would tilt
    // them away from their surface.
    const glm::mat3 rootNormals = glm::inverseTranspose(glm::mat3(root));

    // Runs on through both parts, so the merged mesh must hold the vertices of Left and then those
    // of Frame/Right, in their own order.
    std::size_t next = 0;
    for (const char* name : {"Left", "Frame/Right"}) {
        const MeshRenderer* part = Part(copy, name);
        const glm::mat4 own = part->transform()->localToWorldMatrix();
        const glm::mat3 ownNormals = glm::inverseTranspose(glm::mat3(own));
        for (const engine::MeshVertex& v : part->mesh()->vertices()) {
            ASSERT_LT(next, merged.vertices().size());
            const engine::MeshVertex& m = merged.vertices()[next++];
            const glm::vec3 expected = glm::vec3(own * glm::vec4(v.position, 1.0f));
            const glm::vec3 actual = glm::vec3(root * glm::vec4(m.position, 1.0f));
            EXPECT_NEAR(glm::distance(expected, actual), 0.0f, 1e-4f) << name;
            // The cosine of the angle between the two normals, with both brought to length 1
            // first, so 1 means the same direction.
            const float turn = glm::dot(glm::normalize(ownNormals * v.normal), glm::normalize(rootNormals * m.normal));
            EXPECT_NEAR(turn, 1.0f, 1e-4f) << name << ": the normal points the same way";
        }
    }
    // Together with the check inside the loop this shows that no vertex was dropped and none was
    // added.
    EXPECT_EQ(next, merged.vertices().size());

    const auto& vertices = merged.vertices();
    const auto& indices = merged.indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3 a = glm::vec3(root * glm::vec4(vertices[indices[i]].position, 1.0f));
        const glm::vec3 b = glm::vec3(root * glm::vec4(vertices[indices[i + 1]].position, 1.0f));
        const glm::vec3 c = glm::vec3(root * glm::vec4(vertices[indices[i + 2]].position, 1.0f));
        const glm::vec3 n = rootNormals * vertices[indices[i]].normal;
        // Mirroring reverses the order in which a triangle's corners run. Had the triangles of
        // Frame/Right been copied as they were, their cross product would point against the normal
        // and give a negative value here.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << i / 3 << " winds inwards";
    }
}

// Copies share the merged mesh, so they draw instanced: two stalls in view take one call
// for their merged wood, one for both roofs and one for the ten wooden boxes drawn alone.
TEST_F(StaticPartMergerTest, CopiesInViewShareTheirCalls) {
    Copy({-3.0f, 0.0f, 25.0f});
    GameObject* second = Copy({3.0f, 0.0f, 25.0f});
    StepFrames(1);
    // The ten boxes are Sign, Lamp, Blade, Crate and Shelf from both copies. Shelf is on another
    // layer but can still share their call.
    EXPECT_EQ(render->drawCalls(), 3);
    EXPECT_TRUE(Part(second, "Left")->isVisible()) << "a merged part is seen through its group";
    // Counts parts and not calls: merged parts are included, so each copy adds its 8.
    EXPECT_EQ(render->visibleRenderers(), 2 * 8);
}

// A parked copy costs nothing and comes back merged.
TEST_F(StaticPartMergerTest, AParkedCopyIsNotVisitedAndComesBackMerged) {
    GameObject* copy = Copy({0.0f, 0.0f, 20.0f});
    auto* group = copy->GetComponent<StaticMeshGroup>();
    StepFrames(1);
    ASSERT_TRUE(Part(copy, "Left")->isVisible());

    copy->SetActive(false);
    // The lists are checked before the next frame, so switching the copy off must remove its group
    // and its renderers at once.
    EXPECT_FALSE(Contains(StaticMeshGroup::live(), group));
    EXPECT_FALSE(Contains(MeshRenderer::live(), Part(copy, "Roof")));
    // Visibility is worked out when a frame is drawn, so a frame has to pass before it is read.
    StepFrames(1);
    EXPECT_FALSE(Part(copy, "Left")->isVisible());
    EXPECT_EQ(render->visibleRenderers(), 0);

    copy->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(Contains(StaticMeshGroup::live(), group));
    // The same copy is merged again after being switched on, without being made anew.
    EXPECT_TRUE(Part(copy, "Left")->merged());
    EXPECT_TRUE(Part(copy, "Left")->isVisible());
}

// Something that changes one merged part (its material or mesh) or switches it off alone
// makes the copy's parts draw themselves again; other copies stay merged.
TEST_F(StaticPartMergerTest, ChangingAMergedPartHandsEveryPartBack) {
    // One way to disturb a merged copy, applied to a fresh copy each time.
    struct Change {
        const char* name;
        std::function<void(GameObject* copy)> apply;
        // False where the change switches Frame/Right off: it is no longer merged then, but it is
        // not drawn alone either.
        bool rightDrawnAlone;
    };
    const std::vector<Change> changes = {
        {"material replaced", [](GameObject* c) { Part(c, "Left")->SetSharedMaterial(std::make_shared<engine::Material>()); }, true},
        {"own material taken", [](GameObject* c) { Part(c, "Left")->material()->SetColor("_Color", glm::vec4(1.0f)); }, true},
        {"mesh replaced", [](GameObject* c) { Part(c, "Left")->SetMesh(engine::Primitives::Find("sphere")); }, true},
        {"switched off alone", [](GameObject* c) { Part(c, "Frame/Right")->gameObject()->SetActive(false); }, false},
    };
    // Stays in the scene through the whole loop and shows that changes to another copy of the same
    // prefab do not reach it.
    GameObject* untouched = Copy({-5.0f, 0.0f, 40.0f});
    for (const Change& change : changes) {
        GameObject* copy = Copy({0.0f, 0.0f, 20.0f});
        auto* group = copy->GetComponent<StaticMeshGroup>();
        StepFrames(1);
        change.apply(copy);
        // No frame has passed since the change, so the group must leave its list and release its
        // parts within the call that made the change.
        EXPECT_FALSE(Contains(StaticMeshGroup::live(), group)) << change.name;
        EXPECT_FALSE(Part(copy, "Left")->merged()) << change.name;
        EXPECT_FALSE(Part(copy, "Frame/Right")->merged()) << change.name;
        EXPECT_TRUE(Contains(MeshRenderer::live(), Part(copy, "Left"))) << change.name;
        // Frame/Right was not changed in the first three cases, yet it has to draw itself, because
        // the merged mesh that contained it is no longer used for this copy.
        EXPECT_EQ(Contains(MeshRenderer::live(), Part(copy, "Frame/Right")), change.rightDrawnAlone) << change.name;
        StepFrames(1);
        EXPECT_TRUE(Part(copy, "Left")->isVisible()) << change.name;
        EXPECT_TRUE(Part(untouched, "Left")->merged()) << change.name;
        engine::Object::Destroy(copy);
        // Lets a frame pass after Destroy, before the next copy is put in the same place.
        StepFrames(1);
    }
}

}  // namespace
