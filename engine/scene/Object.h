#pragma once
// Base of every scene object and component. Each object owns one slot in a global
// handle table (index + generation), so weak handles can tell when it is gone.
#include <cstdint>

namespace eng {

struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return _handle; }
    /// Unique per object over the run (never reused).
    std::uint64_t InstanceId() const { return _instanceId; }
    /// Destroy was called; the object lives until the end of the frame.
    bool IsPendingDestroy() const { return _pendingDestroy; }

    /// The live object of a handle, or null.
    static Object* Resolve(ObjectHandle h);

private:
    friend class Scene;
    bool _pendingDestroy = false;
    ObjectHandle _handle;
    std::uint64_t _instanceId;
};

}  // namespace eng
