/*
 * Checks that the magnet and the coin detector refuse to load without a trigger collider and a
 * rigidbody on their own object, and that the error names the file, object and field at fault. Two
 * tables are crossed: an owner adds its component and hands back its load check, and a case tells
 * which parts the object gets. The check must run last, as it judges the object as it then stands.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Magnet.h"
#include "game/track_contents/CoinRotation.h"
#include "tests/support/WorldFixture.h"

namespace {

class OwnTriggerTest : public testing_support::WorldFixture {};

// The car's magnet and its coin detector hang under the car; each must be refused at load
// unless it has a trigger and a body of its own, named by its own field.
TEST_F(OwnTriggerTest, ACarTriggerNeedsATriggerAndABodyOfItsOwn) {
    using Check = std::function<void(engine::LoadContext&)>;
    struct Owner {
        const char* name;
        // Adds the component and answers its load check.
        std::function<Check(engine::GameObject*)> add;
    };
    const std::vector<Owner> owners = {
        {"Magnet", [](engine::GameObject* o) -> Check {
             const Magnet* m = o->AddComponent<Magnet>();
             // The check holds a plain pointer to a component owned by its object, so it may run
             // only while that object lives.
             return [m](engine::LoadContext& ctx) { m->CheckLoaded(ctx); };
         }},
        {"CoinRotation", [](engine::GameObject* o) -> Check {
             const CoinRotation* d = o->AddComponent<CoinRotation>();
             return [d](engine::LoadContext& ctx) { d->CheckLoaded(ctx); };
         }},
    };
    struct Case {
        const char* what;
        // trigger has a meaning only where collider is true. A missing collider and a solid one
        // must both be reported under the same field.
        bool collider, trigger, body;
        const char* field;  // after the owner's name; empty: accepted
    };
    const std::vector<Case> cases = {
        {"complete", true, true, true, ""},
        {"no collider", false, false, true, ".trigger"},
        {"a solid collider", true, false, true, ".trigger"},
        {"no body of its own", true, true, false, ".body"},
    };
    for (const Owner& owner : owners) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(owner.name) + ": " + c.what);
            engine::GameObject* object = Make(owner.name);
            const Check check = owner.add(object);
            if (c.collider) object->AddComponent<engine::BoxCollider>()->isTrigger = c.trigger;
            if (c.body) object->AddComponent<engine::Rigidbody>()->isKinematic = true;
            engine::LoadContext ctx;
            ctx.file = "prefabs/vehicles/Vehicle00.json";
            ctx.objectPath = std::string("Vehicle00/") + owner.name;
            // The check is expected to extend this name: a Magnet without a body must be reported
            // as "Magnet.body".
            ctx.field = owner.name;
            if (std::string(c.field).empty()) {
                EXPECT_NO_THROW(check(ctx));
                continue;
            }
            try {
                check(ctx);
                // Reached only if the check accepted an incomplete object. An exception of another
                // type is not caught below and fails the test too.
                ADD_FAILURE() << "accepted";
            } catch (const engine::DataError& e) {
                EXPECT_EQ(e.file, "prefabs/vehicles/Vehicle00.json");
                EXPECT_EQ(e.objectPath, std::string("Vehicle00/") + owner.name);
                EXPECT_EQ(e.field, std::string(owner.name) + c.field);
            }
        }
    }
}

}  // namespace
