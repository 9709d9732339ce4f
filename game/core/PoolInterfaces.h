#pragma once
// The pool contract. A component that names its object's template in the pool
// derives from IPoolable; IGetInPool and IReturnToPool are the callbacks an object
// gets each time it is handed out or parked. The pool never shows or hides objects:
// the callbacks do that.

/// Marks the component whose concrete type is the pool key of its object.
class IPoolable {
public:
    virtual ~IPoolable() = default;
};

/// Called each time the object is handed out, fresh or recycled.
class IGetInPool {
public:
    virtual ~IGetInPool() = default;
    /// Make ready: show, register with services, reset state.
    virtual void OnGetInPool() = 0;
};

/// Called each time the object is parked, also when it already was.
class IReturnToPool {
public:
    virtual ~IReturnToPool() = default;
    /// Hide, stop animations and effects, unregister.
    virtual void OnReturnToPool() = 0;
};

/// Called once on a fresh copy that PoolObjects::PrepareFresh parks ahead of its use,
/// before it is hidden: make now what handing it out would make.
class IPrepareInPool {
public:
    virtual ~IPrepareInPool() = default;
    virtual void OnPrepareInPool() = 0;
};
