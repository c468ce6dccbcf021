#pragma once

// Declaring a component's fields once:
//
//   class Spinner : public engine::Behaviour {
//       BV_COMPONENT(Spinner)
//   public:
//       float speed = 90.0f;
//   };
//   // Spinner.cpp
//   BV_REFLECT(Spinner, engine::Behaviour, BV_FIELD(Spinner, speed))
//
// The type is then known to scene and prefab files as "Spinner", Instantiate copies
// `speed`, and the validator checks it.
//
// A rule that one field alone cannot state (two lists of the same length, a reference the
// file must give) goes in a member the loader calls once the file is complete:
//
//   void CheckLoaded(engine::LoadContext& ctx) const {
//       if (speed > limit) { ctx.field += ".speed"; ctx.Fail("must not exceed limit"); }
//   }
//
// A plain struct used as a field (alone, in a list or in a map) declares its fields the same way
// and is written in data as an object of them:
//
//   struct Lane {
//       BV_STRUCT(Lane)
//       float x = 0.0f;
//       engine::GameObject* marker = nullptr;
//   };
//   // Lane.cpp (or the .cpp of the component that uses it)
//   BV_REFLECT_STRUCT(Lane, BV_FIELD(Lane, x), BV_FIELD(Lane, marker))

#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/StructInfo.h"
#include "engine/data/TypeInfo.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

// A component's field becomes a FieldInfo, a plain struct's a StructField.
template <class T, class M>
auto MakeField(const char* name, M T::*member) {
    if constexpr (std::is_base_of_v<Component, T>) {
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& target, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<M>::Read(j, static_cast<T&>(target).*member, ctx);
        };
        f.copy = [member](const Component& source, Component& target, CopyContext& ctx) {
            FieldCodec<M>::Copy(static_cast<const T&>(source).*member, static_cast<T&>(target).*member, ctx);
        };
        return f;
    } else {
        StructField<T> f;
        f.name = name;
        f.read = [member](T& target, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<M>::Read(j, target.*member, ctx);
        };
        f.copy = [member](const T& source, T& target, CopyContext& ctx) {
            FieldCodec<M>::Copy(source.*member, target.*member, ctx);
        };
        return f;
    }
}

template <class Base>
const TypeInfo* BaseTypeOf() {
    if constexpr (requires { Base::StaticType(); }) return &Base::StaticType();
    else return nullptr;
}

template <class T, class Base>
TypeInfo MakeType(const char* name, std::vector<FieldInfo> fields) {
    static_assert(std::is_base_of_v<Base, T>);
    TypeInfo info;
    info.name = name;
    info.base = BaseTypeOf<Base>();
    info.cppType = &typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    info.fields = std::move(fields);
    if constexpr (requires(const T& loaded, LoadContext& ctx) { loaded.CheckLoaded(ctx); })
        info.checkLoaded = [](const Component& loaded, LoadContext& ctx) {
            static_cast<const T&>(loaded).CheckLoaded(ctx);
        };
    return info;
}

struct TypeRegistrar {
    explicit TypeRegistrar(const TypeInfo& t) { TypeRegistry::Register(&t); }
};

}  // namespace engine

#define BV_COMPONENT(Type)                                                                \
public:                                                                                   \
    static const ::engine::TypeInfo& StaticType();                                        \
    const ::engine::TypeInfo* typeInfo() const override { return &Type::StaticType(); }  \
                                                                                          \
private:

#define BV_FIELD(Type, member) ::engine::MakeField<Type>(#member, &Type::member)

#define BV_REFLECT(Type, Base, ...)                                                               \
    const ::engine::TypeInfo& Type::StaticType() {                                                \
        static const ::engine::TypeInfo info = ::engine::MakeType<Type, Base>(#Type, {__VA_ARGS__}); \
        return info;                                                                              \
    }                                                                                             \
    static const ::engine::TypeRegistrar bvRegistrar_##Type{Type::StaticType()};

// Inside a plain struct; leaves the members that follow public.
#define BV_STRUCT(Type) \
public:                 \
    static const ::engine::StructInfo<Type>& StaticStruct();

#define BV_REFLECT_STRUCT(Type, ...)                                           \
    const ::engine::StructInfo<Type>& Type::StaticStruct() {                   \
        static const ::engine::StructInfo<Type> info{#Type, {__VA_ARGS__}};    \
        return info;                                                           \
    }
