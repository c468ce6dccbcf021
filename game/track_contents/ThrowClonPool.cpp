/*
 * Keeps every copy in one vector, each entry either parked or out. Prepare fills it; Take reuses a
 * parked copy of the right kind or makes one, resets it to the model and stamps it with a new
 * serial. GiveBack sets the time of return or drops the entry, and LateUpdate parks the copies
 * that are due. outCount_ must equal the number of entries marked out, because LateUpdate skips
 * its scan when it is zero.
 */
#include "game/track_contents/ThrowClonPool.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Item.h"
#include "game/core/track/PatternSystem.h"

ThrowClonPool* ThrowClonPool::instance = nullptr;

namespace {

// Walks depth first and overwrites `found` at each match, so the last tagged object wins. An
// inactive child is skipped with everything below it, but the starting object is tested whatever
// its state.
void FindLastThrowModel(engine::GameObject& object, engine::GameObject*& found) {
    if (object.CompareTag("ThrowModel")) found = &object;
    for (engine::Transform* child : object.transform()->children())
        if (child->gameObject()->activeSelf()) FindLastThrowModel(*child->gameObject(), found);
}

void KeepAcrossSceneLoads(engine::GameObject* object) {
    engine::World::Current()->scenes().DontDestroyOnLoad(object);
}

// What a throw changes on the copy's own object (its place, layer, body, collider and animation),
// set back to what a fresh copy of the model has.
void MatchModel(engine::GameObject& copy, const engine::GameObject& model) {
    engine::Transform& to = *copy.transform();
    const engine::Transform& from = *model.transform();
    to.SetPosition(from.position());
    to.SetRotation(from.rotation());
    to.SetLocalScale(from.localScale());
    copy.layer = model.layer;
    if (auto* body = copy.GetComponent<engine::Rigidbody>()) {
        const auto* original = model.GetComponent<engine::Rigidbody>();
        body->isKinematic = original ? original->isKinematic : body->isKinematic;
        body->useGravity = original ? original->useGravity : body->useGravity;
        // A reused copy can still carry the speed and spin of its last flight.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (auto* collider = copy.GetComponent<engine::Collider>())
        if (const auto* original = model.GetComponent<engine::Collider>()) collider->isTrigger = original->isTrigger;
    if (auto* animation = copy.GetComponent<engine::Animation>())
        if (const auto* original = model.GetComponent<engine::Animation>()) animation->SetEnabled(original->enabled());
}

}  // namespace

ThrowClonPool* ThrowClonPool::Instance() {
    if (!instance) {
        engine::GameObject* holder = engine::GameObject::Create("ThrowClonPool");
        KeepAcrossSceneLoads(holder);
        // Awake sets `instance`, so the return below relies on AddComponent having run it.
        holder->AddComponent<ThrowClonPool>();
    }
    return instance;
}

void ThrowClonPool::Awake() { instance = this; }

void ThrowClonPool::OnDestroy() {
    // A pool that is no longer the registered one must not clear the pointer to its successor.
    if (instance == this) instance = nullptr;
}

engine::GameObject& ThrowClonPool::ScriptedModelOf(Item& item) {
    engine::GameObject* found = nullptr;
    FindLastThrowModel(*item.gameObject(), found);
    return found ? *found : *item.gameObject();
}

ThrowClonPool::Kind ThrowClonPool::KindOf(const Item& it, bool wholeObject) {
    // Two items with itemID 7 share the key {7, 0, wholeObject} and so share copies. An item
    // without a positive ID is keyed by its own object's instance ID.
    if (it.itemID > 0) return {it.itemID, 0, wholeObject};
    return {0, it.gameObject()->instanceId(), wholeObject};
}

void ThrowClonPool::Prepare(Item& kind) {
    const auto make = [&](bool wholeObject, engine::GameObject& model) {
        const Kind key = KindOf(kind, wholeObject);
        // Each call adds a full set without counting the copies already there: four, or eight for
        // an item with a rigid body.
        for (int i = 0; i < kCopiesPerKind; ++i) Park(MakeCopy(key, model));
    };
    make(false, ScriptedModelOf(kind));
    if (kind.GetComponent<engine::Rigidbody>()) make(true, *kind.gameObject());
}

// The returned reference points into copies_, so it is good only until the vector next grows or
// loses an entry.
ThrowClonPool::Copy& ThrowClonPool::MakeCopy(const Kind& kind, engine::GameObject& model) {
    engine::GameObject* object =
        engine::Instantiate(&model, model.transform()->position(), model.transform()->rotation());
    KeepAcrossSceneLoads(object);
    Copy& copy = copies_.emplace_back();
    copy.kind = kind;
    copy.object = object;
    return copy;
}

ThrowClonPool::Copy* ThrowClonPool::FindParked(const Kind& kind) {
    const auto it = std::find_if(copies_.begin(), copies_.end(),
                                 [&](const Copy& c) { return !c.out && c.kind == kind && c.object; });
    return it == copies_.end() ? nullptr : &*it;
}

ThrowClonPool::Copy* ThrowClonPool::FindOut(const Lease& lease) {
    const auto it = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) {
        // The serial tells two flights of one copy apart. If a copy leased as 5 came back and went
        // out again as 6, lease 5 matches nothing and cannot recall it.
        return c.out && c.serial == lease.serial && c.object && c.object == lease.copy;
    });
    return it == copies_.end() ? nullptr : &*it;
}

ThrowClonPool::Lease ThrowClonPool::Take(Item& it, engine::GameObject& model, bool wholeObject) {
    const Kind kind = KindOf(it, wholeObject);
    Copy* copy = FindParked(kind);
    if (!copy) copy = &MakeCopy(kind, model);
    // The reset comes before SetActive, so a parked copy wakes at the model's place and not at the
    // parking place.
    MatchModel(*copy->object, model);
    copy->out = true;
    copy->serial = nextSerial_++;
    // Never due until GiveBack sets a real time.
    copy->backAt = std::numeric_limits<double>::infinity();
    ++outCount_;
    copy->object->SetActive(true);
    return {copy->object, copy->serial};
}

void ThrowClonPool::GiveBack(const Lease& lease, float delay) {
    Copy* copy = FindOut(lease);
    if (!copy) return;
    // Exactly kKeep forgets the copy; other negative delays are clamped to 0, so the copy is
    // parked at the next LateUpdate.
    if (delay == kKeep) {
        --outCount_;
        copies_.erase(copies_.begin() + (copy - copies_.data()));
        return;
    }
    copy->backAt = engine::Time::timeAsDouble() + std::max(delay, 0.0f);
}

bool ThrowClonPool::IsOut(const Lease& lease) const {
    return lease.copy && std::any_of(copies_.begin(), copies_.end(), [&](const Copy& c) {
               return c.out && c.serial == lease.serial && c.object == lease.copy;
           });
}

void ThrowClonPool::Park(Copy& copy) {
    // Prepare also parks fresh copies that were never out, and those must not lower the count.
    if (copy.out) --outCount_;
    copy.out = false;
    if (!copy.object) return;
    copy.object->SetActive(false);
    copy.object->transform()->SetPosition(PatternSystem::posStart);
}

void ThrowClonPool::LateUpdate() {
    if (outCount_ == 0) return;
    const double now = engine::Time::timeAsDouble() + engine::Time::kEpsilon;
    // An out entry whose object has been destroyed is parked too, which keeps outCount_ right;
    // FindParked then passes over it.
    for (Copy& copy : copies_)
        if (copy.out && (!copy.object || copy.backAt <= now)) Park(copy);
}

BV_REFLECT(ThrowClonPool, engine::Behaviour)
