#pragma once
// The walker: two sneakers, its step controller and booster, and its road.
// Stand-in until the walker rig lands (pooling, body model, springs, lines, skins):
// SpawnPlain builds a walker on two plain sneaker objects (a rigid body, a box
// collider and a mover each) at a road's start, which the tests, the benchmark and
// the headless demo drive with the real step controllers.
#include <cstdint>
#include <memory>

#include "game/core/EngineTypes.h"
#include "game/walkers/BaseMovementController.h"

class Road;
class Sneaker;
class BoosterController;

class SneakersParent final : public Component {
public:
    const char* TypeName() const override { return "SneakersParent"; }
    static void Reflect(FieldList<SneakersParent>& f);

    /// The walker's sneakers.
    Ref<Sneaker> _leftSneaker;
    Ref<Sneaker> _rightSneaker;
    /// The step controller, replaced whenever the walker takes a road.
    std::unique_ptr<BaseMovementController> baseMovementController;
    /// The walker's booster, new whenever the walker takes a road.
    std::shared_ptr<BoosterController> MyBoosterController;
    /// The road the walker runs.
    Ref<Road> _myRoad;
    /// A computer walker.
    bool IsAI = false;
    /// Hit, and waiting for its respawn.
    bool WaitDead = false;
    /// The sneaker this walker steps next.
    Ref<Sneaker> sneakerToStep;

    /// Both sneakers stand still at their rest scale (the race has ended).
    void StopBoots();
    /// Gone through a portal: the walker and its sneakers are hidden.
    void InPortal();
    /// Died: the body is hidden (plain sneakers have none to hide).
    void Dead();
    /// The dynamic friction of both sneakers' colliders.
    void SetBootsDynamicFriction(float friction);
    /// The rigid-body constraints of both sneakers (eng::RigidbodyConstraints bits).
    void SetBootsConstraints(std::uint32_t constraints);
    /// World position of the point between the body and the sneakers (death effects).
    Vector3 GouseLinePosition() const;

    /// Binds the walker to road: the movers' road, a new booster, a new controller.
    void InitMyRoad(Road* road);
    /// Destroys the current controller and makes the kind IsAI asks for.
    void ChangeMovementController();

    /// A walker of two plain sneakers standing on the stand points of road's start
    /// platform, bound to the road (a computer walker on an AI lane).
    static SneakersParent* SpawnPlain(Road* road);
    /// One plain sneaker object at a world position: tag "BootsTrigger", a dynamic
    /// rigid body with frozen rotation, a box collider resting on its pivot, a mover.
    static Sneaker* CreatePlainSneaker(const char* name, Vector3 position);

    void OnDestroy() override;
};
