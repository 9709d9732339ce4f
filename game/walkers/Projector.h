#pragma once
// A marker object on the sneaker template; it hides itself at creation and nothing
// in the game shows it.
#include "engine/physics/Physics.h"
#include "game/config/EngineTypes.h"

class Sneaker;
class SneakerAnimator;
class ColliderChanger;

class Projector final : public Component {
public:
    const char* TypeName() const override { return "Projector"; }
    static void Reflect(FieldList<Projector>& f);

    bool _isEnable = false;
    bool IsEnable() const { return _isEnable; }
    /// Stores the flag and shows or hides the marker's object.
    void SetIsEnable(bool value);

    void Awake() override;

private:
    Ref<Sneaker> _sneaker;
    Ref<SneakerAnimator> _sneakerAnimator;
    Ref<Transform> _pivot;
    Ref<ColliderChanger> _colliderChanger;
    Ref<Transform> _transform;
    Ref<Transform> _target;
    eng::RaycastHit _raycastHit;
    Vector3 _tempPosition{};
};
