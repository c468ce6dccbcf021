/*
 * Finds the behaviour each binding of a notification names and calls its method, at run time
 * through Raise and at load time through the two checks. HolderFor is the shared lookup, so what
 * the checks accept is found by the same rules that Raise uses. Check looks at each binding while
 * its file loads, and CheckBubbling looks again at those without a target once the tree above them
 * exists.
 */
#include "engine/ui/UINotification.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

BV_REFLECT_STRUCT(UINotification::Binding, BV_FIELD(UINotification::Binding, target),
                  BV_FIELD(UINotification::Binding, method), BV_FIELD(UINotification::Binding, path))

namespace {

// The first behaviour in component order wins when several have the method. Whether it is enabled
// is not tested here.
Behaviour* HolderOf(const GameObject& target, const std::string& method) {
    for (const auto& component : target.components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->HasMethod(method))
            return behaviour;
    return nullptr;
}

}  // namespace

Behaviour* UINotification::BubbleTarget(const GameObject& from, const std::string& method) {
    for (const Transform* t = from.transform(); t; t = t->parent())
        if (Behaviour* holder = HolderOf(*t->gameObject(), method)) return holder;
    return nullptr;
}

// The walk starts at the parent, not at the object itself. For a button under Popup under GUI, the
// path "RateMe" is tried below Popup first, then below GUI.
GameObject* UINotification::PathTarget(const GameObject& from, const std::string& path) {
    for (const Transform* t = from.transform()->parent(); t; t = t->parent())
        if (const Transform* found = t->Find(path)) return found->gameObject();
    return nullptr;
}

namespace {

// The behaviour a binding reaches from `from` now; null for none.
Behaviour* HolderFor(const UINotification::Binding& binding, const GameObject* from) {
    // Once a target or a path has settled the object, a missing method there gives null; the
    // search does not climb on.
    if (GameObject* target = binding.target.get()) return HolderOf(*target, binding.method);
    if (!from) return nullptr;
    if (binding.path.empty()) return UINotification::BubbleTarget(*from, binding.method);
    GameObject* named = UINotification::PathTarget(*from, binding.path);
    return named ? HolderOf(*named, binding.method) : nullptr;
}

// Why a binding without a target reaches nothing from `from`.
std::string Unreached(const UINotification::Binding& binding, const GameObject& from) {
    if (binding.path.empty())
        return "no behaviour on '" + from.name + "' or above it has a method '" + binding.method + "'";
    if (const GameObject* named = UINotification::PathTarget(from, binding.path))
        return "no behaviour on '" + named->name + "' (\"path\": \"" + binding.path + "\") has a method '" +
               binding.method + "'";
    return "no object at \"path\": \"" + binding.path + "\" below any parent of '" + from.name + "'";
}

}  // namespace

// With a null `from`, only bindings that have a target can reach anything. The size and the index
// are read afresh each turn, since a called method may change the list.
void UINotification::Raise(GameObject* from) {
    // A binding's method may destroy what later bindings name: each target is looked up at its turn.
    for (std::size_t i = 0; i < bindings.size(); ++i)
        if (Behaviour* holder = HolderFor(bindings[i], from)) holder->CallMethod(bindings[i].method);
    event.Raise();
}

void UINotification::CheckBubbling(LoadContext& ctx, const std::string& field, const GameObject& from) const {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        if (binding.target.get() || HolderFor(binding, &from)) continue;
        LoadContext::SubField part(ctx, "." + field + "[" + std::to_string(i) + "]");
        ctx.Fail(Unreached(binding, from));
    }
}

void UINotification::Check(LoadContext& ctx, const std::string& field, const GameObject* from) const {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        // Names the binding in errors: the second one of onClick is reported under ".onClick[1]".
        LoadContext::SubField part(ctx, "." + field + "[" + std::to_string(i) + "]");
        GameObject* target = binding.target.get();
        if (binding.method.empty()) ctx.Fail("the binding names no method (\"method\")");
        if (target && !binding.path.empty()) ctx.Fail("the binding names its object twice (\"target\" and \"path\")");
        if (!target) {
            // The lines below use `from` without a null test, so they rely on Fail not returning.
            // The same holds for `target` after the last Fail of this block.
            if (!from) ctx.Fail("the binding names no object (\"target\")");
            if (HolderFor(binding, from)) continue;
            // Inside a prefab the handler's owner is whatever the prefab is placed under.
            const bool prefabRoot = ctx.fileRoots.size() == 1 && from->transform()->IsChildOf(ctx.fileRoots.front()->transform()) &&
                                    ctx.file.starts_with("prefabs/");
            // Accepted for now only in a file under prefabs/ with a single root that `from`
            // belongs to; CheckBubbling reports it if the placed tree has no handler either.
            if (prefabRoot) continue;
            ctx.Fail(Unreached(binding, *from));
        }
        if (!HolderOf(*target, binding.method))
            ctx.Fail("no behaviour on '" + target->name + "' has a method '" + binding.method +
                     "' (methods are the ones its class registers)");
    }
}

}  // namespace engine
