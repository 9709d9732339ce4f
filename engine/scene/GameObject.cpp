/*
 * Holds an object's components and keeps its cached active-in-hierarchy flag in step with its own
 * flag and its parent's. SetActive and OnParentChanged both end in RefreshActiveInHierarchy, which
 * runs hooks through Scene and then recurses into the children. Hooks can change the tree during
 * that walk, so it rechecks its state as it goes.
 */
#include "engine/scene/GameObject.h"

#include <deque>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace eng {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Scene::NewObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer out of range 0..31: " + std::to_string(layer) + " on " + _name);
        return;
    }
    if (_layer == layer) return;
    _layer = layer;
    if (Transform* t = GetTransform()) t->Touch();  // the physics world re-reads the layer
}

void GameObject::Attach(std::unique_ptr<Component> c, std::uint32_t hooks) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_hooks = hooks;
    // Stored before waking, so the component's own hooks can already find it on the object.
    _components.push_back(std::move(c));
    if (_activeInHierarchy && !_constructing) Scene::AwakeComponent(raw);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, std::uint32_t hooks) {
    Component* raw = c.get();
    Attach(std::move(c), hooks);
    return raw;
}

int GameObject::RootIndex() const {
    const auto& r = Scene::Roots();
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i] == this) return static_cast<int>(i);
    return -1;
}

void GameObject::OnParentChanged(bool wasRoot) {
    bool isRoot = _transform->Parent() == nullptr;
    if (wasRoot && !isRoot) Scene::OnRootRemoved(this);
    if (!wasRoot && isRoot) Scene::OnRootAdded(this);
    // Only a root object can keep this flag; gaining a parent clears it.
    if (!isRoot) _dontDestroyOnLoad = false;
    Transform* p = _transform->Parent();
    // A root has no parent to hold it back, so only its own flag counts.
    RefreshActiveInHierarchy(p ? p->GetGameObject()->ActiveInHierarchy() : true);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform* p = _transform->Parent();
    RefreshActiveInHierarchy(p ? p->GetGameObject()->ActiveInHierarchy() : true);
}

// Recomputes the cached flag below this object and runs the enable or disable hooks
// of objects whose state flipped.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    // An unchanged result ends the walk here, since nothing below can change: under an inactive
    // parent, SetActive(true) only stores the flag.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // A weak handle, because a hook may destroy this object; it is tested before any member is
    // read again.
    Ref<GameObject> self(this);
    if (!_constructing) {
        if (now) {
            // Indexing and rereading size() stay valid if a hook adds components, and the flag
            // test stops the loop if a hook deactivates the object.
            for (std::size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
                Component* c = _components[i].get();
                if (c != _transform) Scene::AwakeComponent(c);
            }
        } else {
            for (std::size_t i = 0; i < _components.size(); ++i) {
                Component* c = _components[i].get();
                Scene::DisableComponent(c);
                // Stopped after the disable call, so routines started by OnDisable end too.
                Routines::StopAll(c);
            }
        }
    }
    if (!self || _transform->Children().empty()) return;
    // Children follow; copy the list, hooks may re-parent. One kept list per depth.
    static std::deque<std::vector<Ref<GameObject>>> lists;
    static std::size_t depth = 0;
    // A deque keeps references to its elements valid when it grows at the end, so the kids list of
    // an outer call survives deeper calls adding their own.
    if (lists.size() <= depth) lists.emplace_back().reserve(64);  // room for a wide object
    std::vector<Ref<GameObject>>& kids = lists[depth];
    kids.clear();
    for (Transform* t : _transform->Children()) kids.emplace_back(t->GetGameObject());
    struct Deeper {
        std::size_t& d;
        explicit Deeper(std::size_t& x) : d(x) { ++d; }
        ~Deeper() { --d; }
    };
    {
        // Raises depth during the recursion: this call uses lists[0], its children lists[1]. The
        // destructor restores it even if a hook throws.
        const Deeper deeper(depth);
        // Each child is resolved just before use, so one destroyed by an earlier sibling's hooks
        // is skipped.
        for (auto& k : kids)
            if (GameObject* g = k.Get()) g->RefreshActiveInHierarchy(_activeInHierarchy);
    }
    kids.clear();
}

}  // namespace eng
