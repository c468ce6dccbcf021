#include "engine/ui/UINotification.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

BV_REFLECT_STRUCT(UINotification::Binding, BV_FIELD(UINotification::Binding, target),
                  BV_FIELD(UINotification::Binding, method))

namespace {

Behaviour* HolderOf(const GameObject& target, const std::string& method) {
    for (const auto& component : target.components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->HasMethod(method))
            return behaviour;
    return nullptr;
}

const GameObject* TopOf(const GameObject& go) {
    const Transform* t = go.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject();
}

}  // namespace

Behaviour* UINotification::BubbleTarget(const GameObject& from, const std::string& method) {
    for (const Transform* t = from.transform(); t; t = t->parent())
        if (Behaviour* holder = HolderOf(*t->gameObject(), method)) return holder;
    return nullptr;
}

void UINotification::Raise(GameObject* from) {
    // A binding's method may destroy what later bindings name: each target is looked up at its turn.
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        GameObject* target = binding.target.get();
        Behaviour* holder = target ? HolderOf(*target, binding.method)
                            : from ? BubbleTarget(*from, binding.method)
                                   : nullptr;
        if (holder) holder->CallMethod(binding.method);
    }
    event.Raise();
}

void UINotification::CheckBubbling(LoadContext& ctx, const std::string& field, const GameObject& from) const {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        if (binding.target.get() || BubbleTarget(from, binding.method)) continue;
        LoadContext::SubField part(ctx, "." + field + "[" + std::to_string(i) + "]");
        ctx.Fail("no behaviour on '" + from.name + "' or above it has a method '" + binding.method + "'");
    }
}

void UINotification::Check(LoadContext& ctx, const std::string& field, const GameObject* from) const {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        LoadContext::SubField part(ctx, "." + field + "[" + std::to_string(i) + "]");
        GameObject* target = binding.target.get();
        if (binding.method.empty()) ctx.Fail("the binding names no method (\"method\")");
        if (!target) {
            if (!from) ctx.Fail("the binding names no object (\"target\")");
            if (BubbleTarget(*from, binding.method)) continue;
            // Inside a prefab the handler's owner is whatever the prefab is placed under.
            const bool prefabRoot = ctx.fileRoots.size() == 1 && ctx.fileRoots.front() == TopOf(*from) &&
                                    ctx.file.starts_with("prefabs/");
            if (prefabRoot) continue;
            ctx.Fail("no behaviour on '" + from->name + "' or above it has a method '" + binding.method + "'");
        }
        if (!HolderOf(*target, binding.method))
            ctx.Fail("no behaviour on '" + target->name + "' has a method '" + binding.method +
                     "' (methods are the ones its class registers)");
    }
}

}  // namespace engine
