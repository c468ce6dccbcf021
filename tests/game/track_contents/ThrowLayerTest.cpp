#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TagsAndLayers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/TriggerRecorder.h"
#include "tests/support/ShippedDataFixture.h"

namespace {

// A thrown copy flies through the cars: on the shipped layers it touches neither the player's
// car nor a police car, while the road's other layers still meet them.
class ThrowLayerTest : public testing_support::ShippedDataFixture {
protected:
    void SetUp() override {
        ShippedDataFixture::SetUp();
        world().AddSubsystem(std::make_unique<engine::PhysicsSystem>());
    }
    // A kinematic trigger box at the origin, as the cars and the thrown copies are.
    engine::GameObject* MakeBox(const std::string& name, const std::string& layer) {
        engine::GameObject* box = Make(name);
        box->layer = engine::TagsAndLayers::NameToLayer(layer);
        box->AddComponent<engine::BoxCollider>()->isTrigger = true;
        box->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return box;
    }
};

TEST_F(ThrowLayerTest, AThrownCopyMeetsNoCar) {
    struct Case {
        const char* car;
        const char* other;
        bool meets;
    };
    const std::vector<Case> cases = {
        {"Player", "Throw", false}, {"Enemy", "Throw", false},
        {"Player", "Obstacle", true}, {"Enemy", "Obstacle", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.car) + " and " + c.other);
        engine::GameObject* car = MakeBox("Car", c.car);
        auto* heard = car->AddComponent<testing_support::TriggerRecorder>();
        engine::GameObject* other = MakeBox("Other", c.other);
        StepFrames(3);
        EXPECT_EQ(heard->Count("enter"), c.meets ? 1 : 0);
        car->SetActive(false);
        other->SetActive(false);
    }
}

TEST_F(ThrowLayerTest, TheShippedLayersHaveTheNamesTheGameAsksFor) {
    struct Named {
        int layer;
        const char* name;
    };
    for (const Named& n : {Named{18, "Tunnel"}, Named{19, "TunnelEnd"}, Named{31, "Tutorial"}, Named{15, "Throw"}})
        EXPECT_EQ(engine::TagsAndLayers::LayerToName(n.layer), n.name);
    EXPECT_TRUE(engine::TagsAndLayers::IsTag("ThrowModel"));
}

}  // namespace
