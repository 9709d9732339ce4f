#pragma once
// Component: behaviour attached to a GameObject. The scene calls its hooks:
//   Awake        creation, once, after the whole instantiated tree exists (object active)
//   OnEnable     after Awake and whenever it becomes enabled and active again
//   Start        first frame, once, before its first Update (only while enabled)
//   FixedUpdate  each physics step;  Update  each frame
//   OnDisable    when disabled, deactivated or destroyed;  OnDestroy  at destruction
//   OnTriggerEnter/Exit, OnCollisionEnter   physics contacts (also while disabled)
// Only hooks a class overrides are scheduled, so idle components cost nothing.
#include <cstdint>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;

enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookStart = 1u << 2,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    /// The registered type name ("" for types made only in code).
    virtual const char* TypeName() const { return ""; }
    /// Which physics component this is (found by the physics world without a cast).
    enum class PhysicsKind : std::uint8_t { None, Collider, RigidBody };
    PhysicsKind GetPhysicsKind() const { return _physicsKind; }
    /// Which UI part this is (found by the UI's per-frame walk without a cast).
    enum class UiKind : std::uint8_t {
        None,
        AnchoredRect,
        Canvas,
        UiGroup,
        RectMask,
        Graphic,
        ShinyEffect
    };
    UiKind GetUiKind() const { return _uiKind; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a routine on this component; its first segment runs now.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // --- hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

protected:
    Component() = default;
    PhysicsKind _physicsKind = PhysicsKind::None;
    UiKind _uiKind = UiKind::None;

private:
    friend class GameObject;
    friend class Scene;
    friend struct RoutineOwnerCount;

    GameObject* _gameObject = nullptr;
    std::uint32_t _routines = 0;  // routines it owns that are live: stopping none is free
    std::uint32_t _hooks = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    int _updateSlot = -1;
    int _fixedSlot = -1;
    bool _startQueued = false;
};

/// Which hooks T overrides, found from the types of its member pointers.
template <class T>
constexpr std::uint32_t HooksOf() {
    std::uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) h |= kHookStart;
    return h;
}

}  // namespace eng
