/*
 * Hands out and takes back scene objects by the concrete type of their poolable component. Init
 * must run first, as it maps each type to its template. GetByType tries the prepared copies in
 * _fresh, then the returned objects in Pool, then makes a copy; ReleaseComponent files objects
 * into Pool only. All the queues share one table of marks, which tells at once whether an object
 * is parked and in which queue.
 */
#include "game/core/PoolObjects.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "game/config/PoolObjectsStorage.h"
#include "game/core/ComponentProbe.h"

HOPLANE_REGISTER_COMPONENT(PoolObjects)

namespace {

// The key of a template: the first component on its root that implements IPoolable.
// A nested template's own components come first, as they are built first.
std::optional<std::type_index> KeyOf(const eng::TemplateNode& node) {
    // Depth first: if the nested root has no poolable component, the search falls back to this
    // node's own. Child objects are not searched.
    if (node.nested && node.nested->root)
        if (auto key = KeyOf(*node.nested->root)) return key;
    for (std::size_t i = 0; i < node.components.Size(); ++i) {
        const std::string type = node.components.At(i)["type"].AsString();
        if (ComponentProbe::Is<IPoolable>(type)) return ComponentProbe::TypeOf(type);
    }
    return std::nullopt;
}

// The parent comes first because the local values are relative to it. A world position, if given,
// overrides the local one, and unset fields leave the object as it is.
void Apply(Transform* t, const PoolPlacement& place) {
    if (place.reparent) t->SetParent(place.parent, true);
    if (place.localPosition) t->SetLocalPosition(*place.localPosition);
    if (place.position) t->SetPosition(*place.position);
    if (place.rotation) t->SetRotation(*place.rotation);
    if (place.localScale) t->SetLocalScale(*place.localScale);
}

// Put in place before the hand-out unless that would park it under an inactive parent:
// then it wakes where it is, as it always did, and moves after.
bool PlaceFirst(const PoolPlacement& place) {
    return !place.reparent || !place.parent || place.parent->GetGameObject()->ActiveInHierarchy();
}

// Which queue holds each parked object, by handle slot: the generation of the parked
// object and the queue's id (0: none). Grows with the handle table, then stays.
struct ParkedMark {
    // The generation tells the parked object from a later one that reuses its slot.
    std::uint32_t generation = 0;
    std::uint32_t queue = 0;
};
std::vector<ParkedMark>& Marks() {
    static std::vector<ParkedMark> marks;
    return marks;
}
std::uint32_t NextQueueId() {
    static std::uint32_t next = 0;
    // Ids start at 1, leaving 0 for "no queue". They are not handed out again, so marks left by a
    // cleared queue match no later one.
    return ++next;
}

}  // namespace

ParkedQueue::ParkedQueue() : _id(NextQueueId()) {}

void ParkedQueue::CoverHandles(std::size_t count) {
    if (Marks().size() < count) Marks().resize(count);
}

void ParkedQueue::PushBack(Ref<Component> item) {
    const eng::ObjectHandle h = item.Handle();
    std::vector<ParkedMark>& marks = Marks();
    // At least doubles, to keep growth rare: with 64 marks, slot 100 grows the table to 128 and
    // slot 300 to 301.
    if (h.index >= marks.size()) marks.resize(std::max<std::size_t>(h.index + 1, marks.size() * 2));
    marks[h.index] = {h.generation, _id};
    _items.push_back(item);
}

// The queue must not be empty. The entry may refer to an object destroyed while parked, so callers
// check Get() before using it.
Ref<Component> ParkedQueue::PopFront() {
    Ref<Component> item = _items[_head++];
    const eng::ObjectHandle h = item.Handle();
    // Cleared only if the mark is still this entry's: the slot may by now belong to a newer parked
    // object, whose mark must stay.
    if (ParkedMark& m = Marks()[h.index]; m.generation == h.generation && m.queue == _id) m = {};
    // The front is dropped once it is at least 32 entries and half the storage. With 64 entries
    // that happens at the 32nd hand-out; with 100 it waits until the 50th. Small queues are thus
    // not shifted at every hand-out.
    if (_head == _items.size()) {
        _items.clear();  // keeps the capacity
        _head = 0;
    } else if (_head >= 32 && _head * 2 >= _items.size()) {
        // Never drained: drop the handed-out front so the storage stays bounded.
        _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_head));
        _head = 0;
    }
    return item;
}

bool ParkedQueue::Contains(const Ref<Component>& item) const {
    const eng::ObjectHandle h = item.Handle();
    const std::vector<ParkedMark>& marks = Marks();
    if (h.generation == 0 || h.index >= marks.size()) return false;
    const ParkedMark& m = marks[h.index];
    return m.generation == h.generation && m.queue == _id;
}

// Walks the whole queue, skipping entries whose object is gone, which Size() still counts.
int ParkedQueue::LiveCount() const {
    return static_cast<int>(
        std::count_if(_items.begin() + static_cast<std::ptrdiff_t>(_head), _items.end(),
                      [](const Ref<Component>& r) { return static_cast<bool>(r); }));
}

const std::string& PoolObjects::NameOf(std::type_index type) {
    static std::unordered_map<std::type_index, std::string> names;
    auto it = names.find(type);
    if (it != names.end()) return it->second;
    int status = 0;
    // The demangler allocates the buffer with malloc, hence the free below, which accepts null if
    // it failed.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    // References into an unordered_map survive rehashing, so the returned name stays valid as more
    // are added.
    return names.emplace(type, std::move(name)).first->second;
}

PoolObjects* PoolObjects::Instance() {
    // If the pool object has been destroyed, the reference gives null and a new one is made.
    if (PoolObjects* pool = _instance.Get()) return pool;
    GameObject* go = GameObject::Create("PoolObjects");
    PoolObjects* pool = go->AddComponent<PoolObjects>();
    Scene::DontDestroyOnLoad(go);
    go->GetTransform()->SetPosition(kPoolPosition);
    _instance = pool;
    return pool;
}

void PoolObjects::Init() {
    _objectsInPool = PoolObjectsStorage::Instance().ObjectsInPool;
    for (const TemplateRef& entry : _objectsInPool) {
        if (!entry.tmpl || !entry.tmpl->root) continue;
        std::optional<std::type_index> key = KeyOf(*entry.tmpl->root);
        if (!key) {
            Log::Error("Pool template " + entry.name + " has no poolable component, skipped");
            continue;
        }
        // One template per type: the first one stays.
        auto [it, added] = DefaultTemplatesInPool.emplace(*key, entry.tmpl);
        if (!added)
            Log::Error("Pool template " + entry.name + " repeats type = " + NameOf(*key) +
                       ", the first is kept");
    }
}

Component* PoolObjects::GetByType(std::type_index type, const PoolPlacement& place) {
    // Prepared copies go first. They were parked inactive, so unlike returned objects they are
    // activated here, after the move if possible, and before OnGetInPool.
    if (auto it = _fresh.find(type); it != _fresh.end()) {
        ParkedQueue& queue = it->second;
        while (!queue.Empty()) {
            Component* fresh = queue.PopFront().Get();
            if (!fresh) continue;
            const bool first = PlaceFirst(place);
            if (first) Apply(fresh->GetTransform(), place);
            fresh->GetGameObject()->SetActive(true);
            if (auto* ready = dynamic_cast<IGetInPool*>(fresh)) ready->OnGetInPool();
            if (!first) Apply(fresh->GetTransform(), place);
            return fresh;
        }
    }
    if (auto it = Pool.find(type); it != Pool.end()) {
        ParkedQueue& queue = it->second;
        while (!queue.Empty()) {
            Component* parked = queue.PopFront().Get();
            if (!parked) continue;  // destroyed while parked: simply gone
            const bool first = PlaceFirst(place);
            if (first) Apply(parked->GetTransform(), place);
            if (auto* ready = dynamic_cast<IGetInPool*>(parked)) ready->OnGetInPool();
            if (!first) Apply(parked->GetTransform(), place);
            return parked;
        }
    }
    return CreateByType(type, place);
}

Component* PoolObjects::CreateByType(std::type_index type, const PoolPlacement& place) {
    const bool first = PlaceFirst(place);
    Component* poolable = MakeCopy(type, first ? &place : nullptr);
    if (!poolable) return nullptr;
    if (auto* ready = dynamic_cast<IGetInPool*>(poolable)) ready->OnGetInPool();
    if (!first) Apply(poolable->GetTransform(), place);
    return poolable;
}

Component* PoolObjects::MakeCopy(std::type_index type, const PoolPlacement* place) {
    auto it = DefaultTemplatesInPool.find(type);
    if (it == DefaultTemplatesInPool.end()) {
        Log::Error("Prefab not found with type = " + NameOf(type));
        return nullptr;
    }
    // Fetched before the batch starts, so a pool object made on first use is not part of it.
    Transform* pool = Instance()->GetTransform();
    // The pose is set before the copy's creation hooks run, as a copy made in place.
    Scene::BeginCreationBatch();
    GameObject* copy = Templates::Instantiate(it->second, pool);
    if (copy) {
        // Instantiated under the pool, the copy would otherwise carry the pool's far-off position;
        // a placement then starts from the world origin.
        copy->GetTransform()->SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
        if (place) Apply(copy->GetTransform(), *place);
    }
    // Closes the batch even when no copy was made, which is why the null check comes after it.
    Scene::EndCreationBatch();
    if (!copy) return nullptr;
    Component* poolable = nullptr;
    for (const auto& c : copy->Components()) {
        Component& component = *c;
        // The exact type is compared, so a class derived from the wanted one does not match.
        if (dynamic_cast<IPoolable*>(&component) && std::type_index(typeid(component)) == type) {
            poolable = &component;
            break;
        }
    }
    if (!poolable) Log::Error("Prefab not found with type = " + NameOf(type));
    return poolable;
}

void PoolObjects::ReleaseComponent(Component* object, bool changeScale) {
    if (!object) return;
    // The dynamic type is the key, so an object released through a base pointer still reaches its
    // own type's queue.
    const std::type_index type(typeid(*object));
    Transform* t = object->GetTransform();
    t->SetParent(Instance()->GetTransform(), true);
    t->SetLocalPosition(Vector3::Zero());
    if (changeScale) t->SetLocalScale(Vector3::One());
    ParkedQueue& queue = Pool[type];
    // Built from the object itself, so its handle gives the slot and generation that the marks are
    // compared with.
    const Ref<Component> ref(object);
    // A second release adds no second entry, so one object cannot be handed out twice. The move
    // and the callback still happen.
    if (!queue.Contains(ref)) queue.PushBack(ref);
    if (auto* parked = dynamic_cast<IReturnToPool*>(object)) parked->OnReturnToPool();
}

void PoolObjects::Prefill(std::type_index type, int count) {
    if (DefaultTemplatesInPool.find(type) == DefaultTemplatesInPool.end()) return;
    for (int n = ParkedCount(type); n < count; ++n) {
        // Makes a copy instead of calling GetByType, which would take back the object just parked.
        // With 3 parked and a count of 10, 7 are made, each going through both the hand-out and
        // the return callback.
        Component* made = CreateByType(type);
        if (!made) return;
        ReleaseComponent(made, false);
    }
}

void PoolObjects::ReserveParking(std::size_t spare) {
    Transform* pool = Instance()->GetTransform();
    // Twice the room: the parking place's list closes the gaps hand-outs leave only
    // when it is full, so its spare room is what keeps that rare.
    if (pool->Children().capacity() < pool->Children().size() + spare)
        pool->ReserveChildren(2 * (pool->Children().size() + spare));
    for (const auto& [type, tmpl] : DefaultTemplatesInPool) {
        ParkedQueue& queue = Pool[type];
        // Grows only when short, so a restart does not reallocate.
        if (queue.Spare() < spare) queue.Reserve(spare);
    }
}

void PoolObjects::PrepareFresh(std::type_index type, int count) {
    if (DefaultTemplatesInPool.find(type) == DefaultTemplatesInPool.end()) return;
    ParkedQueue& queue = _fresh[type];
    std::size_t highest = 0;
    for (int n = queue.LiveCount(); n < count; ++n) {
        Component* made = MakeCopy(type, nullptr);
        if (!made) break;
        if (auto* prepare = dynamic_cast<IPrepareInPool*>(made)) prepare->OnPrepareInPool();
        made->GetGameObject()->SetActive(false);
        queue.PushBack(Ref<Component>(made));
        highest = std::max<std::size_t>(highest, made->Handle().index);
    }
    // The copies' parts are the newest objects: parking any object later finds its mark.
    if (highest > 0) ParkedQueue::CoverHandles(2 * (highest + 64));
}

int PoolObjects::ParkedCount(std::type_index type) {
    auto it = Pool.find(type);
    return it == Pool.end() ? 0 : it->second.LiveCount();
}

void PoolObjects::Reset() {
    Pool.clear();
    _fresh.clear();
    DefaultTemplatesInPool.clear();
    _objectsInPool.clear();
    _instance.Reset();
}
