#pragma once
// GameObject: a named node of the scene with a tag, a layer, an active flag, a
// Transform and components. The scene owns every object; keep Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

struct TemplateNode;

class GameObject final : public Object {
public:
    /// Makes a new active object, at the root or under parent (local pose identity).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool HasTag(std::string_view tag) const { return _tag == tag; }
    /// Physics and render layer, 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activation runs Awake/OnEnable below; deactivation runs OnDisable and stops routines.
    void SetActive(bool active);

    Transform* GetTransform() const { return _transform; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), HooksOf<T>());
        return raw;
    }
    /// Adds a component already made (by a registry factory); hooks as given.
    Component* AddComponent(std::unique_ptr<Component> c, std::uint32_t hooks);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// Depth-first over this object and its descendants (active ones unless told).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->Children())
            if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (Transform* child : _transform->Children())
            child->GetGameObject()->GetComponentsInChildren(out, includeInactive);
    }
    /// This object or the nearest ancestor carrying a T.
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->Parent())
            if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool IsDontDestroyOnLoad() const { return _dontDestroyOnLoad; }
    /// The template node this object was made from (null for objects made in code).
    const std::shared_ptr<const TemplateNode>& Source() const { return _source; }
    void SetSource(std::shared_ptr<const TemplateNode> node) { _source = std::move(node); }

private:
    friend class Scene;
    friend class Transform;
    GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c, std::uint32_t hooks);
    void OnParentChanged(bool wasRoot);
    int RootIndex() const;
    void RefreshActiveInHierarchy(bool parentActive);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _dontDestroyOnLoad = false;
    bool _constructing = false;  // inside Instantiate: hooks wait for the whole tree
    std::size_t _objectIndex = 0;
    std::size_t _rootSlot = static_cast<std::size_t>(-1);  // place in the scene's root list
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<const TemplateNode> _source;
};

}  // namespace eng
