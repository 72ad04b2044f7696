#pragma once
// Multicast events: listeners run in the order they subscribed; adding the same listener twice makes it
// run twice and removing takes away one registration. A listener may add or remove listeners while the
// event is being raised: removed ones do not run any more, added ones run from the next raise on.
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace rt {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    /// A listener identified by an owner and a member function, so it can be removed again.
    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Entry e;
        e.owner = owner;
        static_assert(sizeof(method) <= sizeof(e.key));
        std::memcpy(e.key, &method, sizeof(method));
        e.keySize = sizeof(method);
        e.fn = [owner, method](Args... a) { (owner->*method)(a...); };
        entries_.push_back(std::move(e));
    }
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        unsigned char key[kKeySize] = {};
        std::memcpy(key, &method, sizeof(method));
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (!e.removed && e.owner == owner && e.keySize == sizeof(method) &&
                std::memcmp(e.key, key, sizeof(method)) == 0) {
                Erase(i);
                return;
            }
        }
    }
    /// A free callable identified by a token (for lambdas).
    int Add(Fn fn) {
        Entry e;
        e.token = ++lastToken_;
        e.fn = std::move(fn);
        entries_.push_back(std::move(e));
        return lastToken_;
    }
    void RemoveToken(int token) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].removed && entries_[i].token == token) { Erase(i); return; }
    }
    /// Removes every listener whose owner is `owner`.
    void RemoveOwner(const void* owner) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].removed && entries_[i].owner == owner) { Erase(i); --i; }
    }
    void Clear() {
        if (raising_) { for (auto& e : entries_) e.removed = true; } else entries_.clear();
    }
    int Count() const {
        int n = 0;
        for (auto& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) {
        ++raising_;
        size_t n = entries_.size();  // listeners added during the raise wait for the next one
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (entries_[i].removed) continue;
            Fn fn = entries_[i].fn;  // the entry may be erased while it runs
            fn(args...);
        }
        if (--raising_ == 0) Compact();
    }

private:
    static constexpr size_t kKeySize = 32;
    struct Entry {
        const void* owner = nullptr;
        unsigned char key[kKeySize] = {};
        size_t keySize = 0;
        int token = 0;
        bool removed = false;
        Fn fn;
    };
    void Erase(size_t i) {
        if (raising_) entries_[i].removed = true;
        else entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
    std::vector<Entry> entries_;
    int raising_ = 0;
    int lastToken_ = 0;
};

}  // namespace rt
