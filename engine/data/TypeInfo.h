#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class GameObject;
class LoadContext;
class CopyContext;

// One reflected field: the same entry serves loading, Instantiate and validation.
struct FieldInfo {
    std::string name;
    std::function<void(Component& target, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(const Component& source, Component& target, CopyContext& ctx)> copy;
};

// A component class as data sees it: its name in files, how to add one, its fields.
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    // The exact class: a subclass without its own reflection reports its base's TypeInfo,
    // and copying or matching it by that info would silently change its type.
    const std::type_info* cppType = nullptr;
    std::function<Component*(GameObject&)> add;
    std::vector<FieldInfo> fields;
    // Set from the class's `CheckLoaded(LoadContext&) const` when it has one. Runs once the file
    // that gave the component its fields is complete, so one field can be judged against another,
    // and a field the file left out is judged too; it fails through the context it gets.
    std::function<void(const Component& loaded, LoadContext& ctx)> checkLoaded;

    // Searches this type, then its bases.
    const FieldInfo* FindField(std::string_view field) const;
    template <class F> void ForEachField(F&& f) const {
        if (base) base->ForEachField(f);
        for (const FieldInfo& field : fields) f(field);
    }
};

}  // namespace engine
