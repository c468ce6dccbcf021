/*
 * Builds one vehicle per table row, leaves out a required piece in all but the first, and runs the
 * controller's load check on it. The complete car must pass; an incomplete one must throw a data
 * error that carries the context's file and object path and names the missing piece.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Controller.h"
#include "tests/support/WorldFixture.h"

namespace {

struct VehicleCase {
    const char* what;
    bool model, shadow, box, body;
    const char* field;  // empty: the car passes
};

class VehicleDataCheckTest : public testing_support::WorldFixture {};

TEST_F(VehicleDataCheckTest, EachCarHasItsModelWithAShadowItsBoxAndItsBody) {
    const VehicleCase cases[] = {
        {"complete", true, true, true, true, ""},
        {"no model", false, false, true, true, "Controller.model"},
        {"a model without a shadow", true, false, true, true, "Controller.shadow"},
        {"no box", true, true, false, true, "Controller.box"},
        {"no body", true, true, true, false, "Controller.body"},
    };
    for (const VehicleCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* go = Make("Vehicle");
        auto* car = go->AddComponent<Controller>();
        // The shadow hangs under the model, so a car without a model has no shadow either. That
        // row expects Controller.model, so the missing model has to be reported ahead of the
        // missing shadow.
        if (c.model) {
            engine::GameObject* model = Make("Model", go->transform());
            model->tag = "PlayerModel";
            if (c.shadow) Make("Shadow", model->transform())->tag = "Shadow";
        } else {
            Make("Body", go->transform());  // a child, but not the tagged model
        }
        if (c.box) go->AddComponent<engine::BoxCollider>();
        if (c.body) go->AddComponent<engine::Rigidbody>();
        engine::LoadContext ctx;
        ctx.file = "prefabs/vehicles/V.json";
        ctx.objectPath = "Vehicle";
        // The error's field starts with this prefix and adds the member, so a missing box comes
        // back as Controller.box.
        ctx.field = "Controller";
        if (std::string(c.field).empty()) {
            EXPECT_NO_THROW(car->CheckLoaded(ctx));
            continue;
        }
        try {
            car->CheckLoaded(ctx);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, "prefabs/vehicles/V.json");
            EXPECT_EQ(e.objectPath, "Vehicle");
            EXPECT_EQ(e.field, c.field);
        }
    }
}

}  // namespace
