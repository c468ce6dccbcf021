#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

class Item;

// The copies that smashed obstacles throw away. A few copies of each obstacle kind's model
// are made while the track pools load and handed out again and again, so a sprint through a
// row of obstacles makes no object: a copy is out while it flies, and goes back (inactive, at
// the parking place) when its time is up, where a one-off copy would be destroyed. A kind
// whose copies are all out gets one more, kept from then on.
//
// A kind is the track pools' template of the item (its itemID); an item placed by other
// means is a kind of its own. A kind has two models: the one a scripted throw flies (the
// item's "ThrowModel" part or, without one, the whole item) and the whole item a physics
// throw flies.
class ThrowClonPool : public engine::Behaviour {
    BV_COMPONENT(ThrowClonPool)
public:
    static constexpr int kCopiesPerKind = 4;

    static ThrowClonPool* instance;
    // The pool of the current world, made on first use on an object that outlives scene loads.
    static ThrowClonPool* Instance();

    // A copy handed out. Once the copy is back in the pool the lease has ended, even if the
    // same copy is out again under a newer lease.
    struct Lease {
        engine::Handle<engine::GameObject> copy;
        std::uint64_t serial = 0;
    };

    // Makes the kind's copies: kCopiesPerKind of its scripted model and, when the item has a
    // rigid body, as many of the whole item.
    void Prepare(Item& kind);
    // A copy of `model`, the scripted model or the whole object of `it`, at the model's world
    // position, rotation and scale, active, its body still and its collider and animation as
    // the model's.
    Lease Take(Item& it, engine::GameObject& model, bool wholeObject);
    // The copy goes back `delay` seconds of game time from now; with `kKeep` it stays out
    // for good and the pool forgets it.
    void GiveBack(const Lease& lease, float delay);
    bool IsOut(const Lease& lease) const;

    static constexpr float kKeep = -1.0f;
    // The model a scripted throw of `item` flies: the last object tagged "ThrowModel" among
    // the item's object and its active descendants (the object itself included), else the
    // item's object.
    static engine::GameObject& ScriptedModelOf(Item& item);

    // Copies made so far, parked or out.
    std::size_t CopyCount() const { return copies_.size(); }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Kind {
        int itemID = 0;                 // the track pools' template; 0 for an item of its own
        std::uint64_t itemObject = 0;   // that item's object, for a kind of its own
        bool wholeObject = false;
        bool operator==(const Kind&) const = default;
    };
    struct Copy {
        Kind kind;
        engine::Handle<engine::GameObject> object;
        std::uint64_t serial = 0;
        bool out = false;
        double backAt = 0.0;  // game time at which an out copy comes back
    };

    static Kind KindOf(const Item& it, bool wholeObject);
    Copy& MakeCopy(const Kind& kind, engine::GameObject& model);
    Copy* FindParked(const Kind& kind);
    Copy* FindOut(const Lease& lease);
    void Park(Copy& copy);

    std::vector<Copy> copies_;
    std::uint64_t nextSerial_ = 1;
    int outCount_ = 0;
};
