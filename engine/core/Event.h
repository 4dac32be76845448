// Event<Args...>: a multicast callback list, called in subscription order.
//
// Every handler has an identity: an (object, member function) pair, or the token returned for a
// free callable. Adding a member handler that is already present does nothing, so the usual
// "Remove then Add" never subscribes twice. Handlers may add or remove handlers (of this or any
// event) while it is being raised: a handler removed meanwhile is skipped, one added meanwhile is
// first called by the next Raise.
//
// Raise allocates nothing, so events can be raised thousands of times per frame (turn phases).
// Main thread only, like everything that holds game state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace Utility {

using EventToken = uint64_t;

template <typename... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes obj->fn unless that exact pair is already subscribed.
    template <typename T>
    void Add(T* obj, void (T::*fn)(Args...)) {
        const Identity id = MakeIdentity(obj, fn);
        for (const auto* list : {&handlers, &added})
            for (const Handler& h : *list)
                if (h.alive && h.identity == id) return;
        Append(Handler{id, 0, [obj, fn](Args... args) { (obj->*fn)(args...); }, true});
    }

    template <typename T>
    void Remove(T* obj, void (T::*fn)(Args...)) {
        const Identity id = MakeIdentity(obj, fn);
        for (auto* list : {&handlers, &added})
            for (Handler& h : *list)
                if (h.alive && h.identity == id) Kill(h);
        Compact();
    }

    // Subscribes a free callable; the token is its identity for Remove.
    EventToken Add(std::function<void(Args...)> fn) {
        const EventToken token = ++lastToken;
        Append(Handler{Identity{}, token, std::move(fn), true});
        return token;
    }

    void Remove(EventToken token) {
        for (auto* list : {&handlers, &added})
            for (Handler& h : *list)
                if (h.alive && h.token == token && token != 0) Kill(h);
        Compact();
    }

    // Removes every handler subscribed for obj, whatever the member function.
    void RemoveAllOf(const void* obj) {
        for (auto* list : {&handlers, &added})
            for (Handler& h : *list)
                if (h.alive && h.identity.object == obj && obj != nullptr) Kill(h);
        Compact();
    }

    void Clear() {
        for (auto* list : {&handlers, &added})
            for (Handler& h : *list) Kill(h);
        Compact();
    }

    bool HasSubscribers() const { return liveCount > 0; }
    size_t SubscriberCount() const { return liveCount; }

    void Raise(Args... args) {
        // While dispatching, the handler vector never changes shape: additions wait in `added`
        // and removals only mark handlers dead, so the callable being run stays where it is.
        // Both are folded in when the outermost dispatch ends.
        ++dispatchDepth;
        for (size_t i = 0, n = handlers.size(); i < n; ++i)
            if (handlers[i].alive) handlers[i].fn(args...);
        --dispatchDepth;
        Compact();
    }

    void operator()(Args... args) { Raise(args...); }

private:
    struct Identity {
        const void* object = nullptr;
        unsigned char member[2 * sizeof(void*)] = {};
        size_t memberSize = 0;
        bool operator==(const Identity& o) const {
            return object != nullptr && object == o.object && memberSize == o.memberSize &&
                   std::memcmp(member, o.member, memberSize) == 0;
        }
    };

    struct Handler {
        Identity identity;
        EventToken token;
        std::function<void(Args...)> fn;
        bool alive;
    };

    template <typename T, typename F>
    static Identity MakeIdentity(T* obj, F fn) {
        static_assert(sizeof(F) <= sizeof(Identity::member), "member function pointer too large");
        Identity id;
        id.object = obj;
        id.memberSize = sizeof(F);
        std::memcpy(id.member, &fn, sizeof(F));
        return id;
    }

    void Kill(Handler& h) {
        if (!h.alive) return;
        h.alive = false;
        --liveCount;
        pendingCompaction = true;
    }

    void Append(Handler h) {
        ++liveCount;
        if (dispatchDepth > 0) {
            added.push_back(std::move(h));
            pendingCompaction = true;
        } else {
            handlers.push_back(std::move(h));
        }
    }

    void Compact() {
        if (dispatchDepth > 0 || !pendingCompaction) return;
        std::erase_if(handlers, [](const Handler& h) { return !h.alive; });
        for (Handler& h : added)
            if (h.alive) handlers.push_back(std::move(h));
        added.clear();
        pendingCompaction = false;
    }

    std::vector<Handler> handlers;
    std::vector<Handler> added;
    EventToken lastToken = 0;
    size_t liveCount = 0;
    int dispatchDepth = 0;
    bool pendingCompaction = false;
};

}  // namespace Utility
