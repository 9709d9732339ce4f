#pragma once
// One shoe of a walker, a pooled object: its rigid body, its spring joint to the other
// sneaker, the full and move colliders, the "BootsTrigger" volume, the visible child
// that the animator squashes, the worn model, the boost particle and the rainbow
// emission while its walker is boosted.
#include <utility>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"
#include "game/core/PoolInterfaces.h"

class SneakersParent;
class SneakerMover;
class SneakerAnimator;
class ColliderChanger;
class SneakerVisibleChanger;
class Reward;

class Sneaker final : public Component, public IPoolable, public IGetInPool, public IReturnToPool {
public:
    const char* TypeName() const override { return "Sneaker"; }
    static void Reflect(FieldList<Sneaker>& f);

    /// The material colour properties written here.
    static constexpr const char* MainTex = "_MainTex";
    static constexpr const char* Intensity = "_Intensity";

    /// The model's mirror node (local z scale -1 on a left sneaker).
    Ref<Transform> Flip;
    /// The trigger volume; its object carries the tag "BootsTrigger".
    Ref<eng::BoxCollider> Trigger;
    /// Where the walker's lines attach: the rope end and the legs' end.
    Ref<Transform> LineContainer;
    Ref<Transform> LineContainerModel;
    /// The model switcher.
    Ref<SneakerVisibleChanger> sneakerVisibleChanger;
    /// The walker this sneaker belongs to, or none.
    Ref<SneakersParent> MyParent;
    /// Its own spring joint (to the other sneaker) and rigid body, found at creation.
    Ref<eng::SpringJoint> SpringJoint;
    Ref<eng::RigidBody> RigidBody;
    /// Mover, animator and collider switcher.
    Ref<::SneakerMover> SneakerMover;
    Ref<::SneakerAnimator> SneakerAnimator;
    Ref<::ColliderChanger> ColliderChanger;
    /// Parked in the pool.
    bool InPool = false;

    /// World position of the sneaker's transform.
    Vector3 Position() const { return GetTransform()->Position(); }
    void SetPosition(Vector3 p) { GetTransform()->SetPosition(p); }

    void OnGetInPool() override;
    void OnReturnToPool() override;

    /// Binds to a walker (leaving the current one first) and follows its booster.
    void ChangeParent(SneakersParent* parent);
    /// Stores the walker and subscribes BoostChanged to its booster.
    void Subscribe(SneakersParent* parent);
    /// Leaves the walker's booster and forgets the walker.
    void Unsubscribe();
    /// Handler of the walker booster's BoostEnableChanged: rainbow and particle.
    void BoostChanged(bool isEnable);
    /// A computer walker's sneaker shows the model of key.
    void IsAiChanged(RewardKey key);
    /// Shows the reward's model (a reward that exists).
    void SelectedSneakerChanged(const Reward* reward);
    /// The "_Intensity" colour of the worn model's materials.
    void SetEmission(Color color);
    Color Emission() const;
    /// Frictions of both colliders.
    void SetBootsDynamicFriction(float value);
    void SetBootsStaticFriction(float value);
    /// Rigid-body constraints.
    void SetContainsRB(std::uint32_t constraints);
    /// Spring joint values from MovementConfig.
    void GetConfig();

    /// The running rainbow (tests).
    bool IsRainbowRunning() const { return Routines::IsRunning(_rainbow); }
    eng::ParticleSystem* BoostParticle() const { return _boostParticle.Get(); }

    void Awake() override;
    void OnDestroy() override;
    /// The rules of what a sneaker meets (finish zone); an object entered through
    /// several of this sneaker's colliders counts once.
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    Routine Rainbow();
    void TriggerEntered(eng::Collider& other);
    void TriggerLeft(eng::Collider& other);

    Ref<eng::ParticleSystem> _boostParticle;
    std::vector<Color> _boostColor;
    float _timeColor = 1.0f;  // seconds of one rainbow transition
    Color _meshStartColor{0, 0, 0, 1};
    RoutineHandle _rainbow;
    Subscription _boostChanged;  // BoostChanged on the walker's booster, until Unsubscribe
    float _value = 0, _ratio = 0;
    int _i = 0;
    Color _colorValue{0, 0, 0, 0}, _current{0, 0, 0, 0};
    // What this sneaker is inside, through how many of its colliders, since when.
    struct Inside {
        Ref<eng::Collider> collider;
        int count = 0;
        float since = 0;  // game seconds
    };
    static constexpr float kSameEntryWindow = 0.2f;  // seconds
    std::vector<Inside> _inside;
};
