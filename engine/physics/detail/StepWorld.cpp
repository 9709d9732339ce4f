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

StepWorld::StepWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), _dbvt(broadphase) {
    // Ours in place of the one Bullet made.
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = &_islands;
    m_ownsIslandManager = false;
    _rigid.reserve(256);
    // One re-insert a step in the fixed tree rather than a hundredth of it: the tree is
    // built whole when a level's boxes arrive (below), and re-inserting its leaves one
    // by one only unbuilds it, at the cost of a walk from the root each.
    broadphase->m_fupdates = 0;
    _bodies.reserve(256);
}

StepWorld::~StepWorld() {
    m_islandManager = nullptr;
}

void StepWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    if (btRigidBody* body = btRigidBody::upcast(o)) {
        _rigid.push_back(body);
        return;
    }
    if (!o->isStaticOrKinematicObject() || o->isActive()) _odd = true;
    FileAsNotSimulated(o);
}

void StepWorld::removeCollisionObject(btCollisionObject* o) {
    Forget(o);
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void StepWorld::removeRigidBody(btRigidBody* body) {
    Forget(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void StepWorld::Forget(btCollisionObject* o) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (!body) return;
    const auto it = std::find(_rigid.begin(), _rigid.end(), body);
    if (it == _rigid.end()) return;
    *it = _rigid.back();
    _rigid.pop_back();
}

void StepWorld::internalSingleStepSimulation(btScalar dt) {
    if (StockPasses()) {
        _islands.bodies = nullptr;
        btDiscreteDynamicsWorld::internalSingleStepSimulation(dt);
        return;
    }
    // Removals reorder the list; the object array's order is what Bullet walks.
    _bodies.assign(_rigid.begin(), _rigid.end());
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
    for (btRigidBody* body : _rigid) {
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

// The broadphase moves boxes that stayed put for two steps into its fixed tree, one
// insert at a time. A level's thousands of platforms arrive there together, in the
// order they were made: along a lane, insert by insert, that makes a chain hundreds of
// levels deep (20 ms of inserts on the step it happens, and every moving box's query
// walks the chain after). A crowd like that is moved here instead, in an order that
// keeps the inserts shallow, and the fixed tree is rebuilt top-down once it has grown by
// a good share. The boxes and the pairs they make stay the same; only the trees over
// them change.
void StepWorld::UseStockBroadphase(bool stock) {
    _stockBroadphase = stock;
    _dbvt->m_fupdates = stock ? 1 : 0;
}

void StepWorld::computeOverlappingPairs() {
    if (_stockBroadphase) {
        btDiscreteDynamicsWorld::computeOverlappingPairs();
        return;
    }
    SettleInBulk();
    btDiscreteDynamicsWorld::computeOverlappingPairs();
    btDbvt& fixed = _dbvt->m_sets[1];
    _fixedLow = std::min(_fixedLow, fixed.m_leaves);
    if (fixed.m_leaves - _fixedLow > std::max(64, _fixedLow / 8)) {
        fixed.optimizeTopDown(8);
        _fixedLow = fixed.m_leaves;
    }
}

// What the broadphase's collide does with the stage it is about to settle, for a stage of
// many boxes: each leaves the moving tree for the fixed one and the fixed list. Only
// the order of the inserts differs (bit-reversed, so each lands in a tree already
// spread over the lane).
void StepWorld::SettleInBulk() {
    constexpr int kBulk = 256;
    const int stage = (_dbvt->m_stageCurrent + 1) % btDbvtBroadphase::STAGECOUNT;
    btDbvtProxy*& list = _dbvt->m_stageRoots[stage];
    int n = 0;
    for (btDbvtProxy* p = list; p && n < kBulk; p = p->links[1]) ++n;
    if (n < kBulk) return;
    _settling.clear();
    btDbvtProxy*& fixedList = _dbvt->m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    for (btDbvtProxy* p = list; p;) {
        btDbvtProxy* next = p->links[1];
        _settling.push_back(p);
        p->links[0] = nullptr;
        p->links[1] = fixedList;
        if (fixedList) fixedList->links[0] = p;
        fixedList = p;
        p->stage = btDbvtBroadphase::STAGECOUNT;
        p = next;
    }
    list = nullptr;
    const auto count = static_cast<unsigned>(_settling.size());
    unsigned bits = 0;
    while ((1u << bits) < count) ++bits;
    for (unsigned i = 0; i < (1u << bits); ++i) {
        unsigned r = 0;
        for (unsigned b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
        if (r >= count) continue;
        btDbvtProxy* p = _settling[r];
        _dbvt->m_sets[0].remove(p->leaf);
        p->leaf = _dbvt->m_sets[1].insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
    }
    _settling.clear();
    _dbvt->m_fixedleft = _dbvt->m_sets[1].m_leaves;
    _dbvt->m_needcleanup = true;
}

}  // namespace eng::detail
