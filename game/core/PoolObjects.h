#pragma once
// Reusable scene objects by concrete component type: Get<Crystal>() hands out a
// parked Crystal (oldest first) or a fresh copy of the Crystal template; Release
// parks it under the pool object at (1000, 1000, 1000). The pool never destroys
// objects and has no size limit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

/// A first-in-first-out queue of parked objects that reuses its storage, so parking and
/// handing out in a steady race allocate nothing. Whether an object is parked is one
/// look-up, so a level's worth of returns costs time linear in their number.
class ParkedQueue {
public:
    ParkedQueue();
    bool Empty() const { return _head == _items.size(); }
    std::size_t Size() const { return _items.size() - _head; }
    /// The oldest entry, removed.
    Ref<Component> PopFront();
    void PushBack(Ref<Component> item);
    /// Entries that can be parked before the storage grows.
    std::size_t Spare() const { return _items.capacity() - _items.size(); }
    /// Room for `count` more parked entries without growing.
    void Reserve(std::size_t count) { _items.reserve(_items.size() + count); }
    /// Room in the parked marks for objects of handle slots below `count` (at level load),
    /// so that parking one later grows nothing.
    static void CoverHandles(std::size_t count);
    bool Contains(const Ref<Component>& item) const;
    /// Entries whose object still exists.
    int LiveCount() const;

private:
    std::vector<Ref<Component>> _items;
    std::size_t _head = 0;
    std::uint32_t _id;  // names this queue in the parked marks
};

/// Where a handed-out object is put, in this order: under parent keeping its world pose
/// (Under; null is the scene root), at a local position, at a world position, at a world
/// rotation, at a local scale. The pool puts it there before handing it out
/// (OnGetInPool) and, for a fresh copy, before its creation hooks, so its colliders enter
/// the physics world in place rather than all at one point.
struct PoolPlacement {
    bool reparent = false;
    Transform* parent = nullptr;
    std::optional<Vector3> localPosition;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> localScale;

    static PoolPlacement Under(Transform* parent) {
        PoolPlacement p;
        p.reparent = true;
        p.parent = parent;
        return p;
    }
    PoolPlacement AtLocal(Vector3 v) const { return With(&PoolPlacement::localPosition, v); }
    PoolPlacement At(Vector3 v) const { return With(&PoolPlacement::position, v); }
    PoolPlacement Rotated(Quaternion q) const { return With(&PoolPlacement::rotation, q); }
    PoolPlacement ScaledLocal(Vector3 v) const { return With(&PoolPlacement::localScale, v); }

private:
    template <class V>
    PoolPlacement With(std::optional<V> PoolPlacement::*field, V v) const {
        PoolPlacement p = *this;
        p.*field = v;
        return p;
    }
};

class PoolObjects final : public Component {
public:
    const char* TypeName() const override { return "PoolObjects"; }

    /// Parked objects by type, first in first out; a type's queue is made at its first release.
    static inline std::unordered_map<std::type_index, ParkedQueue> Pool;
    /// The template of each type, filled by Init.
    static inline std::unordered_map<std::type_index, std::shared_ptr<const Template>>
        DefaultTemplatesInPool;

    /// The pool component; made on first use as the root object "PoolObjects".
    static PoolObjects* Instance();
    /// Registers the templates of PoolObjectsStorage (once, at start-up).
    void Init();

    /// A parked T, or else a fresh copy; null (and an error) without a template.
    template <class T>
    static T* Get() {
        return dynamic_cast<T*>(GetByType(typeid(T)));
    }
    /// A parked T or a fresh copy, put in place first.
    template <class T>
    static T* Get(const PoolPlacement& place) {
        return dynamic_cast<T*>(GetByType(typeid(T), place));
    }
    /// Get, under parent keeping the world position.
    template <class T>
    static T* Get(Transform* parent) {
        return Get<T>(PoolPlacement::Under(parent));
    }
    /// Get, under parent (null: the scene root), at localPosition.
    template <class T>
    static T* Get(Transform* parent, Vector3 localPosition) {
        return Get<T>(PoolPlacement::Under(parent).AtLocal(localPosition));
    }
    /// As above, then the world rotation.
    template <class T>
    static T* Get(Transform* parent, Vector3 localPosition, Quaternion rotation) {
        return Get<T>(PoolPlacement::Under(parent).AtLocal(localPosition).Rotated(rotation));
    }
    /// Get, at a world position; the parent stays as it is.
    template <class T>
    static T* Get(Vector3 position) {
        return Get<T>(PoolPlacement().At(position));
    }
    /// Always a fresh copy of T's template, at the world origin under the pool.
    template <class T>
    static T* Create() {
        return dynamic_cast<T*>(CreateByType(typeid(T)));
    }
    /// Parks object under the pool at local zero (scale reset when changeScale).
    template <class T>
    static void Release(T* object, bool changeScale) {
        ReleaseComponent(object, changeScale);
    }

    static Component* GetByType(std::type_index type, const PoolPlacement& place = {});
    static Component* CreateByType(std::type_index type, const PoolPlacement& place = {});
    static void ReleaseComponent(Component* object, bool changeScale);
    /// At level load: at least `count` objects of a type parked (made now, not in the
    /// race), and room in every type's queue for `spare` more returns. Types without a
    /// template are skipped.
    static void Prefill(std::type_index type, int count);
    static void ReserveParking(std::size_t spare);
    /// At level load: at least `count` fresh copies of a type parked for objects that
    /// are handed out but never given back (walkers, destroyed at their death). They are
    /// made now, inactive and untouched by the pool's hooks, so each is as new when a
    /// Get hands it out (activated, then its OnGetInPool).
    static void PrepareFresh(std::type_index type, int count);
    /// How many objects of a type are parked.
    static int ParkedCount(std::type_index type);
    /// The readable name of a type ("Crystal").
    static const std::string& NameOf(std::type_index type);

    /// Forgets the templates and parked objects (tests).
    static void Reset();

    static inline const Vector3 kPoolPosition{1000.0f, 1000.0f, 1000.0f};

private:
    // A new copy of type's template under the pool (placed before its creation hooks
    // when `place` is given), its OnGetInPool not yet called.
    static Component* MakeCopy(std::type_index type, const PoolPlacement* place);

    static inline std::vector<TemplateRef> _objectsInPool;
    /// Fresh copies parked by PrepareFresh, activated when handed out.
    static inline std::unordered_map<std::type_index, ParkedQueue> _fresh;
    static inline Ref<PoolObjects> _instance;
};
