// The physics world on Bullet.
//   set-up and filters     which pairs Bullet looks at (layers, trigger and body rules)
//   colliders and bodies   joining, leaving, re-homing colliders, building body shapes
//   sync                   transforms moved by code, position targets, queued forces
//   step                   simulate, write poses back, find contacts, deliver callbacks
//                          (the contact bookkeeping and delivery: Contacts.cpp)
//   queries                raycasts (exact ray-box tests on the broadphase candidates)
#include "engine/physics/detail/World.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/StepWorld.h"
#include "engine/scene/GameObject.h"

namespace eng::detail {

bool LayersMeet(const Collider* a, const Collider* b) {
    const auto& m = World::Get().layerMatrix;
    const int la = a->GetGameObject()->Layer(), lb = b->GetGameObject()->Layer();
    return (m[la] >> lb) & 1u;
}

namespace {

// Below this sliding speed a contact uses static friction (units/s).
constexpr btScalar kStaticFrictionSpeed = 0.01f;

struct Filter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairAllowed(RecOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                           RecOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }
};

// Triggers are tested exactly by us after the step; Bullet only runs solid pairs.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const ObjRec* ra = RecOf(a);
        const ObjRec* rb = RecOf(b);
        if (!ra || !rb || ra->kind == ObjKind::Trigger || rb->kind == ObjKind::Trigger)
            return false;
        if (!PairAllowed(ra, rb)) return false;
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
};

// Compound children on layers that do not meet are skipped.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    const auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    return LayersMeet(c0, c1);
}

const btRigidBody* BodyOf(const btCollisionObject* o) {
    return btRigidBody::upcast(o);
}

btVector3 PointVelocity(const btCollisionObject* o, const btVector3& p) {
    const btRigidBody* rb = BodyOf(o);
    return rb ? rb->getVelocityInLocalPoint(p - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// Friction and bounce of each contact from the two colliders' materials.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    const auto* c0 = static_cast<const Collider*>(w0->getCollisionShape()->getUserPointer());
    const auto* c1 = static_cast<const Collider*>(w1->getCollisionShape()->getUserPointer());
    if (!c0 || !c1) return false;
    const Surface& m0 = c0->Material();
    const Surface& m1 = c1->Material();
    const btVector3 vrel = PointVelocity(w0->getCollisionObject(), cp.getPositionWorldOnA()) -
                           PointVelocity(w1->getCollisionObject(), cp.getPositionWorldOnB());
    const btVector3 n = cp.m_normalWorldOnB;
    const btVector3 tangential = vrel - n * n.dot(vrel);
    const bool sliding = tangential.length2() > kStaticFrictionSpeed * kStaticFrictionSpeed;
    cp.m_combinedFriction = sliding ? Surface::Combine(m0.DynamicFriction, m0.FrictionCombine,
                                                       m1.DynamicFriction, m1.FrictionCombine)
                                    : Surface::Combine(m0.StaticFriction, m0.FrictionCombine,
                                                       m1.StaticFriction, m1.FrictionCombine);
    cp.m_combinedRestitution =
        Surface::Combine(m0.Bounciness, m0.BounceCombine, m1.Bounciness, m1.BounceCombine);
    return true;
}

void SetBoxHalf(btBoxShape& box, btVector3 half) {
    half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
    const btScalar margin =
        std::min<btScalar>(0.04f, half.minAxis() == 0 ? 0.0f : 0.5f * half[half.minAxis()]);
    box.setMargin(margin);
    box.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}

bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-10f && std::fabs(t.getRotation().w()) > 1.0f - 1e-7f;
}

btTransform TransformPose(const Transform* t) {
    return ToBt(t->Position(), t->Rotation());
}

}  // namespace

ColliderState::ColliderState() : shape(btVector3(0.5f, 0.5f, 0.5f)) {
    local.setIdentity();
    world.setIdentity();
}

BodyState::BodyState() = default;

// ---------------------------------------------------------------- set-up

World& World::Get() {
    // Never destroyed: components may leave the world during static destruction.
    static World* w = new World();
    return *w;
}

World::World() {
    bullet_memory::Install();
    // The step's lists, at a size a race does not outgrow (they only ever grow).
    constexpr std::size_t kRoom = 256;
    _moved.reserve(4 * kRoom);
    _triggerPairs.reserve(kRoom);
    _collisionPairs.reserve(kRoom);
    _scratch.reserve(kRoom);
    _events.reserve(kRoom);
    _contactPoints.reserve(kRoom);
    _deliverContacts.reserve(kRoom);
    _exits.reserve(kRoom);
    _boxesA.reserve(kRoom);
    _boxesB.reserve(kRoom);
    _receivers.reserve(kRoom);
    for (auto& row : layerMatrix) row = kAllLayers;
    CreateWorld();
}

void World::CreateWorld() {
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<Dispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<StepWorld>(_dispatcher.get(),
                                         static_cast<btDbvtBroadphase*>(_broadphase.get()),
                                         _solver.get(), _config.get());
    _filter = std::make_unique<Filter>();
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(ToBt(gravity));
    // Static boxes and triggers get their bounds updated when they move (updateSingleAabb);
    // Bullet recomputes only the active bodies' each step.
    _world->setForceUpdateAllAabbs(false);
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
}

void World::DestroyWorld() {
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
    _filter.reset();
}

void World::Reset() {
    while (!_joints.empty()) RemoveJoint(_joints.back());
    while (!_bodies.empty()) RemoveBody(_bodies.back());
    while (!_colliders.empty()) RemoveCollider(_colliders.back());
    _triggerPairs.clear();
    _collisionPairs.clear();
    _events.clear();
    _contactPoints.clear();
    _ignores.clear();
    _rayAdded.clear();
    _pendingAdds.clear();
    _pendingLive = 0;
    _pendingMoves.clear();
    _rayTree.MarkStructureChanged();
    DestroyWorld();
    gravity = {0, -9.81f, 0};
    queriesHitTriggers = true;
    for (auto& row : layerMatrix) row = kAllLayers;
    debugDraw = nullptr;
    syncedStamp = ~0ull;
    _treeChanges = 0;  // a fresh world's tree is rebuilt on its own history only
    CreateWorld();
}

void World::UpdateRecordMasks(ObjRec& rec) {
    rec.collideMask = 0;
    for (int l = 0; l < 32; ++l)
        if ((rec.layerBits >> l) & 1u) rec.collideMask |= layerMatrix[l];
}

void World::ReaddObject(btCollisionObject* obj, bool isBody) {
    FlushAdds();
    if (isBody) {
        auto* rb = static_cast<btRigidBody*>(obj);
        _world->removeRigidBody(rb);
        _world->addRigidBody(rb);
    } else {
        _world->removeCollisionObject(obj);
        _world->addCollisionObject(obj, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }
}

void World::LayerMatrixChanged() {
    FlushAdds();
    for (Collider* c : _colliders) {
        ColliderState& s = *c->_state;
        if (s.objectInWorld) {
            UpdateRecordMasks(s.rec);
            ReaddObject(s.object.get(), false);
        }
    }
    for (RigidBody* b : _bodies) {
        BodyState& s = *b->_state;
        UpdateRecordMasks(s.rec);
        ReaddObject(s.rb.get(), true);
    }
}

void World::GravityChanged() {
    _world->setGravity(ToBt(gravity));
    for (RigidBody* b : _bodies) ApplyBodySettings(b);
}

Collider* World::ColliderOf(const btCollisionObject* obj, int childIndex) {
    const ObjRec* rec = RecOf(obj);
    if (!rec) return nullptr;
    if (rec->kind != ObjKind::Body) return rec->collider;
    const auto& solids = rec->body->_state->solids;
    const std::size_t i = childIndex < 0 ? 0 : static_cast<std::size_t>(childIndex);
    return i < solids.size() ? solids[i] : nullptr;
}

// ---------------------------------------------------------------- colliders

RigidBody* World::FindBodyFor(Collider* c) const {
    for (Transform* t = c->GetTransform(); t; t = t->Parent()) {
        for (const auto& comp : t->GetGameObject()->Components()) {
            if (comp->GetPhysicsKind() != Component::PhysicsKind::RigidBody) continue;
            auto* b = static_cast<RigidBody*>(comp.get());
            if (b->_state && b->_state->inWorld) return b;
        }
    }
    return nullptr;
}

void World::AddCollider(Collider* c) {
    ColliderState& s = *c->_state;
    if (s.inWorld) return;
    s.inWorld = true;
    s.worldIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(c);
    s.seenLayer = c->GetGameObject()->Layer();
    s.seenVersion = c->GetTransform()->WorldVersion();
    c->GetTransform()->Watch();
    AttachCollider(c);
    ++syncStamp;
}

void World::RemoveCollider(Collider* c) {
    ColliderState& s = *c->_state;
    if (!s.inWorld) return;
    DetachCollider(c);
    const std::size_t i = static_cast<std::size_t>(s.worldIndex);
    _colliders[i] = _colliders.back();
    _colliders[i]->_state->worldIndex = static_cast<int>(i);
    _colliders.pop_back();
    s.inWorld = false;
    s.worldIndex = -1;
    if (Transform* t = c->GetTransform()) t->Unwatch();
    PurgePairs(c);
    ++syncStamp;
}

void World::ColliderChanged(Collider* c) {
    if (!c->_state->inWorld) return;
    DetachCollider(c);
    PurgePairs(c);
    AttachCollider(c);
}

void World::AttachCollider(Collider* c) {
    ColliderState& s = *c->_state;
    RigidBody* body = FindBodyFor(c);
    s.attached = body;
    s.childIndex = -1;
    RefreshColliderPose(c);
    if (body) {
        BodyState& bs = *body->_state;
        if (c->IsTrigger()) {
            bs.triggers.push_back(c);
            AddOwnObject(c, ObjKind::Trigger, body);
        } else {
            bs.solids.push_back(c);
            bs.shapeDirty = true;
        }
    } else {
        AddOwnObject(c, c->IsTrigger() ? ObjKind::Trigger : ObjKind::Static, nullptr);
    }
    RayAdd(c);
}

void World::DetachCollider(Collider* c) {
    ColliderState& s = *c->_state;
    RayRemove(c);
    if (s.attached) {
        BodyState& bs = *s.attached->_state;
        auto drop = [c](std::vector<Collider*>& v) {
            auto it = std::find(v.begin(), v.end(), c);
            if (it == v.end()) return false;
            v.erase(it);
            return true;
        };
        if (drop(bs.solids)) {
            bs.shapeDirty = true;
            // The body must not keep pointing at this collider's shape.
            if (bs.rb && bs.rb->getCollisionShape() == &s.shape) {
                if (bs.inWorld)
                    RebuildBody(s.attached);
                else
                    bs.rb->setCollisionShape(&bs.empty);
            } else if (bs.compound) {
                RebuildBody(s.attached);
            }
        }
        drop(bs.triggers);
    }
    RemoveOwnObject(c);
    s.attached = nullptr;
    s.childIndex = -1;
}

void World::AddOwnObject(Collider* c, ObjKind kind, RigidBody* rider) {
    ColliderState& s = *c->_state;
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = s.object.get();
    o->setCollisionShape(&s.shape);
    s.rec.kind = kind;
    s.rec.body = rider;
    s.rec.collider = c;
    s.rec.layerBits = 1u << c->GetGameObject()->Layer();
    s.rec.dynamic = rider && !rider->IsKinematic();
    UpdateRecordMasks(s.rec);
    o->setUserPointer(&s.rec);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kind == ObjKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= rider ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    // Never simulated by Bullet: sleeping objects keep their bounds until we move them.
    o->forceActivationState(ISLAND_SLEEPING);
    o->setWorldTransform(s.world);
    if (rider) {
        // Riding on a body: in at once, after the ones waiting, in the order they came.
        FlushAdds();
        _world->addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        s.objectInWorld = true;
        ++_treeChanges;
        return;
    }
    s.pendingAdd = static_cast<int>(_pendingAdds.size());
    _pendingAdds.push_back(c);
    ++_pendingLive;
}

void World::RemoveOwnObject(Collider* c) {
    ColliderState& s = *c->_state;
    if (s.pendingAdd >= 0) {
        // Never reached Bullet: it only leaves the queue (its slot stays, so the order holds).
        _pendingAdds[static_cast<std::size_t>(s.pendingAdd)] = nullptr;
        s.pendingAdd = -1;
        if (--_pendingLive == 0) _pendingAdds.clear();
        return;
    }
    if (!s.objectInWorld) return;
    FlushAdds();
    _world->removeCollisionObject(s.object.get());
    s.objectInWorld = false;
    s.pendingMove = false;
}

namespace {

btDbvtNode* NewDbvtNode() {
    // As btDbvt makes its nodes: it frees them with btAlignedFree.
    void* mem = btAlignedAlloc(sizeof(btDbvtNode), 16);
    auto* n = new (mem) btDbvtNode();
    n->parent = nullptr;
    n->childs[0] = n->childs[1] = nullptr;
    return n;
}

// A subtree over leaves [0, n), split at the median centre along the widest spread of
// centres, down to single leaves.
btDbvtNode* BuildDbvtSubtree(btDbvtNode** leaves, int n) {
    if (n == 1) return leaves[0];
    btVector3 lo = leaves[0]->volume.Center(), hi = lo;
    for (int k = 1; k < n; ++k) {
        const btVector3 c = leaves[k]->volume.Center();
        lo.setMin(c);
        hi.setMax(c);
    }
    const int axis = (hi - lo).maxAxis();
    const int mid = n / 2;
    std::nth_element(leaves, leaves + mid, leaves + n,
                     [axis](const btDbvtNode* a, const btDbvtNode* b) {
                         return a->volume.Center()[axis] < b->volume.Center()[axis];
                     });
    btDbvtNode* node = NewDbvtNode();
    btDbvtNode* left = BuildDbvtSubtree(leaves, mid);
    btDbvtNode* right = BuildDbvtSubtree(leaves + mid, n - mid);
    node->childs[0] = left;
    node->childs[1] = right;
    left->parent = node;
    right->parent = node;
    Merge(left->volume, right->volume, node->volume);
    return node;
}

// Fewer waiting objects than this go in one by one, exactly as Bullet adds them.
constexpr int kBulkAdds = 64;

}  // namespace

// A waiting collider taken off the queue, its layer read afresh: it may have changed while
// the collider waited.
ColliderState& World::LeaveAddQueue(Collider* c) {
    ColliderState& s = *c->_state;
    s.pendingAdd = -1;
    s.rec.layerBits = 1u << c->GetGameObject()->Layer();
    UpdateRecordMasks(s.rec);
    return s;
}

void World::FlushAdds() {
    // The waiting adds first: they came before any move seen by this sync.
    if (!_pendingAdds.empty()) {
        if (_pendingLive >= kBulkAdds) {
            AddInBulk();
        } else {
            for (Collider* c : _pendingAdds) {
                if (!c) continue;
                ColliderState& s = LeaveAddQueue(c);
                _world->addCollisionObject(s.object.get(), btBroadphaseProxy::AllFilter,
                                           btBroadphaseProxy::AllFilter);
                s.objectInWorld = true;
                ++_treeChanges;
            }
        }
        _pendingAdds.clear();
        _pendingLive = 0;
    }
    if (!_pendingMoves.empty()) {
        // Many boxes leaving the fixed set at once (a level's edibles parked, handed out,
        // or starting to grow in) go as one batch; boxes already moving stay with Bullet,
        // which widens a mover's bounds so that an edible's pulse or spin costs nothing.
        int batch = 0;
        if (_pendingMoves.size() >= static_cast<std::size_t>(kBulkAdds))
            for (Collider* c : _pendingMoves) batch += MoveKindOf(c) != MoveKind::Bullet ? 1 : 0;
        if (batch >= kBulkAdds) MoveInBulk();
        for (Collider* c : _pendingMoves) {
            ColliderState& s = *c->_state;
            if (!s.pendingMove) continue;
            s.pendingMove = false;
            if (s.objectInWorld) _world->updateSingleAabb(s.object.get());
        }
        _pendingMoves.clear();
    }
}

void World::CollectMovers() {
    std::vector<btDbvtProxy*>& movers = _bulkMovers;
    movers.clear();
    for (RigidBody* b : _bodies) {
        const BodyState& bs = *b->_state;
        if (btBroadphaseProxy* h = bs.rb->getBroadphaseHandle())
            movers.push_back(static_cast<btDbvtProxy*>(h));
        for (Collider* t : bs.triggers)
            if (t->_state->objectInWorld)
                if (btBroadphaseProxy* h = t->_state->object->getBroadphaseHandle())
                    movers.push_back(static_cast<btDbvtProxy*>(h));
    }
}

void World::AttachBulkLeaves(int set) {
    std::vector<btDbvtNode*>& leaves = _bulkLeaves;
    if (leaves.empty()) return;
    auto* bp = static_cast<btDbvtBroadphase*>(_broadphase.get());
    btDbvt& fixed = bp->m_sets[set];
    if (fixed.m_root && static_cast<int>(leaves.size()) * 8 >= fixed.m_leaves) {
        // A batch the size of what is there (a level's copy, its edibles handed out):
        // one tree over both, so rays and bodies search one tree, not two side by side.
        std::vector<btDbvtNode*>& stack = _bulkStack;
        stack.clear();
        stack.push_back(fixed.m_root);
        while (!stack.empty()) {
            btDbvtNode* n = stack.back();
            stack.pop_back();
            if (n->isleaf()) {
                leaves.push_back(n);
                continue;
            }
            stack.push_back(n->childs[0]);
            stack.push_back(n->childs[1]);
            btAlignedFree(n);
        }
        fixed.m_root = nullptr;
        fixed.m_leaves = 0;
    }
    const bool attached = fixed.m_root != nullptr;
    btDbvtNode* sub = BuildDbvtSubtree(leaves.data(), static_cast<int>(leaves.size()));
    if (!fixed.m_root) {
        fixed.m_root = sub;
        sub->parent = nullptr;
    } else {
        btDbvtNode* top = NewDbvtNode();
        top->childs[0] = fixed.m_root;
        top->childs[1] = sub;
        fixed.m_root->parent = top;
        sub->parent = top;
        Merge(top->childs[0]->volume, sub->volume, top->volume);
        fixed.m_root = top;
    }
    fixed.m_leaves += static_cast<int>(leaves.size());
    // As after Bullet's own adds and moves: the next step checks the pairs for stale ones.
    bp->m_newpairs += static_cast<int>(leaves.size());
    bp->m_needcleanup = true;
    leaves.clear();
    if (attached) ++_treeChanges;  // subtrees side by side: rebuilt once they pile up
}

// What Bullet's setAabb does for each moved static box or trigger, in their order, except
// that their leaves leave their sets and go back into the fixed set as one subtree, and new
// pairs are looked for only among the bodies and the triggers riding them.
namespace {

// A moved box's bounds as Bullet gives them: widened by the contact threshold.
btDbvtVolume MovedBounds(btCollisionObject* o) {
    const btVector3 grow(gContactBreakingThreshold, gContactBreakingThreshold,
                         gContactBreakingThreshold);
    btVector3 mn, mx;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
    return btDbvtVolume::FromMM(mn - grow, mx + grow);
}

}  // namespace

World::MoveKind World::MoveKindOf(Collider* c) {
    const ColliderState& s = *c->_state;
    if (!s.pendingMove || !s.objectInWorld) return MoveKind::None;
    auto* proxy = static_cast<btDbvtProxy*>(s.object->getBroadphaseHandle());
    if (!proxy) return MoveKind::None;
    const btDbvtVolume vol = MovedBounds(s.object.get());
    if (!Intersect(proxy->leaf->volume, vol)) return MoveKind::Jump;
    // Bullet leaves unchanged bounds alone and moves a box already in the dynamic set itself.
    if (proxy->stage != btDbvtBroadphase::STAGECOUNT || !NotEqual(vol, proxy->leaf->volume))
        return MoveKind::Bullet;
    return MoveKind::Starts;
}

void World::MoveInBulk() {
    auto* bp = static_cast<btDbvtBroadphase*>(_broadphase.get());
    CollectMovers();
    const std::vector<btDbvtProxy*>& movers = _bulkMovers;
    std::vector<btDbvtNode*>& leaves = _bulkLeaves;
    leaves.clear();
    std::vector<btDbvtNode*>& starters = _bulkStarters;
    starters.clear();
    for (Collider* c : _pendingMoves) {
        const MoveKind kind = MoveKindOf(c);
        if (kind == MoveKind::Bullet) continue;  // left for Bullet, after the batch
        ColliderState& s = *c->_state;
        if (kind == MoveKind::None) {
            s.pendingMove = false;
            continue;
        }
        s.pendingMove = false;
        btCollisionObject* o = s.object.get();
        auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
        const btDbvtVolume vol = MovedBounds(o);
        const btVector3 mn = vol.Mins(), mx = vol.Maxs();
        const bool inFixed = proxy->stage == btDbvtBroadphase::STAGECOUNT;
        bp->m_sets[inFixed ? 1 : 0].remove(proxy->leaf);
        // Out of its stage's list: a jump lands in the fixed set, a box starting to move
        // goes to the dynamic set with the current stage, as Bullet moves it there.
        btDbvtProxy*& from = bp->m_stageRoots[proxy->stage];
        if (proxy->links[0])
            proxy->links[0]->links[1] = proxy->links[1];
        else
            from = proxy->links[1];
        if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
        const int stage = kind == MoveKind::Jump ? static_cast<int>(btDbvtBroadphase::STAGECOUNT)
                                                 : bp->m_stageCurrent;
        btDbvtProxy*& toList = bp->m_stageRoots[stage];
        proxy->links[0] = nullptr;
        proxy->links[1] = toList;
        if (toList) toList->links[0] = proxy;
        toList = proxy;
        proxy->stage = stage;
        proxy->m_aabbMin = mn;
        proxy->m_aabbMax = mx;
        btDbvtNode* leaf = NewDbvtNode();
        leaf->volume = vol;
        leaf->data = proxy;
        leaf->childs[1] = nullptr;
        proxy->leaf = leaf;
        (kind == MoveKind::Jump ? leaves : starters).push_back(leaf);
        for (btDbvtProxy* m : movers) {
            if (!Intersect(m->leaf->volume, vol)) continue;
            bp->m_paircache->addOverlappingPair(m, proxy);
            ++bp->m_newpairs;
        }
    }
    AttachBulkLeaves(btDbvtBroadphase::FIXED_SET);
    leaves.swap(starters);
    AttachBulkLeaves(btDbvtBroadphase::DYNAMIC_SET);
    starters.clear();
    _bulkMovers.clear();
}

// What Bullet's addCollisionObject does for each waiting object, in their order (the same
// world array slots, the same proxy ids), but their leaves go straight into the broadphase's
// fixed set as one subtree built top-down, and their pairs are looked for only among the
// bodies and the triggers riding them: a static box or trigger pairs with nothing else.
void World::AddInBulk() {
    auto* bp = static_cast<btDbvtBroadphase*>(_broadphase.get());
    btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    CollectMovers();
    const std::vector<btDbvtProxy*>& movers = _bulkMovers;
    std::vector<btDbvtNode*>& leaves = _bulkLeaves;
    leaves.clear();
    leaves.reserve(static_cast<std::size_t>(_pendingLive));
    for (Collider* c : _pendingAdds) {
        if (!c) continue;
        ColliderState& s = LeaveAddQueue(c);
        btCollisionObject* o = s.object.get();
        o->setWorldArrayIndex(objects.size());
        objects.push_back(o);
        FileAsNotSimulated(o);
        btVector3 mn, mx;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
            btDbvtProxy(mn, mx, o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        proxy->m_uniqueId = ++bp->m_gid;
        proxy->stage = btDbvtBroadphase::STAGECOUNT;
        btDbvtProxy*& fixedList = bp->m_stageRoots[btDbvtBroadphase::STAGECOUNT];
        proxy->links[0] = nullptr;
        proxy->links[1] = fixedList;
        if (fixedList) fixedList->links[0] = proxy;
        fixedList = proxy;
        btDbvtNode* leaf = NewDbvtNode();
        leaf->volume = btDbvtVolume::FromMM(mn, mx);
        leaf->data = proxy;
        leaf->childs[1] = nullptr;
        proxy->leaf = leaf;
        leaves.push_back(leaf);
        o->setBroadphaseHandle(proxy);
        s.objectInWorld = true;
        for (btDbvtProxy* m : movers) {
            if (!Intersect(m->leaf->volume, leaf->volume)) continue;
            bp->m_paircache->addOverlappingPair(m, proxy);
            ++bp->m_newpairs;
        }
    }
    AttachBulkLeaves(btDbvtBroadphase::FIXED_SET);
    _bulkMovers.clear();
}

// Box size and pose from the transform: world pose for own objects, pose relative to
// the body for colliders riding on one.
void World::RefreshColliderPose(Collider* c) {
    ColliderState& s = *c->_state;
    const Transform* t = c->GetTransform();
    const Vector3 scale = t->LossyScale();
    const Vector3 h = c->LocalHalfExtents();
    const btVector3 half(std::fabs(h.x * scale.x), std::fabs(h.y * scale.y),
                         std::fabs(h.z * scale.z));
    const btTransform world = ToBt(t->TransformPoint(c->Center()), t->Rotation());
    const bool halfChanged = !(half == s.half);
    RayMoved(c);
    s.half = half;
    s.world = world;
    SetBoxHalf(s.shape, half);
    s.shape.setUserPointer(c);
    if (s.attached) {
        const btTransform local = TransformPose(s.attached->GetTransform()).inverseTimes(world);
        // Float noise from moving the body by its transform is not a change of shape;
        // rebuilding would drop the body's contacts.
        const btScalar dot = std::fabs(local.getRotation().dot(s.local.getRotation()));
        const bool moved =
            (local.getOrigin() - s.local.getOrigin()).length2() > 1e-10f || dot < 1 - 1e-6f;
        s.local = local;
        if (!c->IsTrigger() && (moved || halfChanged)) {
            // A child of a built compound is re-posed in place: the body stays in the
            // world and keeps its contacts. Anything else rebuilds the body's shape.
            BodyState& bs = *s.attached->_state;
            btCompoundShape* compound = bs.compound.get();
            if (compound && !bs.shapeDirty && bs.rb && bs.rb->getCollisionShape() == compound &&
                s.childIndex >= 0 && s.childIndex < compound->getNumChildShapes() &&
                compound->getChildShape(s.childIndex) == &s.shape) {
                compound->updateChildTransform(s.childIndex, local, false);
                bs.childPosesMoved = true;
            } else {
                bs.shapeDirty = true;
            }
        }
    }
    if (s.objectInWorld) {
        s.object->setWorldTransform(world);
        // Its bounds follow with the others moved in this sync (a level's edibles parked
        // or handed out go as one batch).
        if (s.rec.body) {
            _world->updateSingleAabb(s.object.get());
        } else if (!s.pendingMove) {
            s.pendingMove = true;
            _pendingMoves.push_back(c);
        }
    } else if (s.pendingAdd >= 0) {
        s.object->setWorldTransform(world);  // joins where it stands when the batch goes in
    }
}

// ---------------------------------------------------------------- bodies

void World::AddBody(RigidBody* b) {
    BodyState& s = *b->_state;
    if (s.inWorld) return;
    if (!s.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(b->_mass, nullptr, &s.empty);
        s.rb = std::make_unique<btRigidBody>(info);
        s.rb->setUserPointer(&s.rec);
    }
    s.rec.kind = ObjKind::Body;
    s.rec.body = b;
    s.rec.collider = nullptr;
    s.inWorld = true;
    s.worldIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(b);
    const btTransform pose = TransformPose(b->GetTransform());
    s.rb->setWorldTransform(pose);
    s.rb->setInterpolationWorldTransform(pose);
    s.seenVersion = b->GetTransform()->WorldVersion();
    b->GetTransform()->Watch();
    FlushAdds();
    s.rb->setCollisionShape(&s.empty);
    s.solids.clear();
    s.triggers.clear();
    ApplyBodySettings(b);
    s.rb->setLinearVelocity(ToBt(b->_velocity));
    s.rb->setAngularVelocity(ToBt(b->_angularVelocity));
    _world->addRigidBody(s.rb.get());
    ++_treeChanges;
    // Colliders below that now belong to this body move over to it.
    static std::vector<Collider*>
        stashBelow;  // lent storage: a body added at a respawn allocates nothing
    std::vector<Collider*> below = std::move(stashBelow);
    below.clear();
    b->GetGameObject()->GetComponentsInChildren(below);
    for (Collider* c : below) {
        if (!c->_state || !c->_state->inWorld || c->_state->attached == b) continue;
        if (FindBodyFor(c) != b) continue;
        DetachCollider(c);
        PurgePairs(c);
        AttachCollider(c);
    }
    below.clear();
    stashBelow = std::move(below);
    RebuildBody(b);
    ++syncStamp;
}

void World::RemoveBody(RigidBody* b) {
    BodyState& s = *b->_state;
    if (!s.inWorld) return;
    b->_velocity = FromBt(s.rb->getLinearVelocity());
    b->_angularVelocity = FromBt(s.rb->getAngularVelocity());
    // Lent storage, handed back at the end: removing a body allocates nothing.
    static std::vector<Joint*> stashJoints;
    static std::vector<Collider*> stashRiders = [] {
        std::vector<Collider*> v;
        v.reserve(64);
        return v;
    }();
    std::vector<Joint*> joints = std::move(stashJoints);
    joints.assign(_joints.begin(), _joints.end());
    for (Joint* j : joints) {
        JointState& js = *j->_state;
        if (js.bodyA == b || js.bodyB == b) TearDownJoint(j);
    }
    joints.clear();
    stashJoints = std::move(joints);
    FlushAdds();
    _world->removeRigidBody(s.rb.get());
    const std::size_t i = static_cast<std::size_t>(s.worldIndex);
    _bodies[i] = _bodies.back();
    _bodies[i]->_state->worldIndex = static_cast<int>(i);
    _bodies.pop_back();
    s.inWorld = false;
    s.worldIndex = -1;
    if (Transform* t = b->GetTransform()) t->Unwatch();
    s.rb->setCollisionShape(&s.empty);
    s.compound.reset();
    std::vector<Collider*> riders = std::move(stashRiders);
    riders.assign(s.solids.begin(), s.solids.end());
    riders.insert(riders.end(), s.triggers.begin(), s.triggers.end());
    s.solids.clear();
    s.triggers.clear();
    for (Collider* c : riders) {
        c->_state->attached = nullptr;
        RemoveOwnObject(c);
        PurgePairs(c);
        AttachCollider(c);
    }
    riders.clear();
    stashRiders = std::move(riders);
    s.hasMovePos = s.hasMoveRot = false;
    ++syncStamp;
}

void World::ApplyBodySettings(RigidBody* b) {
    BodyState& s = *b->_state;
    btRigidBody* rb = s.rb.get();
    const bool kinematic = b->_isKinematic;
    int flags = rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    const bool kindChanged = (rb->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) !=
                             (flags & btCollisionObject::CF_KINEMATIC_OBJECT);
    const bool readd = kindChanged && s.inWorld && rb->getBroadphaseHandle();
    if (readd) {
        FlushAdds();
        _world->removeRigidBody(rb);
    }
    rb->setCollisionFlags(flags);
    rb->setActivationState(DISABLE_DEACTIVATION);
    if (kinematic) {
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = rb->getCollisionShape();
        if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            shape->calculateLocalInertia(b->_mass, inertia);
        else
            inertia.setValue(b->_mass / 6, b->_mass / 6, b->_mass / 6);  // a unit cube's
        rb->setMassProps(b->_mass, inertia);
    }
    rb->updateInertiaTensor();
    rb->setFlags(b->_useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(b->_useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    // Our drag: v *= 1 / (1 + drag dt) per step; Bullet's: v *= (1 - d)^dt.
    auto damping = [this](float drag) {
        if (drag <= 0) return btScalar(0);
        return btScalar(1.0 - std::pow(1.0 + drag * _lastDt, -1.0 / _lastDt));
    };
    rb->setDamping(damping(b->_drag), damping(b->_angularDrag));
    const std::uint32_t c = b->_constraints;
    const btVector3 lin(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                        c & kFreezePositionZ ? 0 : 1);
    const btVector3 ang(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                        c & kFreezeRotationZ ? 0 : 1);
    rb->setLinearFactor(lin);
    rb->setAngularFactor(ang);
    rb->setLinearVelocity(rb->getLinearVelocity() * lin);
    rb->setAngularVelocity(rb->getAngularVelocity() * ang);
    s.rec.dynamic = !kinematic;
    for (Collider* t : s.triggers) t->_state->rec.dynamic = !kinematic;
    if (readd) _world->addRigidBody(rb);
}

void World::BodyKindChanged(RigidBody* b) {
    if (b->_state->inWorld) ApplyBodySettings(b);
}

// The body's shape: nothing, its one centred box, or a compound of its boxes.
void World::RebuildBody(RigidBody* b) {
    BodyState& s = *b->_state;
    btRigidBody* rb = s.rb.get();
    s.shapeDirty = false;
    std::unique_ptr<btCompoundShape> old = std::move(s.compound);
    btCollisionShape* shape = &s.empty;
    s.rec.layerBits = 0;
    for (std::size_t i = 0; i < s.solids.size(); ++i) {
        s.solids[i]->_state->childIndex = static_cast<int>(i);
        s.rec.layerBits |= 1u << s.solids[i]->GetGameObject()->Layer();
    }
    if (s.solids.size() == 1 && IsIdentity(s.solids[0]->_state->local)) {
        shape = &s.solids[0]->_state->shape;
    } else if (!s.solids.empty()) {
        s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.solids.size()));
        for (Collider* c : s.solids) s.compound->addChildShape(c->_state->local, &c->_state->shape);
        shape = s.compound.get();
    }
    UpdateRecordMasks(s.rec);
    const bool inWorld = s.inWorld && rb->getBroadphaseHandle();
    if (inWorld) {
        FlushAdds();
        _world->removeRigidBody(rb);
    }
    rb->setCollisionShape(shape);
    ApplyBodySettings(b);
    if (inWorld) _world->addRigidBody(rb);
}

// ---------------------------------------------------------------- sync

void World::Sync() {
    syncedStamp = syncStamp;
    // Trees grown one insert at a time (a level spawning) query slowly: rebuild them.
    if (_treeChanges > 64) {
        // Top-down all the way to small groups: the default hands groups of up to 128
        // leaves to a bottom-up pass that is quadratic in the group.
        auto* dbvt = static_cast<btDbvtBroadphase*>(_broadphase.get());
        for (btDbvt& set : dbvt->m_sets) set.optimizeTopDown(8);
        _treeChanges = 0;
    }
    // Only colliders whose transform moved (or whose layer or shape changed) are looked at.
    Transform::TakeMoved(_moved);
    const bool hierarchyChanged = Transform::HierarchyVersion() != _seenHierarchy;
    _seenHierarchy = Transform::HierarchyVersion();
    for (Transform* t : _moved) {
        if (!t) continue;
        // Read the pose, so that the transform's next move puts it on the list again.
        (void)t->LocalToWorldMatrix();
        for (const auto& comp : t->GetGameObject()->Components()) {
            if (comp->GetPhysicsKind() != Component::PhysicsKind::Collider) continue;
            auto* c = static_cast<Collider*>(comp.get());
            if (c->_state->inWorld) SyncCollider(c, hierarchyChanged);
        }
    }
    FlushAdds();  // the boxes that joined, where they now stand
    for (RigidBody* b : _bodies) {
        BodyState& s = *b->_state;
        btRigidBody* rb = s.rb.get();
        if (s.shapeDirty)
            RebuildBody(b);
        else if (s.childPosesMoved)
            UpdateCompoundInPlace(b);
        s.childPosesMoved = false;
        const Transform* t = b->GetTransform();
        if (t->WorldVersion() != s.seenVersion) {
            // Moved by code: a teleport, velocity kept.
            s.seenVersion = t->WorldVersion();
            const btTransform pose = TransformPose(t);
            rb->setWorldTransform(pose);
            rb->setInterpolationWorldTransform(pose);
            _world->updateSingleAabb(rb);
            RayBodyMoved(b);
        }
        if (s.hasMovePos || s.hasMoveRot) {
            btTransform target = rb->getWorldTransform();
            if (s.hasMovePos) target.setOrigin(s.movePos);
            if (s.hasMoveRot) target.setRotation(s.moveRot);
            rb->setWorldTransform(target);
            // Kinematic bodies travel (Bullet takes their velocity from the move);
            // dynamic ones are placed there.
            if (!b->_isKinematic) rb->setInterpolationWorldTransform(target);
            _world->updateSingleAabb(rb);
            RayBodyMoved(b);
        }
        if (!b->_isKinematic) {
            btVector3 dw = s.pendingDw;
            if (!s.pendingTorque.isZero()) dw += rb->getInvInertiaTensorWorld() * s.pendingTorque;
            if (!s.pendingDv.isZero())
                rb->setLinearVelocity(rb->getLinearVelocity() +
                                      s.pendingDv * rb->getLinearFactor());
            if (!dw.isZero())
                rb->setAngularVelocity(rb->getAngularVelocity() + dw * rb->getAngularFactor());
        }
        s.pendingDv.setZero();
        s.pendingDw.setZero();
        s.pendingTorque.setZero();
        s.velocityBeforeStep = rb->getLinearVelocity();
    }
}

void World::SyncCollider(Collider* c, bool hierarchyChanged) {
    ColliderState& s = *c->_state;
    const Transform* t = c->GetTransform();
    const int layer = c->GetGameObject()->Layer();
    if (layer != s.seenLayer) {
        s.seenLayer = layer;
        RayRemove(c);  // back in with its new layer
        RayAdd(c);
        if (s.objectInWorld) {
            s.rec.layerBits = 1u << layer;
            UpdateRecordMasks(s.rec);
            ReaddObject(s.object.get(), false);
        } else if (s.attached) {
            s.attached->_state->shapeDirty = true;
        }
    }
    if (t->WorldVersion() == s.seenVersion) return;
    s.seenVersion = t->WorldVersion();
    // Bodies join and leave through AddBody / RemoveBody; only a change of parent can
    // hand a collider to another body.
    RigidBody* body = hierarchyChanged ? FindBodyFor(c) : s.attached;
    if (body != s.attached) {
        DetachCollider(c);
        PurgePairs(c);
        AttachCollider(c);
    } else {
        RefreshColliderPose(c);
    }
}

// The compound's children were re-posed in place: its bounds, the body's inertia and its
// broadphase box follow.
void World::UpdateCompoundInPlace(RigidBody* b) {
    BodyState& s = *b->_state;
    btRigidBody* rb = s.rb.get();
    s.compound->recalculateLocalAabb();
    if (!b->_isKinematic) {
        btVector3 inertia(0, 0, 0);
        s.compound->calculateLocalInertia(b->_mass, inertia);
        rb->setMassProps(b->_mass, inertia);
        rb->updateInertiaTensor();
    }
    if (rb->getBroadphaseHandle()) _world->updateSingleAabb(rb);
}

// ---------------------------------------------------------------- step

void World::Step(float dt) {
    if (!(dt > 0)) return;
    if (dt != _lastDt) {
        _lastDt = dt;
        for (RigidBody* b : _bodies) ApplyBodySettings(b);
    }
    Sync();
    for (std::size_t i = 0; i < _joints.size(); ++i) SyncJoint(_joints[i], dt);
    _world->stepSimulation(dt, 0, dt);
    WriteBack();
    // Joints that broke this step stop acting.
    for (Joint* j : _joints) {
        JointState& js = *j->_state;
        if (js.constraint && !js.constraint->isEnabled()) {
            js.broken = true;
            TearDownJoint(j);
            js.broken = true;
        }
    }
    FindContacts();
    Deliver();
    ++syncStamp;
}

void World::UpdateRidingTriggers(RigidBody* b) {
    BodyState& s = *b->_state;
    const btTransform& pose = s.rb->getWorldTransform();
    for (Collider* c : s.triggers) {
        ColliderState& cs = *c->_state;
        cs.world = pose * cs.local;
        if (cs.objectInWorld) {
            cs.object->setWorldTransform(cs.world);
            _world->updateSingleAabb(cs.object.get());
        }
        cs.seenVersion = c->GetTransform()->WorldVersion();
    }
}

void World::WriteBack() {
    for (RigidBody* b : _bodies) {
        BodyState& s = *b->_state;
        const bool moved = !b->_isKinematic || s.hasMovePos || s.hasMoveRot;
        s.hasMovePos = s.hasMoveRot = false;
        if (!moved) continue;
        RayBodyMoved(b);
        const btTransform& pose = s.rb->getWorldTransform();
        Transform* t = b->GetTransform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        s.seenVersion = t->WorldVersion();
        // Colliders riding along moved with the body, not by code.
        for (Collider* c : s.solids) c->_state->seenVersion = c->GetTransform()->WorldVersion();
        UpdateRidingTriggers(b);
    }
}

// ---------------------------------------------------------------- queries

void World::FillRayItem(RayTree::Item& it) {
    const ColliderState& s = *it.collider->_state;
    it.pose =
        s.attached && !it.trigger ? s.attached->_state->rb->getWorldTransform() * s.local : s.world;
    it.half = s.half;
    const btMatrix3x3& b = it.pose.getBasis();
    it.aligned = b[0][0] > 1 - 1e-6f && b[1][1] > 1 - 1e-6f && b[2][2] > 1 - 1e-6f;
}

void World::ReserveForMoves() {
    const std::size_t n = _colliders.size() + _colliders.size() / 2 + 256;
    _rayTree.Reserve(n);
    _rayItems.reserve(n);
    _rayAdded.reserve(n);
    _pendingAdds.reserve(n);
    _pendingMoves.reserve(n);
    _moved.reserve(n);
    Transform::ReserveMoved(Transform::MoveList::Physics, n);
}

void World::RayAdd(Collider* c) {
    ColliderState& s = *c->_state;
    if (s.rayPending || s.rayItem >= 0) return;
    s.rayPending = true;
    s.rayAddedIndex = static_cast<int>(_rayAdded.size());
    _rayAdded.push_back(c);
}

void World::RayRemove(Collider* c) {
    ColliderState& s = *c->_state;
    if (s.rayItem >= 0) {
        s.rayMover = s.rayMover || _rayTree.Items()[static_cast<std::size_t>(s.rayItem)].mover;
        _rayTree.Remove(s.rayItem);
        s.rayParked = s.rayItem;
        s.rayParkedGeneration = _rayTree.Generation();
    }
    s.rayItem = -1;
    if (s.rayPending) {
        s.rayPending = false;
        const auto i = static_cast<std::size_t>(s.rayAddedIndex);
        if (s.rayAddedIndex >= 0 && i < _rayAdded.size() && _rayAdded[i] == c) {
            _rayAdded[i] = _rayAdded.back();
            _rayAdded[i]->_state->rayAddedIndex = static_cast<int>(i);
            _rayAdded.pop_back();
        }
        s.rayAddedIndex = -1;
    }
}

void World::RayMoved(Collider* c) {
    if (const int item = c->_state->rayItem; item >= 0) _rayTree.MarkMoved(item);
}

void World::RayBodyMoved(RigidBody* b) {
    const BodyState& s = *b->_state;
    for (Collider* c : s.solids) RayMoved(c);
    for (Collider* c : s.triggers) RayMoved(c);
}

// Colliders that joined go in as loose boxes, moved ones are re-read; a rebuild when the
// tree asks for one.
void World::PrepareRayTree() {
    if (_rayTree.NeedsRebuild()) {
        for (const RayTree::Item& old : _rayTree.Items())
            if (old.collider && old.mover) old.collider->_state->rayMover = true;
        std::vector<RayTree::Item>& items = _rayItems;
        items.clear();
        items.reserve(_colliders.size());
        for (Collider* c : _colliders) {
            RayTree::Item it;
            it.collider = c;
            it.layerBit = 1u << c->GetGameObject()->Layer();
            it.trigger = c->IsTrigger();
            it.mover = c->_state->rayMover;
            FillRayItem(it);
            items.push_back(it);
        }
        _rayTree.Update(items);
        const auto& built = _rayTree.Items();
        for (std::size_t k = 0; k < built.size(); ++k) {
            ColliderState& s = *built[k].collider->_state;
            s.rayItem = static_cast<int>(k);
            s.rayPending = false;
            s.rayParked = -1;
        }
        _rayAdded.clear();
        return;
    }
    for (Collider* c : _rayAdded) {
        ColliderState& s = *c->_state;
        s.rayPending = false;
        RayTree::Item it;
        it.collider = c;
        it.layerBit = 1u << c->GetGameObject()->Layer();
        it.trigger = c->IsTrigger();
        it.mover = s.rayMover;
        FillRayItem(it);
        // A collider switched off and on again goes back into its old slot.
        if (_rayTree.Revive(s.rayParked, s.rayParkedGeneration, it))
            s.rayItem = s.rayParked;
        else
            s.rayItem = _rayTree.Add(it);
        s.rayParked = -1;
    }
    _rayAdded.clear();
    _rayTree.Flush(&FillRayItem);
}

bool World::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t mask,
                    bool hitTriggers, RaycastHit& hit) {
    if (syncedStamp != syncStamp) Sync();
    const btVector3 d = ToBt(direction);
    if (d.length2() < 1e-20f) return false;
    PrepareRayTree();
    const btVector3 from = ToBt(origin);
    const btVector3 dir = d.normalized();
    RayTree::Hit h;
    if (!_rayTree.Raycast(from, dir, std::min<btScalar>(maxDistance, 1e6f), mask, hitTriggers, h))
        return false;
    hit.HitCollider = h.collider;
    hit.HitRigidBody = h.collider->AttachedRigidBody();
    hit.Distance = static_cast<float>(h.distance);
    hit.Point = FromBt(from + dir * h.distance);
    hit.Normal = FromBt(h.normal);
    return true;
}

void World::DebugDraw(const PhysicsDebugLine& draw) {
    if (!draw) return;
    if (syncedStamp != syncStamp) Sync();
    std::vector<BoxRef> boxes;
    auto emit = [&](const BoxRef& b, Color color) {
        btVector3 corner[8];
        for (int k = 0; k < 8; ++k)
            corner[k] = b.pose * btVector3(k & 1 ? b.half.x() : -b.half.x(),
                                           k & 2 ? b.half.y() : -b.half.y(),
                                           k & 4 ? b.half.z() : -b.half.z());
        for (int k = 0; k < 8; ++k)
            for (int bit = 1; bit < 8; bit <<= 1)
                if (!(k & bit)) draw(FromBt(corner[k]), FromBt(corner[k | bit]), color);
    };
    for (Collider* c : _colliders) {
        ColliderState& s = *c->_state;
        const Color color = c->IsTrigger() ? Color{0.2f, 1, 0.2f, 1}
                            : s.attached   ? Color{1, 0.6f, 0.1f, 1}
                                           : Color{0.6f, 0.6f, 0.6f, 1};
        BoxRef b{c, s.world, s.half};
        if (s.attached && !c->IsTrigger())
            b.pose = s.attached->_state->rb->getWorldTransform() * s.local;
        emit(b, color);
    }
}

// ---------------------------------------------------------------- joints: see Joints.cpp

}  // namespace eng::detail
