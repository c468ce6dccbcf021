#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Reflect.h"

namespace engine {

class GameObject;

// What a widget announces (a click, a back key, a finished tween): code listens through
// the Event, data through bindings that name an object and a method one of its
// behaviours registered (RegisterMethod, the table Invoke reads). Bindings run first, in
// their order, then the Event's handlers. In data it is the list of bindings:
//   "onClick": [{"target": "GUI", "method": "OnPlay"}]
class UINotification {
public:
    struct Binding {
        BV_STRUCT(Binding)
        Handle<GameObject> target;
        std::string method;
    };

    Event<> event;
    std::vector<Binding> bindings;

    template <class... A>
    decltype(auto) Add(A&&... args) {
        return event.Add(std::forward<A>(args)...);
    }
    template <class... A>
    void Remove(A&&... args) {
        event.Remove(std::forward<A>(args)...);
    }

    // Bindings whose object is gone are skipped.
    void Raise();

    // For the owner's CheckLoaded: every binding names an object with a behaviour that has
    // its method; the error names `field` and the binding.
    void Check(LoadContext& ctx, const std::string& field) const;
};

template <>
struct FieldCodec<UINotification> {
    static void Read(const nlohmann::json& j, UINotification& out, LoadContext& ctx) {
        FieldCodec<std::vector<UINotification::Binding>>::Read(j, out.bindings, ctx);
    }
    static void Copy(const UINotification& src, UINotification& dst, CopyContext& ctx) {
        FieldCodec<std::vector<UINotification::Binding>>::Copy(src.bindings, dst.bindings, ctx);
    }
};

}  // namespace engine
