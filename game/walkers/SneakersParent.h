#pragma once
// The walker: two pooled sneakers tied to each other by their springs, a body model
// above them (a goose, a boy, or none and a rope instead) tied to them by springs,
// the lines drawn from the sneakers to the body each frame, its booster and its step
// controller, and its road. Taken from the pool at a road's start or checkpoint,
// bound with InitMyRoad, returned and destroyed at its death or the level's end.
//
// SpawnPlain builds a walker in code on two plain sneaker objects (no body, no
// lines), which tests, the benchmark and the headless demo drive with the real step
// controllers.
#include <array>
#include <memory>
#include <vector>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"
#include "game/core/PoolInterfaces.h"
#include "game/walkers/BaseMovementController.h"
#include "game/walkers/ModelEnum.h"

class Road;
class Sneaker;
class BoosterController;
class Line;
class GouseBodyDeadDetector;

class SneakersParent final : public Component,
                             public IPoolable,
                             public IGetInPool,
                             public IReturnToPool,
                             public IPrepareInPool {
public:
    const char* TypeName() const override { return "SneakersParent"; }
    static void Reflect(FieldList<SneakersParent>& f);

    /// The body model of every walker (the start-up settings choose the goose).
    static inline ModelEnum Model = ModelEnum::None;
    /// The material colour property of the emission.
    static constexpr const char* Intensity = "_Intensity";
    /// Seconds a walker may stand on nothing (no platform under either sneaker) while a
    /// race runs before it falls out of the race and dies. A press orders no step without
    /// a platform, so a walker caught on the edges of a gap or on a platform's corner
    /// could never step on; a walker falling into a kill zone reaches it well before.
    static constexpr float kFallOutTime = 1.5f;

    /// The walker's sneakers (taken from the pool at each spawn).
    Ref<Sneaker> _leftSneaker;
    Ref<Sneaker> _rightSneaker;
    /// The step controller, replaced whenever the walker takes a road.
    std::unique_ptr<BaseMovementController> baseMovementController;
    /// The walker's booster, new at each spawn.
    std::shared_ptr<BoosterController> MyBoosterController;
    /// The road the walker runs.
    Ref<Road> _myRoad;
    /// A computer walker.
    bool IsAI = false;
    /// Hit, and waiting for its respawn.
    bool WaitDead = false;
    /// Following PlayerData.SneakerSelectedChanged.
    bool IsSubscribe = true;
    /// The points handed to the main line (3 with a body, 7 for the rope).
    std::array<Vector3, 7> LineArray{};

    void OnGetInPool() override;
    void OnReturnToPool() override;
    /// A fresh copy kept ready for a respawn: its lines and booster made now.
    void OnPrepareInPool() override;

    /// Binds the walker to road: platforms, colours, controller, sneaker model, movers.
    void InitMyRoad(Road* road);
    /// Makes a walker's step controller on its two sneakers and booster: a computer's
    /// (isAI) or the player's. The start-up wiring sets it.
    using ControllerMaker = std::unique_ptr<BaseMovementController> (*)(
        bool isAI, Sneaker* left, Sneaker* right, std::shared_ptr<BoosterController> booster);
    static inline ControllerMaker MakeController = nullptr;
    /// Destroys the current controller and makes a computer or a player's one
    /// (MakeController).
    void ChangeMovementController(bool isAI);
    void ChangeMovementController() { ChangeMovementController(IsAI); }
    /// Shows the body of Model and ties it to the sneakers.
    void CheckConfig();
    /// Death: hides the main line and the goose.
    void Dead();
    /// Into a portal: hides the main line, the goose and both visible sneakers.
    void InPortal();
    /// Stills both sneakers; scale 1 and rotation 0 on them and their animation children.
    void StopBoots();
    /// Sneakers back under the walker, scale 1, then both frictions of their colliders.
    void SetBootsDynamicFriction(float value);
    /// Rigid-body constraints of both sneakers; scale 1 on them and their animation children.
    void SetBootsConstraints(std::uint32_t constraints);
    /// Colours the main line by the sneaker reward of key.
    void SelectedSneakerChanged(RewardKey key);
    /// Handler of ApplicationObserver.IsClickedChanged: remembers the rear sneaker.
    void IsClickedChanged();
    /// Handler of ApplicationObserver.MonoUpdate: anchors and draws the lines, and lets a
    /// walker that stood on nothing for kFallOutTime fall out (see there).
    void MonoUpdate(float dt);

    /// The rear sneaker at the last change of the pressed state.
    Sneaker* GetNextSneakerToStep() const;
    /// The goose's line anchor (the spot of the death effect).
    Transform* GouseLine() const { return _gouseLine.Get(); }
    /// The body anchor of the main line, or none.
    Transform* CurrentSelectedTransform() const { return _currentSelectedTransform.Get(); }
    GameObject* GouseGO() const { return _gouseGO.Get(); }
    GameObject* BoyGO() const { return _boyGO.Get(); }
    eng::LineRenderer* MainLine() const { return _mainLine.Get(); }
    Ref<GouseBodyDeadDetector> DeadDetector() const { return _gouseBodyDeadDetector; }
    eng::SpringJoint* LeftSpringJoin() const { return _leftSpringJoin.Get(); }
    eng::SpringJoint* RightSpringJoin() const { return _rightSpringJoin.Get(); }
    const std::shared_ptr<eng::Material>& GouseMaterial() const { return _gouseMaterial; }
    const std::shared_ptr<eng::Material>& BoyMaterial() const { return _boyMaterial; }
    bool InPool() const { return _inPool; }

    /// A walker of two plain sneakers standing on the stand points of road's start
    /// platform, bound to the road (a computer walker on an AI lane).
    static SneakersParent* SpawnPlain(Road* road);
    /// One plain sneaker object at a world position: tag "BootsTrigger", a dynamic
    /// rigid body with frozen rotation, a box collider resting on its pivot, a mover.
    static Sneaker* CreatePlainSneaker(const char* name, Vector3 position);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TieBody(eng::SpringJoint* left, eng::SpringJoint* right);
    void CheckFallOut(float dt);

    Ref<GouseBodyDeadDetector> _gouseBodyDeadDetector;
    Color _baseEmissionColor{0.12f, 0.12f, 0.12f, 1};
    Color _deadEmissionColor{1, 1, 1, 1};
    Ref<Transform> _currentSelectedTransform;
    Ref<eng::MeshRenderer> _gouseRenrerer, _boyRenrerer;
    Ref<eng::FixedJoint> _leftLeng, _rightLeng;
    Ref<eng::SpringJoint> _leftSpringJoin, _rightSpringJoin;
    Ref<eng::SpringJoint> _gouseSpringLeft, _gouseSpringRight;
    Ref<GameObject> _gouseGO;
    Ref<Transform> _gouseLine;
    Ref<eng::RigidBody> _gouseBody;
    Ref<eng::SpringJoint> _boySpringLeft, _boySpringRight;
    Ref<GameObject> _boyGO;
    Ref<Transform> _boyLine;
    Ref<eng::MeshRenderer> _leftHand, _rightHand;
    Ref<eng::LineRenderer> _leftLine, _rightLine;
    void SpawnLines();

    TemplateRef _leftToGouse, _rightToGouse;
    Ref<eng::LineRenderer> _mainLine;
    Ref<eng::RigidBody> _startLineLeft, _endLineLeft, _startLineRight, _endLineRight;
    std::vector<Ref<Transform>> _lisesObjects;

    bool _inPool = false;
    float _onNothingTime = 0;
    bool _plain = false;  // built by SpawnPlain: its sneakers are its own
    Ref<Line> _spawnedLeftLine, _spawnedRightLine;
    bool _boosterPrepared = false;  // MyBoosterController made ahead, not yet handed out
    std::shared_ptr<eng::Material> _gouseMaterial, _boyMaterial;
    Ref<Sneaker> _sneakerToStep;
    // MonoUpdate for the walker's life; SelectedSneakerChanged while IsSubscribe;
    // IsClickedChanged while out of the pool.
    Subscription _monoUpdate;
    Subscription _sneakerSelectedChanged;
    Subscription _isClickedChanged;
    Subscription _measureReach;  // the edibles' reach, from this walker's sneakers
};
