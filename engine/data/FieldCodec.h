#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/CopyContext.h"
#include "engine/data/LoadContext.h"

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

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array, got " + j.dump());
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], ctx);
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, CopyContext& ctx) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(src[i], dst[i], ctx);
    }
};

}  // namespace engine
