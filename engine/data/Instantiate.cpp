/*
 * Copies an object tree in three steps: check that every component can be copied, build the
 * objects and components, then copy the reflected fields. The public functions only choose a
 * placement and pass it to CopyTree, which returns a CopyContext holding the map from originals to
 * copies; Remap then gives the counterpart of what the caller passed. TreeCopier fills that map
 * while building, so the fields must come last. Building and field copying both happen inside one
 * world batch.
 */
#include "engine/data/Instantiate.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/TypeInfo.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {
// Everything is checked before anything is made, so a refused copy leaves nothing behind.
void CheckCopyable(const GameObject& original) {
    original.ForEachInTree([](GameObject* go) {
        for (const auto& owned : go->components()) {
            const Component& c = *owned;
            if (&c == go->transform()) continue;
            // A component class without its own BV_COMPONENT inherits typeInfo() from its base, so
            // a non-null result is not enough: add() would then make the base type. Comparing
            // cppType with the dynamic type catches that.
            const TypeInfo* info = c.typeInfo();
            if (!info || !info->cppType || *info->cppType != typeid(c))
                throw std::logic_error("Instantiate: the " + TypeName(typeid(c)) + " on '" + ObjectPath::Of(*go) +
                                       "' has no reflection of its own (BV_COMPONENT and BV_REFLECT), so it cannot be copied");
            if (!info->add)
                throw std::logic_error("Instantiate: the " + TypeName(typeid(c)) + " on '" + ObjectPath::Of(*go) +
                                       "' has no default constructor, so it cannot be copied");
        }
    });
}

// Two passes: every object and component first, so that the fields copied in the second pass can
// be re-pointed to copies that already exist.
class TreeCopier {
public:
    GameObject* CopyObject(const GameObject& original, Transform* parent, std::string name) {
        // With `parent` set to the original's own transform, the new root becomes one of its
        // children; walking the live list could then copy the copy.
        const std::vector<Transform*> children = original.transform()->children();  // the copy may join them
        GameObject* copy = GameObject::Create(std::move(name), parent);
        copy->tag = original.tag;
        copy->layer = original.layer;
        copy->SetActive(original.activeSelf());
        const Transform& from = *original.transform();
        Transform& to = *copy->transform();
        to.SetLocalPosition(from.localPosition());
        to.SetLocalRotation(from.localRotation());
        to.SetLocalScale(from.localScale());
        context.copies[&original] = copy;
        // The transform is mapped by hand because the loop below skips it: the new object already
        // has one, so none is added.
        context.copies[&from] = &to;
        for (const auto& owned : original.components()) {
            if (owned.get() == &from) continue;
            Component* added = owned->typeInfo()->add(*copy);
            added->SetEnabled(owned->enabled());
            context.copies[owned.get()] = added;
            components_.emplace_back(owned.get(), added);
        }
        for (Transform* child : children) CopyObject(*child->gameObject(), &to, child->gameObject()->name);
        return copy;
    }

    void CopyFields() {
        for (auto [source, target] : components_)
            source->typeInfo()->ForEachField([&](const FieldInfo& f) { f.copy(*source, *target, context); });
    }

    CopyContext context;

private:
    std::vector<std::pair<const Component*, Component*>> components_;
};

// OriginalLocal needs no branch, as CopyObject has already set the local values. The other poses
// overwrite position and rotation but not scale, so scale coming from the original's parents is
// not carried over.
void Place(Transform& copy, const Transform& original, const detail::Placement& where) {
    using Pose = detail::Placement::Pose;
    if (where.pose == Pose::OriginalWorld) {
        copy.SetPosition(original.position());
        copy.SetRotation(original.rotation());
    } else if (where.pose == Pose::Given) {
        copy.SetPosition(where.position);
        copy.SetRotation(where.rotation);
    }
}
}  // namespace

CopyContext detail::CopyTree(GameObject* original, const Placement& where) {
    if (!original || original->isDestroyed()) throw std::invalid_argument("Instantiate: the object to copy is null or destroyed");
    CheckCopyable(*original);
    World* world = World::Current();
    if (!world) throw std::logic_error("Instantiate needs a World");
    if (!where.parent && !world->scenes().activeScene()) throw std::logic_error("Instantiate: no active scene for the copy");
    TreeCopier copier;
    world->BeginBatch();
    GameObject* root = copier.CopyObject(*original, where.parent, original->name + " (Clone)");
    Place(*root->transform(), *original->transform(), where);
    copier.CopyFields();
    // Closing the batch lets the copies wake, so it comes after the pose and the fields are in
    // place and Awake sees the final values.
    world->EndBatch();
    return std::move(copier.context);
}

GameObject* Instantiate(GameObject* original) {
    return detail::CopyTree(original, detail::Placement::AsOriginal()).Remap(original);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return detail::CopyTree(original, detail::Placement::Under(parent)).Remap(original);
}

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    return detail::CopyTree(original, detail::Placement::At(position, rotation, parent)).Remap(original);
}

}  // namespace engine
