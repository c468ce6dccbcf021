#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/CopyContext.h"
#include "engine/data/LoadContext.h"
#include "engine/data/StructInfo.h"
#include "engine/core/TypeName.h"

namespace engine {

// How one field type is read from JSON and copied by Instantiate. Specialise for
// new kinds of field; the generic form covers numbers, booleans and strings.
template <class T, class Enable = void>
struct FieldCodec {
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) ctx.Fail("expected true or false, got " + j.dump());
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!j.is_number()) ctx.Fail("expected a number, got " + j.dump());
            if constexpr (std::is_integral_v<T>)
                if (!j.is_number_integer()) ctx.Fail("expected a whole number, got " + j.dump());
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) ctx.Fail("expected a string, got " + j.dump());
        }
        out = j.get<T>();
    }
    static void Copy(const T& src, T& dst, CopyContext&) { dst = src; }
};

// Enumerations are stored as their numeric values.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected the enumeration's number, got " + j.dump());
        out = static_cast<T>(j.get<std::underlying_type_t<T>>());
    }
    static void Copy(const T& src, T& dst, CopyContext&) { dst = src; }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(const nlohmann::json& j, V& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N))
            ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + j.dump());
        for (int i = 0; i < N; ++i) {
            if (!j[static_cast<std::size_t>(i)].is_number()) ctx.Fail("expected numbers, got " + j.dump());
            out[i] = j[static_cast<std::size_t>(i)].get<float>();
        }
    }
    static void Copy(const V& src, V& dst, CopyContext&) { dst = src; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static void Read(const nlohmann::json& j, glm::quat& out, LoadContext& ctx);
    static void Copy(const glm::quat& src, glm::quat& dst, CopyContext&) { dst = src; }
};

// Elements are read in place: a deferred reference keeps the address of its element,
// which stays put because nothing resizes the list again while the file loads.
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array, got " + j.dump());
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            LoadContext::SubField part(ctx, "[" + std::to_string(i) + "]");
            FieldCodec<T>::Read(j[i], out[i], ctx);
        }
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, CopyContext& ctx) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(src[i], dst[i], ctx);
    }
};

// Dictionaries keyed by text are JSON objects.
template <class Map>
struct TextKeyedMapCodec {
    using Value = typename Map::mapped_type;
    static void Read(const nlohmann::json& j, Map& out, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object of name to value, got " + j.dump());
        out.clear();
        for (const auto& entry : j.items()) {
            LoadContext::SubField part(ctx, "." + entry.key());
            FieldCodec<Value>::Read(entry.value(), out[entry.key()], ctx);
        }
    }
    static void Copy(const Map& src, Map& dst, CopyContext& ctx) {
        dst.clear();
        for (const auto& [key, value] : src) FieldCodec<Value>::Copy(value, dst[key], ctx);
    }
};

template <class V>
struct FieldCodec<std::map<std::string, V>> : TextKeyedMapCodec<std::map<std::string, V>> {};
template <class V>
struct FieldCodec<std::unordered_map<std::string, V>> : TextKeyedMapCodec<std::unordered_map<std::string, V>> {};

// Plain structs declared with BV_STRUCT / BV_REFLECT_STRUCT are JSON objects of their fields;
// fields not given keep their defaults.
template <class T>
concept ReflectedStruct = requires { T::StaticStruct(); };

template <class T>
struct FieldCodec<T, std::enable_if_t<ReflectedStruct<T>>> {
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
        const auto& info = T::StaticStruct();
        if (!j.is_object()) ctx.Fail("expected an object of " + info.name + " fields, got " + j.dump());
        for (const auto& entry : j.items()) {
            LoadContext::SubField part(ctx, "." + entry.key());
            const auto* field = info.FindField(entry.key());
            if (!field) ctx.Fail("unknown field of " + info.name);
            field->read(out, entry.value(), ctx);
        }
    }
    static void Copy(const T& src, T& dst, CopyContext& ctx) {
        for (const auto& field : T::StaticStruct().fields) field.copy(src, dst, ctx);
    }
};

// What a reference field of type T* or Handle<T> takes from the object its path names:
// the object itself, its Transform, or its first component of type T.
template <class T>
struct ReferenceTarget {
    static T* From(GameObject& go) {
        if constexpr (std::is_same_v<T, GameObject>) return &go;
        else if constexpr (std::is_same_v<T, Transform>) return go.transform();
        else return go.GetComponent<T>();
    }
    static std::string Name() {
        if constexpr (requires { T::StaticType(); }) return T::StaticType().name;
        else if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
        else if constexpr (std::is_same_v<T, Transform>) return "Transform";
        else return TypeName(typeid(T));
    }
    // Written as a path of names ("Player/Body", "./Body" inside a prefab) or null, and
    // resolved once the whole file exists.
    template <class Assign>
    static void Read(const nlohmann::json& j, LoadContext& ctx, Assign assign) {
        if (j.is_null()) {
            assign(nullptr);
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a path of object names such as \"Root/Child\", or null; got " + j.dump());
        ctx.DeferReference(
            j.get<std::string>(), Name(),
            [](Object* target) { return target && From(static_cast<GameObject&>(*target)) != nullptr; },
            [assign](Object* target) { assign(target ? From(static_cast<GameObject&>(*target)) : nullptr); });
    }
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static void Read(const nlohmann::json& j, T*& out, LoadContext& ctx) {
        ReferenceTarget<T>::Read(j, ctx, [&out](T* target) { out = target; });
    }
    static void Copy(T* const& src, T*& dst, CopyContext& ctx) { dst = ctx.Remap(src); }
};

template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(const nlohmann::json& j, Handle<T>& out, LoadContext& ctx) {
        ReferenceTarget<T>::Read(j, ctx, [&out](T* target) { out = target; });
    }
    static void Copy(const Handle<T>& src, Handle<T>& dst, CopyContext& ctx) { dst = ctx.Remap(src.get()); }
};

}  // namespace engine
