#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

// The frame hooks a component class overrides, so the frame's passes visit only
// the components that have something to run.
enum FrameHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

namespace detail {
// `&T::Update` names Component's own hook exactly when no class from Component down
// to T declares one. Anything else (an override, an overload, a private override)
// counts as having the hook: a wrong "yes" costs a call, a wrong "no" loses one.
template <class T, class = void> struct HasOwnFixedUpdate : std::true_type {};
template <class T>
struct HasOwnFixedUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>>>
    : std::false_type {};
template <class T, class = void> struct HasOwnUpdate : std::true_type {};
template <class T>
struct HasOwnUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::Update), void (Component::*)()>>>
    : std::false_type {};
template <class T, class = void> struct HasOwnLateUpdate : std::true_type {};
template <class T>
struct HasOwnLateUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>>>
    : std::false_type {};
}  // namespace detail

template <class T> constexpr std::uint8_t FrameHooksOf() {
    return static_cast<std::uint8_t>((detail::HasOwnFixedUpdate<T>::value ? kFixedUpdateHook : 0) |
                                     (detail::HasOwnUpdate<T>::value ? kUpdateHook : 0) |
                                     (detail::HasOwnLateUpdate<T>::value ? kLateUpdateHook : 0));
}

}  // namespace engine
