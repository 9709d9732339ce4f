#pragma once
// Ref<T>: a weak, copyable handle to a scene object or component. It reads as
// empty once its target is destroyed (at the end of the frame Destroy was called).
#include <cstddef>
#include <type_traits>

#include "engine/scene/Object.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) _handle = static_cast<const Object*>(target)->Handle();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null once it is destroyed.
    T* Get() const {
        Object* o = Object::Resolve(_handle);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// Whether the target still lives (asks no more of T than a declaration).
    explicit operator bool() const { return Object::Resolve(_handle) != nullptr; }
    bool operator==(const Ref& o) const {
        return _handle.index == o._handle.index && _handle.generation == o._handle.generation;
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { _handle = {}; }
    /// The handle held, live or not.
    ObjectHandle Handle() const { return _handle; }
    /// A handle to hold that the caller has checked is a T's (or an empty one). Asks no
    /// more of T than a declaration: for readers that checked the type some other way.
    static Ref FromCheckedHandle(ObjectHandle handle) {
        Ref r;
        r._handle = handle;
        return r;
    }

private:
    ObjectHandle _handle;
};

}  // namespace eng
