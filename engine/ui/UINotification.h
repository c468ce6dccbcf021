#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Reflect.h"

namespace engine {

class Behaviour;
class GameObject;

// What a widget announces (a click, a back key, a finished tween): code listens through
// the Event, data through bindings that name an object and a method one of its
// behaviours registered (RegisterMethod, the table Invoke reads). Bindings run first, in
// their order, then the Event's handlers. In data it is the list of bindings:
//   "onClick": [{"target": "GUI", "method": "OnPlay"}]
// A binding without a target goes to the nearest of the announcing widget's object and its
// parents that has the method, so a prefab's buttons can reach the handlers of whatever
// object the prefab is placed under: {"method": "OnClickPlay"}.
// A binding may instead name its object by a path of names, looked up below the announcing
// object's parents, nearest first, so a prefab's button reaches an object beside the prefab
// that its own file cannot name: {"path": "RateMe", "method": "OpenShop"}.
class UINotification {
public:
    struct Binding {
        BV_STRUCT(Binding)
        Handle<GameObject> target;
        std::string method;
        std::string path;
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

    // Bindings whose object is gone are skipped; `from` is the announcing object, where a
    // binding without a target starts looking.
    void Raise(GameObject* from = nullptr);

    // For the owner's CheckLoaded: every binding names an object with a behaviour that has
    // its method; the error names `field` and the binding. A binding without a target must
    // find its method from `from` up; inside a prefab file one that finds none is left to the
    // file the prefab is placed in (CheckBubbling there).
    void Check(LoadContext& ctx, const std::string& field, const GameObject* from = nullptr) const;
    // The bindings without a target find their method from `from` up (the whole tree built).
    void CheckBubbling(LoadContext& ctx, const std::string& field, const GameObject& from) const;

    // The behaviour that takes a binding without a target raised from `from`: the nearest of
    // `from` and its parents with the method; null for none.
    static Behaviour* BubbleTarget(const GameObject& from, const std::string& method);
    // The object a binding's `path` names from `from`: the first of `from`'s parents (nearest
    // first) with a descendant at that path; null for none.
    static GameObject* PathTarget(const GameObject& from, const std::string& path);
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
