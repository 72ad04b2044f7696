#pragma once
// Multicast events: listeners run in the order they subscribed; adding the same listener twice makes it
// run twice and removing takes away one registration. A listener may add or remove listeners while the
// event is being raised: removed ones do not run any more, added ones run from the next raise on.
//
// One broken listener never stops the others: each call is guarded, and a throw is logged with the
// listener's owner (its Describe() when it has one) and the raise goes on with the next listener. The
// raising state is kept by a scope guard, so removals made during a raise are always compacted after it.
//
// Raising does not allocate: listeners are called where they are stored. Listeners added during a raise
// wait in a list of their own until the outermost raise ends, so the stored ones never move while
// running. A copied event starts with no listeners (listeners belong to the object that subscribed
// them, not to a copy of the component that holds the event), so components can default their copy
// constructors; assigning an event removes its listeners.
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "runtime/core/log.hpp"

namespace rt {

template <class... Args>
class Event {
  public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) {
        Clear();
        return *this;
    }

    /// A listener identified by an owner and a member function, so it can be removed again.
    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Entry e;
        e.owner = owner;
        e.describe = &DescribeOwner<T>;
        static_assert(sizeof(method) <= sizeof(e.key));
        std::memcpy(e.key, &method, sizeof(method));
        e.keySize = sizeof(method);
        e.fn = [owner, method](Args... a) { (owner->*method)(a...); };
        Push(std::move(e));
    }
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        unsigned char key[kKeySize] = {};
        std::memcpy(key, &method, sizeof(method));
        RemoveFirst([&](const Entry& e) {
            return e.owner == owner && e.keySize == sizeof(method) &&
                   std::memcmp(e.key, key, sizeof(method)) == 0;
        });
    }
    /// A free callable identified by a token (for lambdas).
    int Add(Fn fn) {
        Entry e;
        e.token = ++lastToken_;
        e.fn = std::move(fn);
        Push(std::move(e));
        return lastToken_;
    }
    /// A free callable that belongs to `owner`: removed by its token or with RemoveOwner, and a throw
    /// from it is logged against the owner.
    template <class T>
    int Add(T* owner, Fn fn) {
        Entry e;
        e.owner = owner;
        e.describe = &DescribeOwner<T>;
        e.token = ++lastToken_;
        e.fn = std::move(fn);
        Push(std::move(e));
        return lastToken_;
    }
    void RemoveToken(int token) {
        RemoveFirst([token](const Entry& e) { return e.token == token; });
    }
    /// Removes every listener whose owner is `owner`.
    void RemoveOwner(const void* owner) {
        for (Entry& e : entries_)
            if (!e.removed && e.owner == owner) Erase(e);
        std::erase_if(pending_, [owner](const Entry& e) { return e.owner == owner; });
        if (!raising_) Compact();
    }
    void Clear() {
        for (Entry& e : entries_) Erase(e);
        pending_.clear();
        if (!raising_) Compact();
    }
    int Count() const {
        int n = static_cast<int>(pending_.size());
        for (const Entry& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) {
        RaiseScope scope(*this);
        // Only entries_ is walked: nothing is inserted into it or erased from it while a raise runs.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = entries_[i];
            if (e.removed) continue;
            try {
                e.fn(args...);
            } catch (const std::exception& x) {
                LogThrow(entries_[i], x.what());
            } catch (...) {
                LogThrow(entries_[i], "unknown exception");
            }
        }
    }

  private:
    static constexpr size_t kKeySize = 32;
    struct Entry {
        const void* owner = nullptr;
        std::string (*describe)(const void*) = nullptr;
        unsigned char key[kKeySize] = {};
        size_t keySize = 0;
        int token = 0;
        bool removed = false;
        Fn fn;
    };
    // Counts the raise in and out on every path, a throw included.
    struct RaiseScope {
        explicit RaiseScope(Event& ev) : event(ev) { ++event.raising_; }
        ~RaiseScope() {
            if (--event.raising_ == 0) event.Settle();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        Event& event;
    };

    template <class T>
    static std::string DescribeOwner(const void* owner) {
        const T* t = static_cast<const T*>(owner);
        if constexpr (requires { t->Describe(); })
            return t->Describe();
        else
            return typeid(T).name();
    }
    static void LogThrow(const Entry& e, const char* message) {
        const std::string who = e.describe ? e.describe(e.owner) : "listener " + std::to_string(e.token);
        Log::Error("event listener of " + who + " threw: " + message);
    }

    void Push(Entry e) {
        if (raising_)
            pending_.push_back(std::move(e));
        else
            entries_.push_back(std::move(e));
    }
    template <class Match>
    void RemoveFirst(Match match) {
        for (Entry& e : entries_)
            if (!e.removed && match(e)) {
                Erase(e);
                if (!raising_) Compact();
                return;
            }
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (match(*it)) {
                pending_.erase(it);
                return;
            }
    }
    void Erase(Entry& e) { e.removed = true; }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
    // After the outermost raise: drop what was removed, then take in what was added meanwhile.
    void Settle() {
        Compact();
        for (Entry& e : pending_) entries_.push_back(std::move(e));
        pending_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;  // added during a raise
    int raising_ = 0;
    int lastToken_ = 0;
};

}  // namespace rt
