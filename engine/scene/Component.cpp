/*
 * Forwards a component's enable changes to the scene and its routines to the routine system, with
 * the component as their owner.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

Component::~Component() {
    // Routines must not outlive the component that owns them.
    Routines::StopAll(this);
}

Transform* Component::GetTransform() const {
    return _gameObject ? _gameObject->GetTransform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is already stored, but no hook runs while the object is inactive or the component
    // not yet awoken.
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || !_awoken) return;
    if (enabled)
        Scene::EnableComponent(this);
    else
        Scene::DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Routines::Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    Routines::Stop(handle);
}

void Component::StopAllRoutines() {
    Routines::StopAll(this);
}

}  // namespace eng
