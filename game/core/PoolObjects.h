#pragma once
// Reusable scene objects by concrete component type: Get<Crystal>() hands out a
// parked Crystal (oldest first) or a fresh copy of the Crystal template; Release
// parks it under the pool object at (1000, 1000, 1000). The pool never destroys
// objects and has no size limit.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/core/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

/// A first-in-first-out queue of parked objects that reuses its storage, so parking and
/// handing out in a steady race allocate nothing.
class ParkedQueue {
public:
    bool Empty() const { return _head == _items.size(); }
    std::size_t Size() const { return _items.size() - _head; }
    /// The oldest entry, removed.
    Ref<Component> PopFront();
    void PushBack(Ref<Component> item) { _items.push_back(item); }
    /// Entries that can be parked before the storage grows.
    std::size_t Spare() const { return _items.capacity() - _items.size(); }
    /// Room for `count` more parked entries without growing.
    void Reserve(std::size_t count) { _items.reserve(_items.size() + count); }
    bool Contains(const Ref<Component>& item) const;
    /// Entries whose object still exists.
    int LiveCount() const;

private:
    std::vector<Ref<Component>> _items;
    std::size_t _head = 0;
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
    /// Get, then under parent keeping the world position.
    template <class T>
    static T* Get(Transform* parent) {
        T* t = Get<T>();
        if (t) t->GetTransform()->SetParent(parent, true);
        return t;
    }
    /// Get, then under parent (null: the scene root), then at localPosition.
    template <class T>
    static T* Get(Transform* parent, Vector3 localPosition) {
        T* t = Get<T>(parent);
        if (t) t->GetTransform()->SetLocalPosition(localPosition);
        return t;
    }
    /// As above, then the world rotation.
    template <class T>
    static T* Get(Transform* parent, Vector3 localPosition, Quaternion rotation) {
        T* t = Get<T>(parent, localPosition);
        if (t) t->GetTransform()->SetRotation(rotation);
        return t;
    }
    /// Get, then at a world position; the parent stays as it is.
    template <class T>
    static T* Get(Vector3 position) {
        T* t = Get<T>();
        if (t) t->GetTransform()->SetPosition(position);
        return t;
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

    static Component* GetByType(std::type_index type);
    static Component* CreateByType(std::type_index type);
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
    static Component* MakeCopy(std::type_index type);

    static inline std::vector<TemplateRef> _objectsInPool;
    /// Fresh copies parked by PrepareFresh, activated when handed out.
    static inline std::unordered_map<std::type_index, ParkedQueue> _fresh;
    static inline Ref<PoolObjects> _instance;
};
