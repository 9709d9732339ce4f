#pragma once
// Bullet's dynamics world with its per-object passes walking the bodies only.
//
// Bullet's step walks every collision object a few times (saving kinematic states,
// refreshing bounds, numbering islands and storing them). A long level has thousands of
// static boxes and still triggers that none of those passes changes: ours are never
// simulated (static or kinematic flags, kept asleep), so every pass leaves them as it
// found them. These passes walk the rigid bodies instead, in the order Bullet's object
// array gives them, so a step comes out bit for bit the same as Bullet's own.
//
// What the shortcut relies on: every collision object that is not a rigid body is static
// or kinematic and asleep for as long as it is in the world (World::AddOwnObject makes
// them so). One that is not, seen when it joins, puts the world back on Bullet's own
// passes for good.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace eng::detail {

/// Files an object that is never simulated as Bullet's island store leaves one: no island,
/// no solver body. Every object that joins the world without Bullet's own add (a batch of
/// static boxes) must be filed so too.
inline void FileAsNotSimulated(btCollisionObject* o) {
    o->setIslandTag(-1);
    o->setCompanionId(-2);
    o->setHitFraction(btScalar(1));
}

/// Islands numbered and stored over the bodies only, in object-array order.
class BodyIslands final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

    /// The world's bodies in object-array order, or null for Bullet's own walk.
    const std::vector<btCollisionObject*>* bodies = nullptr;
};

class StepWorld final : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config);
    ~StepWorld() override;

    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void removeRigidBody(btRigidBody* body) override;

    /// Bullet's own passes over every object (tests compare the two).
    void UseStockPasses(bool stock) { _stock = stock; }
    /// The broadphase's own upkeep of its fixed tree (tests compare the two).
    void UseStockBroadphase(bool stock);
    /// Whether steps walk every object: asked for, or an object broke the rule above.
    bool StockPasses() const { return _stock || _odd; }

protected:
    void internalSingleStepSimulation(btScalar dt) override;
    void saveKinematicState(btScalar dt) override;
    void updateAabbs() override;
    void computeOverlappingPairs() override;

private:
    void Forget(btCollisionObject* o);
    void SettleInBulk();

    btDbvtBroadphase* _dbvt;
    int _fixedLow = 0;  // fewest boxes in the fixed tree since it was last rebuilt
    std::vector<btDbvtProxy*> _settling;  // boxes moving into the fixed tree together
    BodyIslands _islands;
    // Every rigid body in the world (kinematic ones included: Bullet files those as static
    // when their mass is zero, so its non-static list misses them).
    std::vector<btRigidBody*> _rigid;
    std::vector<btCollisionObject*> _bodies;  // this step's bodies, in object-array order
    bool _stock = false;
    bool _stockBroadphase = false;
    bool _odd = false;
};

}  // namespace eng::detail
