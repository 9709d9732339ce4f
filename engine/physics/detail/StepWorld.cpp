#include "engine/physics/detail/StepWorld.h"

#include <algorithm>

namespace eng::detail {

// Bullet numbers the objects that are neither static nor kinematic, in array order, and
// resets every object's solver slot and hit fraction. The others keep what the last
// store gave them (no island, slot -2, fraction 1), which is where they start (see
// StepWorld::addCollisionObject), so only the bodies need the walk.
void BodyIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    if (!bodies) {
        btSimulationIslandManager::updateActivationState(world, dispatcher);
        return;
    }
    int index = 0;
    for (btCollisionObject* o : *bodies) {
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void BodyIslands::storeIslandActivationState(btCollisionWorld* world) {
    if (!bodies) {
        btSimulationIslandManager::storeIslandActivationState(world);
        return;
    }
    int index = 0;
    for (btCollisionObject* o : *bodies) {
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Ours in place of the one Bullet made.
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = &_islands;
    m_ownsIslandManager = false;
    _bodies.reserve(256);
}

StepWorld::~StepWorld() {
    m_islandManager = nullptr;
}

void StepWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    if (btRigidBody::upcast(o)) {
        // A static rigid body is not in the bodies' list: Bullet's walk would still see it.
        if (o->isStaticObject()) _odd = true;
        return;
    }
    if (!o->isStaticOrKinematicObject() || o->isActive()) _odd = true;
    // What Bullet's island store leaves on an object that is not simulated.
    o->setIslandTag(-1);
    o->setCompanionId(-2);
    o->setHitFraction(btScalar(1));
}

void StepWorld::internalSingleStepSimulation(btScalar dt) {
    if (StockPasses()) {
        _islands.bodies = nullptr;
        btDiscreteDynamicsWorld::internalSingleStepSimulation(dt);
        return;
    }
    // Every rigid body of ours is non-static, so this list holds them all; removals
    // reorder it, the object array's order is what Bullet walks.
    _bodies.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        _bodies.push_back(m_nonStaticRigidBodies[i]);
    std::sort(_bodies.begin(), _bodies.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                  return a->getWorldArrayIndex() < b->getWorldArrayIndex();
              });
    _islands.bodies = &_bodies;
    btDiscreteDynamicsWorld::internalSingleStepSimulation(dt);
    _islands.bodies = nullptr;
}

void StepWorld::saveKinematicState(btScalar dt) {
    if (StockPasses()) {
        btDiscreteDynamicsWorld::saveKinematicState(dt);
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(dt);
    }
}

// Only active objects have their bounds refreshed, and only bodies are ever active; the
// order is the object array's (it decides the order new pairs are found in).
void StepWorld::updateAabbs() {
    if (StockPasses() || m_forceUpdateAllAabbs || !_islands.bodies) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* o : _bodies)
        if (o->isActive()) updateSingleAabb(o);
}

}  // namespace eng::detail
