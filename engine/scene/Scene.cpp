/*
 * Owns the game objects and takes their components through creation, start, update and
 * destruction. The state sits in the single Impl returned by I(). Hooks of a new tree run from
 * AwakeTree, either straight from FinishConstruction or when the outermost creation batch ends.
 * Enabling a component lists it for updates and queues its Start; RunStarts drains that queue, and
 * the update passes skip what has not started. Destroy only marks and queues, then FlushDestroys
 * deletes and closes the holes in the update lists. Walks that run hooks over a tree hold Refs,
 * because a hook may destroy what comes later.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

// Only objects owns. The roots and hook lists are raw pointers, so a deletion must clear its
// entries there, while the queues hold handles or Refs that are resolved again at use.
struct Scene::Impl {
    // The order means nothing: DeleteTree fills a gap with the last element and updates that
    // object's _objectIndex.
    std::vector<std::unique_ptr<GameObject>> objects;
    // Roots in order; a root that leaves is a hole (null) until the next compaction, so
    // thousands of edibles moving in and out of the root cost no search and no shifting.
    std::vector<GameObject*> roots;
    std::size_t rootHoles = 0;
    // Hook lists in enable order; holes are null until compacted.
    std::vector<Component*> updates, fixedUpdates;
    int updateHoles = 0, fixedHoles = 0;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Component>> startRunning;  // kept storage for RunStarts
    // True while the outer RunStarts walks startRunning, which a nested call must leave alone.
    bool runningStarts = false;
    std::vector<ObjectHandle> destroyQueue;
    std::vector<ObjectHandle> destroySpare;  // the queue's other buffer, kept with its room
    Impl() {
        destroyQueue.reserve(256);
        destroySpare.reserve(256);
    }
    struct Delayed {
        ObjectHandle handle;
        // Absolute time on the Time::FrameTimeExact clock, not the delay itself.
        double at;
    };
    std::vector<Delayed> delayedDestroys;
    std::vector<Ref<GameObject>> batchRoots;  // made inside the open creation batch
    int batchDepth = 0;
    std::map<std::string, std::function<void()>> builders;
    std::string activeScene;
    std::string pendingLoad;
};

// Never destroyed: tearing the scene down from a static destructor at exit would run
// hooks against services already gone. Shutdown calls Reset explicitly.
Scene::Impl& Scene::I() {
    static Impl* impl = [] {
        auto* made = new Impl;
        made->roots.reserve(1024);  // objects moved to the root mid-race do not grow it
        made->startQueue.reserve(256);
        made->startRunning.reserve(256);
        return made;
    }();
    return *impl;
}

// ---------------------------------------------------------------- objects

GameObject* Scene::NewObject(std::string name, Transform* parent) {
    Impl& s = I();
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    // Taken before the push: it is the slot the object is about to fill, and DeleteTree finds the
    // object by it.
    raw->_objectIndex = s.objects.size();
    s.objects.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    raw->_transform = t.get();
    t->_gameObject = raw;
    t->_awoken = true;
    // Room for the Transform and a few components: most objects never grow it.
    raw->_components.reserve(4);
    // The Transform must be component 0, since DeleteTree pops from the back and counts on it
    // going last.
    raw->_components.push_back(std::move(t));
    // Even an object with a parent starts as a root; SetParent below then moves it.
    OnRootAdded(raw);
    if (s.batchDepth > 0) {
        // The mark and the entry in batchRoots last until EndCreationBatch, which clears the one
        // and wakes the other.
        raw->_constructing = true;
        s.batchRoots.emplace_back(raw);
    }
    if (parent) raw->_transform->SetParent(parent, false);
    return raw;
}

void Scene::SetConstructing(GameObject* g, bool on) {
    g->_constructing = on;
    for (Transform* t : g->GetTransform()->Children()) SetConstructing(t->GetGameObject(), on);
}

void Scene::FinishConstruction(GameObject* root) {
    Impl& s = I();
    // With a batch open the tree keeps its marks. NewObject may have listed the same root already;
    // the second walk then finds _awoken and _enabledCalled set and repeats nothing.
    if (s.batchDepth > 0) {
        s.batchRoots.emplace_back(root);
        return;
    }
    SetConstructing(root, false);
    AwakeTree(root);
}

void Scene::OnRootAdded(GameObject* go) {
    Impl& s = I();
    // Holes make room before the list would grow.
    if (s.rootHoles > 0 && s.roots.size() == s.roots.capacity()) CompactRoots();
    // Read after the compaction above, which changes the size.
    go->_rootSlot = s.roots.size();
    s.roots.push_back(go);
}

void Scene::OnRootRemoved(GameObject* go) {
    Impl& s = I();
    // The stored slot saves a search. From A, B, C, removing B leaves A, null, C and one hole,
    // while removing C just shortens the list. An object that is not in its slot is left alone.
    const std::size_t slot = go->_rootSlot;
    if (slot >= s.roots.size() || s.roots[slot] != go) return;
    go->_rootSlot = static_cast<std::size_t>(-1);
    if (slot + 1 == s.roots.size()) {
        s.roots.pop_back();
    } else {
        s.roots[slot] = nullptr;
        ++s.rootHoles;
    }
}

void Scene::CompactRoots() {
    Impl& s = I();
    if (s.rootHoles == 0) return;
    // The write position never passes the read position, so order is kept in place: A, null, C
    // becomes A, C, and C's slot goes from 2 to 1.
    std::size_t w = 0;
    for (GameObject* g : s.roots) {
        if (!g) continue;
        g->_rootSlot = w;
        s.roots[w++] = g;
    }
    s.roots.resize(w);
    s.rootHoles = 0;
}

const std::vector<GameObject*>& Scene::Roots() {
    // The caller gets the live list without holes; it still changes when a root is added or
    // removed later.
    CompactRoots();
    return I().roots;
}
int Scene::ObjectCount() {
    return static_cast<int>(I().objects.size());
}

namespace {
template <class Pred>
GameObject* FindIn(GameObject* go, Pred& pred) {
    // An inactive or pending object hides its whole subtree from the search, even if something
    // below it matches.
    if (!go->ActiveInHierarchy() || go->IsPendingDestroy()) return nullptr;
    if (pred(go)) return go;
    for (Transform* c : go->GetTransform()->Children())
        if (GameObject* f = FindIn(c->GetGameObject(), pred)) return f;
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view name) {
    auto pred = [&](GameObject* g) { return g->Name() == name; };
    for (GameObject* r : I().roots)
        if (r)
            if (GameObject* f = FindIn(r, pred)) return f;
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) {
    auto pred = [&](GameObject* g) { return g->HasTag(tag); };
    for (GameObject* r : I().roots)
        if (r)
            if (GameObject* f = FindIn(r, pred)) return f;
    return nullptr;
}

// ---------------------------------------------------------------- hooks

void Scene::RegisterHooks(Component* c) {
    Impl& s = I();
    // A negative slot means not listed, so a repeated call adds nothing.
    if ((c->_hooks & kHookUpdate) && c->_updateSlot < 0) {
        c->_updateSlot = static_cast<int>(s.updates.size());
        s.updates.push_back(c);
    }
    if ((c->_hooks & kHookFixedUpdate) && c->_fixedSlot < 0) {
        c->_fixedSlot = static_cast<int>(s.fixedUpdates.size());
        s.fixedUpdates.push_back(c);
    }
    // A component disabled before its Start comes through here again when enabled, because
    // RunStarts dropped it and cleared _startQueued.
    if (!c->_started && !c->_startQueued) {
        c->_startQueued = true;
        s.startQueue.emplace_back(c);
    }
}

void Scene::UnregisterHooks(Component* c) {
    Impl& s = I();
    if (c->_updateSlot >= 0) {
        // A null instead of an erase keeps the other components' slots right and does not shift
        // the list under a running update pass.
        s.updates[static_cast<std::size_t>(c->_updateSlot)] = nullptr;
        c->_updateSlot = -1;
        ++s.updateHoles;
    }
    if (c->_fixedSlot >= 0) {
        s.fixedUpdates[static_cast<std::size_t>(c->_fixedSlot)] = nullptr;
        c->_fixedSlot = -1;
        ++s.fixedHoles;
    }
}

void Scene::EnableComponent(Component* c) {
    if (c->_enabledCalled) return;
    // Flag first, so a nested call returns at once. Registering comes before OnEnable so that a
    // component which disables itself in there is unlisted again; the other order would leave it
    // listed.
    c->_enabledCalled = true;
    RegisterHooks(c);
    c->OnEnable();
}

void Scene::DisableComponent(Component* c) {
    // OnDisable runs only for a component that went through EnableComponent, which keeps the two
    // hooks in pairs.
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    UnregisterHooks(c);
    c->OnDisable();
}

void Scene::AwakeComponent(Component* c) {
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
    }
    // Awake may have disabled, deactivated or destroyed it.
    if (c->_enabled && !c->IsPendingDestroy() && c->_gameObject->ActiveInHierarchy())
        EnableComponent(c);
}

namespace {
// A list of handles lent for one call and kept with its room for the next, one per
// nesting depth (the hooks run over a list may walk another tree).
class ScratchOrder {
public:
    ScratchOrder() {
        if (Lists().size() <= Depth()) Lists().emplace_back();
        // The outermost walk uses list 0, and a walk started from one of its hooks uses list 1.
        // Instances must end in reverse order of creation, as locals do, because Depth is a plain
        // counter.
        _list = &Lists()[Depth()++];
        _list->clear();
    }
    ~ScratchOrder() {
        _list->clear();
        --Depth();
    }
    ScratchOrder(const ScratchOrder&) = delete;
    ScratchOrder& operator=(const ScratchOrder&) = delete;
    std::vector<Ref<GameObject>>& List() { return *_list; }

private:
    // Adding to the end of a deque leaves references to its other elements valid, so the lists
    // lent to outer walks stay in place when a deeper one adds its own.
    static std::deque<std::vector<Ref<GameObject>>>& Lists() {
        static std::deque<std::vector<Ref<GameObject>>> lists;
        return lists;
    }
    static std::size_t& Depth() {
        static std::size_t depth = 0;
        return depth;
    }
    std::vector<Ref<GameObject>>* _list;
};

// The subtree below root in pre-order (parents before children, siblings in order).
void CollectSubtree(GameObject* root, std::vector<Ref<GameObject>>& out) {
    static std::vector<GameObject*> stack;  // no hook runs while it is in use
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.emplace_back(g);
        auto& ch = g->GetTransform()->Children();
        // Pushed last to first, so the first child is popped next. A root with children A and B,
        // where A has a child C, comes out as root, A, C, B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
}
}  // namespace

void Scene::AwakeTree(GameObject* root) {
    if (!root->ActiveInHierarchy()) return;
    // Walk by handles: a hook may destroy or re-parent parts of the tree.
    ScratchOrder scratch;
    std::vector<Ref<GameObject>>& order = scratch.List();
    CollectSubtree(root, order);
    for (auto& ref : order) {
        GameObject* g = ref.Get();
        if (!g || !g->ActiveInHierarchy()) continue;
        // By index, with the size read each time, because an Awake may add components and move the
        // vector's storage.
        for (std::size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c == g->_transform) continue;
            AwakeComponent(c);
            if (!g->ActiveInHierarchy()) break;
        }
    }
}

void Scene::BeginCreationBatch() {
    ++I().batchDepth;
}

void Scene::EndCreationBatch() {
    Impl& s = I();
    if (s.batchDepth == 0) return;
    // Only the outermost End goes on. The depth is 0 by then, so a tree that a hook builds below
    // is not added to this batch.
    if (--s.batchDepth > 0) return;
    std::vector<Ref<GameObject>> made;
    made.swap(s.batchRoots);
    // Only the tops of the trees built in the batch: the walk covers what is below.
    std::vector<Ref<GameObject>> tops;
    for (auto& r : made) {
        GameObject* g = r.Get();
        if (!g) continue;
        Transform* p = g->GetTransform()->Parent();
        // The mark on the parent tells whether it is still under construction. An object hung
        // under a finished parent is therefore a top too.
        if (!p || !p->GetGameObject()->_constructing) tops.emplace_back(g);
    }
    // Marks come off all the trees before the first Awake, since a hook in one tree may reach into
    // another. The second loop resolves each Ref again because an earlier tree's hooks may have
    // destroyed this one.
    for (auto& r : tops)
        if (GameObject* g = r.Get()) SetConstructing(g, false);
    for (auto& r : tops)
        if (GameObject* g = r.Get()) AwakeTree(g);
}

// ---------------------------------------------------------------- frame phases

void Scene::RunStarts() {
    Impl& s = I();
    if (s.startQueue.empty()) return;
    // The two queues trade storage, so objects woken mid-race queue without allocating;
    // a nested call (a scene loaded from a Start) takes a queue of its own.
    std::vector<Ref<Component>> nested;
    const bool outer = !s.runningStarts;
    std::vector<Ref<Component>>& queue = outer ? s.startRunning : nested;
    queue.clear();
    // What a Start enables lands in startQueue, now a different buffer, and waits for the next
    // call.
    queue.swap(s.startQueue);
    s.runningStarts = true;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Component* c = queue[i].Get();
        if (!c) continue;
        // Cleared before the checks, so that a component dropped by them can be queued again by
        // RegisterHooks.
        c->_startQueued = false;
        if (c->_started) continue;
        if (!c->_enabledCalled) continue;  // waits until enabled again
        // Set before the call, so a component that is disabled and enabled inside its own Start is
        // not queued again.
        c->_started = true;
        c->Start();
    }
    queue.clear();
    if (outer) s.runningStarts = false;
}

void Scene::RunFixedUpdate() {
    Impl& s = I();
    // The count is fixed up front: a component registered during the pass waits for the next one.
    // The list is still indexed afresh each time, as a push may move its storage.
    const std::size_t n = s.fixedUpdates.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = s.fixedUpdates[i];
        // Enabled but not yet started components are skipped, so Start comes before the first
        // update.
        if (c && c->_started) c->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    Impl& s = I();
    const std::size_t n = s.updates.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = s.updates[i];
        if (c && c->_started) c->Update();
    }
}

namespace {
// Keeps the enable order. The slot argument names the member that holds the index for this list;
// it must follow every move, or UnregisterHooks would null another component's entry.
void Compact(std::vector<Component*>& list, int& holes, int Component::*slot) {
    if (holes == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        list[w]->*slot = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
    holes = 0;
}
}  // namespace

void Scene::FlushDestroys() {
    Impl& s = I();
    if (!s.delayedDestroys.empty()) {
        const double now = Time::FrameTimeExact();
        for (std::size_t i = 0; i < s.delayedDestroys.size();) {
            // A delay of 2 asked for at time 10 gives 12, so the first flush at 12 or later takes
            // it.
            if (s.delayedDestroys[i].at <= now) {
                // Destroy without a delay only queues, so the loop further down deletes the object
                // within this same call. An object already gone just loses its entry.
                if (auto* g =
                        dynamic_cast<GameObject*>(Object::Resolve(s.delayedDestroys[i].handle)))
                    Destroy(g);
                s.delayedDestroys.erase(s.delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // OnDestroy handlers may destroy more; keep going until the queue is empty.
    while (!s.destroyQueue.empty()) {
        // The swap gives the spare buffer to destroyQueue, so handlers push there while this one
        // is walked. Their additions are taken in the next round.
        std::vector<ObjectHandle> queue = std::move(s.destroySpare);
        queue.clear();
        queue.swap(s.destroyQueue);
        for (ObjectHandle h : queue) {
            Object* o = Object::Resolve(h);
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyImmediate(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyImmediate(c);
        }
        queue.clear();
        s.destroySpare = std::move(queue);
    }
    // Done after the deletions, so the holes they leave are closed as well.
    Compact(s.updates, s.updateHoles, &Component::_updateSlot);
    Compact(s.fixedUpdates, s.fixedHoles, &Component::_fixedSlot);
}

// ---------------------------------------------------------------- destroy

void Scene::MarkPending(GameObject* g) {
    // Marking the whole subtree now makes Find pass over it and further undelayed Destroy calls on
    // its parts do nothing until the deletion.
    g->_pendingDestroy = true;
    for (const auto& c : g->Components()) c->_pendingDestroy = true;
    for (Transform* t : g->GetTransform()->Children()) MarkPending(t->GetGameObject());
}

void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // A delayed object is not marked: it stays active and can be found until its time comes.
        I().delayedDestroys.push_back({obj->Handle(), Time::FrameTimeExact() + delay});
        return;
    }
    if (obj->IsPendingDestroy()) return;
    MarkPending(obj);
    I().destroyQueue.push_back(obj->Handle());
}

void Scene::Destroy(Component* component) {
    if (!component || component->IsPendingDestroy()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("A Transform cannot be removed from its object; destroy the object instead");
        return;
    }
    component->_pendingDestroy = true;
    I().destroyQueue.push_back(component->Handle());
}

void Scene::DestroyImmediate(Component* c) {
    if (!c || dynamic_cast<Transform*>(c)) return;
    ObjectHandle h = c->Handle();
    DisableComponent(c);
    // Either hook may destroy c itself, so the handle is resolved after each one before c is
    // touched again.
    if (!Object::Resolve(h)) return;
    if (c->_awoken) c->OnDestroy();
    if (!Object::Resolve(h)) return;
    Routines::StopAll(c);
    GameObject* g = c->_gameObject;
    auto& comps = g->_components;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it == comps.end()) return;
    // OnDestroy may have enabled the component again, which would leave raw pointers to it in the
    // hook lists.
    UnregisterHooks(c);
    // Taken out of the vector first, so the destructor runs when the object no longer lists the
    // component.
    std::unique_ptr<Component> owned = std::move(*it);
    comps.erase(it);
    owned.reset();
}

void Scene::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    // Collect the subtree pre-order and mark it, then run the hooks by handle.
    ScratchOrder scratch;
    std::vector<Ref<GameObject>>& order = scratch.List();
    CollectSubtree(obj, order);
    for (auto& ref : order) {
        GameObject* g = ref.Get();
        g->_pendingDestroy = true;
        for (const auto& c : g->_components) c->_pendingDestroy = true;
    }
    // The whole tree is disabled before the first OnDestroy runs, in two separate passes.
    for (auto& ref : order)
        if (GameObject* g = ref.Get())
            for (std::size_t i = 0; i < g->_components.size(); ++i)
                DisableComponent(g->_components[i].get());
    for (auto& ref : order)
        if (GameObject* g = ref.Get())
            for (std::size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                if (c->_awoken && c != g->_transform) c->OnDestroy();
            }
    Ref<GameObject> self(obj);
    // A hook may already have destroyed the object, and then nothing is left to detach.
    if (!self) return;
    // The parent or the root list holds a raw pointer to this object; DeleteTree clears only what
    // lies below it.
    if (obj->GetTransform()->Parent())
        obj->GetTransform()->DetachFromParent();
    else
        OnRootRemoved(obj);
    DeleteTree(obj);
}

void Scene::DeleteTree(GameObject* obj) {
    Impl& s = I();
    // Children first, so no transform outlives its parent.
    Transform* t = obj->GetTransform();
    while (!t->_children.empty()) {
        Transform* child = t->_children.back();
        t->_children.pop_back();
        if (!child) continue;  // a hole
        child->_parent = nullptr;
        DeleteTree(child->GetGameObject());
    }
    t->_childHoles = 0;
    for (auto& c : obj->_components) {
        // Both steps need the component alive: its routines and list slots go before the pops
        // below free it.
        Routines::StopAll(c.get());
        UnregisterHooks(c.get());
    }
    // Components go in reverse order; the Transform (first) goes last.
    while (!obj->_components.empty()) obj->_components.pop_back();
    std::size_t idx = obj->_objectIndex;
    std::unique_ptr<GameObject> owned = std::move(s.objects[idx]);
    // The last object fills the gap: with four objects, deleting index 1 moves the one at 3 to 1
    // and sets its index to 1. Deleting the last needs no move.
    if (idx + 1 != s.objects.size()) {
        s.objects[idx] = std::move(s.objects.back());
        s.objects[idx]->_objectIndex = idx;
    }
    s.objects.pop_back();
    owned.reset();
}

void Scene::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // LoadSceneImmediate looks at the flag on roots, so a mark on a child would not keep it.
    if (obj->GetTransform()->Parent()) {
        Log::Error("DontDestroyOnLoad only works for root objects: " + obj->Name());
        return;
    }
    obj->_dontDestroyOnLoad = true;
}

// ---------------------------------------------------------------- scenes

void Scene::RegisterScene(const std::string& name, std::function<void()> builder) {
    I().builders[name] = std::move(builder);
}

void Scene::LoadScene(const std::string& name) {
    if (!I().builders.count(name)) {
        Log::Error("Scene not found: " + name);
        return;
    }
    // Of several calls before the next ProcessPendingLoad, the last registered name wins.
    I().pendingLoad = name;
}

void Scene::ProcessPendingLoad() {
    Impl& s = I();
    if (s.pendingLoad.empty()) return;
    std::string name;
    // Taken out before loading, so a LoadScene call from the builder or a hook is kept for the
    // next time.
    name.swap(s.pendingLoad);
    LoadSceneImmediate(name);
}

bool Scene::LoadSceneImmediate(const std::string& name) {
    Impl& s = I();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Log::Error("Scene not found: " + name);
        return false;
    }
    // Gathered first because DestroyImmediate changes the root list, and as Refs because its hooks
    // may destroy other roots.
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* r : s.roots)
        if (r && !r->_dontDestroyOnLoad) doomed.emplace_back(r);
    for (auto& r : doomed)
        if (GameObject* g = r.Get()) DestroyImmediate(g);
    s.activeScene = name;
    // What the builder makes wakes together in EndCreationBatch, or later still if this call is
    // itself inside an open batch.
    BeginCreationBatch();
    it->second();
    EndCreationBatch();
    return true;
}

const std::string& Scene::ActiveSceneName() {
    return I().activeScene;
}

void Scene::Reset() {
    // Registered builders are kept, so scenes can be loaded again afterwards.
    Impl& s = I();
    s.pendingLoad.clear();
    // Compacts before each look at back(), which must not be a hole, and reads the list afresh
    // because hooks may change it.
    for (CompactRoots(); !s.roots.empty(); CompactRoots()) DestroyImmediate(s.roots.back());
    s.rootHoles = 0;
    s.objects.clear();
    s.updates.clear();
    s.fixedUpdates.clear();
    s.updateHoles = s.fixedHoles = 0;
    s.startQueue.clear();
    s.destroyQueue.clear();
    s.delayedDestroys.clear();
    s.batchRoots.clear();
    s.batchDepth = 0;
    s.activeScene.clear();
}

}  // namespace eng
