#include "engine/ui/UINotification.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

BV_REFLECT_STRUCT(UINotification::Binding, BV_FIELD(UINotification::Binding, target),
                  BV_FIELD(UINotification::Binding, method))

namespace {

Behaviour* HolderOf(GameObject& target, const std::string& method) {
    for (const auto& component : target.components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && behaviour->HasMethod(method))
            return behaviour;
    return nullptr;
}

}  // namespace

void UINotification::Raise() {
    // A binding's method may destroy what later bindings name: each target is looked up at its turn.
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        GameObject* target = binding.target.get();
        if (!target) continue;
        if (Behaviour* holder = HolderOf(*target, binding.method)) holder->CallMethod(binding.method);
    }
    event.Raise();
}

void UINotification::Check(LoadContext& ctx, const std::string& field) const {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        LoadContext::SubField part(ctx, "." + field + "[" + std::to_string(i) + "]");
        GameObject* target = binding.target.get();
        if (!target) ctx.Fail("the binding names no object (\"target\")");
        if (binding.method.empty()) ctx.Fail("the binding names no method (\"method\")");
        if (!HolderOf(*target, binding.method))
            ctx.Fail("no behaviour on '" + target->name + "' has a method '" + binding.method +
                     "' (methods are the ones its class registers)");
    }
}

}  // namespace engine
