/*
 * Finds a field by name, where a derived type's field hides its base's namesake.
 */
#include "engine/data/TypeInfo.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return base ? base->FindField(field) : nullptr;
}

}  // namespace engine
