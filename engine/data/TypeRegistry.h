#pragma once

#include <string_view>
#include <vector>

#include "engine/data/TypeInfo.h"

namespace engine {

// Every reflected component type by its name in data files.
class TypeRegistry {
public:
    static void Register(const TypeInfo* type);
    static const TypeInfo* Find(std::string_view name);
    static const std::vector<const TypeInfo*>& All();
};

}  // namespace engine
