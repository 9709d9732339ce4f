#pragma once
// The last platform of a road: the finish stand point, the camera's finish pose and
// the fireworks. It carries no edible and takes no part in level restarts.
#include "engine/tween/Tween.h"
#include "game/world/Platform.h"

class Road;
class SneakersParent;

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
    void OnGetInPool() override;
    void OnReturnToPool() override { Stopped(); }

    /// A walker finished: fireworks here; on its own road the walker's sneakers stop
    /// on the stand point and, after a second, dance in turn.
    void StartSalut(SneakersParent* walker);

    void Awake() override;
    void Start() override {}
    void OnDestroy() override { Stopped(); }

    /// Seconds before the dance starts, and one hop of the dance.
    static constexpr float kDanceDelay = 1.0f;
    static constexpr float kFreezeTime = 0.05f;

private:
    void HideSalut();
    void Stopped();
    Routine Dance(Ref<SneakersParent> walker);

    eng::Sequence _sequence;
    RoutineHandle _dance;
    Subscription _gameFinished;  // StartSalut, until it stops (pool return or destroy)

    Ref<Transform> _finishPosition;
    Ref<GameObject> _salut;
    Ref<Transform> _finishCaremaTransform;
};
