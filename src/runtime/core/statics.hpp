#pragma once
// Class-wide statics (a component's `instance`, class-wide events, locks) live in one place per class
// and can be reset all at once, so every test, and every fresh run of a scene flow, starts clean.
//
//   static rt::ClassStatic<bool> stop{false};   // in the class; resets to false
//
#include <functional>
#include <utility>
#include <vector>

namespace rt {

class StaticsRegistry {
public:
    /// Registers a reset action. Called by ClassStatic at static-initialisation time.
    static void Register(std::function<void()> reset);
    /// Puts every class-wide static back to its initial value.
    static void ResetAll();
};

template <class T>
class ClassStatic {
public:
    explicit ClassStatic(T initial = T{}) : initial_(initial), value_(initial) {
        StaticsRegistry::Register([this] { value_ = initial_; });
    }
    ClassStatic(const ClassStatic&) = delete;
    ClassStatic& operator=(const ClassStatic&) = delete;
    ClassStatic& operator=(T v) { value_ = std::move(v); return *this; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    T& Get() { return value_; }

private:
    T initial_;
    T value_;
};

}  // namespace rt
