/*
 * Keeps one process-wide list of type pointers, filled by Register and searched in order by Find.
 * It owns none of them, so each TypeInfo must outlive its use here.
 */
#include "engine/data/TypeRegistry.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
// Function-local: registration runs from static initialisers in any order.
std::vector<const TypeInfo*>& Types() {
    static std::vector<const TypeInfo*> types;
    return types;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo* type) {
    // Find stops at the first match, so a second type of that name could never be found.
    if (Find(type->name)) throw std::logic_error("component type registered twice: " + type->name);
    Types().push_back(type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    for (const TypeInfo* t : Types())
        if (t->name == name) return t;
    return nullptr;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() { return Types(); }

}  // namespace engine
