#pragma once
// The last platform of a road: the finish stand point, the camera's finish pose and
// the fireworks. It carries no edible and takes no part in level restarts.
#include "game/world/Platform.h"

class Road;

class FinishPlatform final : public Platform, public IGetInPool, public IReturnToPool {
public:
    const char* TypeName() const override { return "FinishPlatform"; }
    static void Reflect(FieldList<FinishPlatform>& f);

    /// The road whose last platform this is; set by the road at its creation.
    Ref<Road> MyRoad;

    /// The pose the camera flies to at the finish.
    Transform* FinishCameraTransform() const { return _finishCaremaTransform.Get(); }
    /// The stand point on the finish.
    Transform* FinishPosition() const { return _finishPosition.Get(); }
    float GetScaleX() const { return GetTransform()->LocalScale().x; }
    float GetScaleY() const { return GetTransform()->LocalScale().y; }
    Vector3 GetPosition() const { return GetTransform()->Position(); }
    /// The fireworks object, hidden until the finish.
    GameObject* Salut() const { return _salut.Get(); }

    void SpawnEat() override {}
    void OnGetInPool() override {}
    void OnReturnToPool() override { HideSalut(); }

    void Awake() override;
    void Start() override {}
    void OnDestroy() override { HideSalut(); }

private:
    void HideSalut();

    Ref<Transform> _finishPosition;
    Ref<GameObject> _salut;
    Ref<Transform> _finishCaremaTransform;
};
