#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LoadContext;
class CopyContext;

// One field of a reflected plain struct; the struct twin of FieldInfo.
template <class T>
struct StructField {
    std::string name;
    std::function<void(T& target, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(const T& source, T& target, CopyContext& ctx)> copy;
};

// A plain struct as data sees it (BV_STRUCT / BV_REFLECT_STRUCT): a JSON object of its fields.
template <class T>
struct StructInfo {
    std::string name;
    std::vector<StructField<T>> fields;

    const StructField<T>* FindField(std::string_view field) const {
        for (const StructField<T>& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
};

}  // namespace engine
