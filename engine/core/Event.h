#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Identifies a lambda handler for later removal.
using EventToken = std::uint64_t;

// Multicast notification. Raising iterates over the handler list as it stood when
// the raise began, so handlers may add or remove handlers (themselves included).
// Removal takes out the most recently added match; removing an absent handler does
// nothing; adding the same handler twice calls it twice.
template <class... Args>
class Event {
public:
    template <class T>
    void Add(T* target, void (T::*method)(Args...)) {
        Entry e;
        e.target = target;
        e.method = MethodKey(method);
        if constexpr (std::is_base_of_v<Object, T>) e.life = static_cast<Object*>(target)->life();
        e.invoke = &InvokeMember<T>;
        Mutate().push_back(std::move(e));
    }

    template <class T>
    void Remove(T* target, void (T::*method)(Args...)) {
        const auto key = MethodKey(method);
        RemoveLast([&](const Entry& e) { return e.target == target && e.token == 0 && e.method == key; });
    }

    // A lambda that belongs to `owner` (a component, a game object): skipped once the
    // owner is destroyed, as a member handler is. Remove it by its token.
    EventToken Add(const Object* owner, std::function<void(Args...)> fn) {
        Entry e;
        const EventToken token = ++nextToken_;
        e.token = token;
        if (owner) e.life = owner->life();
        e.call = std::move(fn);
        Mutate().push_back(std::move(e));
        return token;
    }
    // A lambda that belongs to no object (a service, a test).
    EventToken Add(std::function<void(Args...)> fn) { return Add(nullptr, std::move(fn)); }

    void Remove(EventToken token) {
        RemoveLast([&](const Entry& e) { return e.token == token; });
    }

    void Clear() { handlers_.reset(); }
    bool empty() const { return !handlers_ || handlers_->empty(); }
    std::size_t count() const { return handlers_ ? handlers_->size() : 0; }

    void Raise(Args... args) const {
        // Holding the list keeps this raise's snapshot alive; changes made meanwhile copy it.
        std::shared_ptr<const std::vector<Entry>> snapshot = handlers_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
            // A handler whose object was destroyed is skipped, never called.
            if (e.life && !e.life->object) continue;
            if (e.invoke) e.invoke(e, args...);
            else e.call(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* target = nullptr;
        Key method{};
        EventToken token = 0;
        std::shared_ptr<ObjectLife> life;
        // A member handler is called through its target and method key: a std::function
        // holding both would not fit its small buffer and would allocate on every add.
        void (*invoke)(const Entry&, Args...) = nullptr;
        std::function<void(Args...)> call;  // a lambda handler
    };

    template <class T>
    static void InvokeMember(const Entry& e, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, e.method.data(), sizeof(method));
        (static_cast<T*>(const_cast<void*>(e.target))->*method)(args...);
    }

    template <class M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    // Room for a few handlers from the first add: adding and removing one again and again
    // (a pooled object's life) then takes nothing from the heap.
    static constexpr std::size_t kInitialCapacity = 4;

    // Copy on write: a raise in progress keeps iterating its own snapshot.
    std::vector<Entry>& Mutate() {
        if (!handlers_) {
            auto list = std::make_shared<std::vector<Entry>>();
            list->reserve(kInitialCapacity);
            handlers_ = std::move(list);
        } else if (handlers_.use_count() > 1) {
            handlers_ = std::make_shared<std::vector<Entry>>(*handlers_);
        }
        return *std::const_pointer_cast<std::vector<Entry>>(handlers_);
    }

    template <class Pred>
    void RemoveLast(Pred pred) {
        if (!handlers_) return;
        for (auto i = handlers_->size(); i-- > 0;)
            if (pred((*handlers_)[i])) {
                auto& list = Mutate();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    std::shared_ptr<const std::vector<Entry>> handlers_;
    inline static EventToken nextToken_ = 0;
};

}  // namespace engine
