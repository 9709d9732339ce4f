#pragma once
// The Bullet side of the physics layer. Only the physics .cpp files include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/RayTree.h"

namespace eng {
class Collider;
class RigidBody;
class Joint;
class Component;
class Transform;
}  // namespace eng

namespace eng::detail {

enum class ObjKind : std::uint8_t { Body, Static, Trigger };

/// What each Bullet collision object points back to (its user pointer).
struct ObjRec {
    ObjKind kind = ObjKind::Static;
    RigidBody* body = nullptr;      // Body: the body; Trigger: the body it rides on, or null
    Collider* collider = nullptr;   // Static / Trigger: its collider
    std::uint32_t layerBits = 0;    // layers of the colliders in the object
    std::uint32_t collideMask = 0;  // layers those colliders meet
    bool dynamic = false;           // a non-kinematic body (or a trigger riding on one)
};

// The pair rules, shared by Bullet's filters and the contact search.
inline const ObjRec* RecOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjRec*>(o->getUserPointer()) : nullptr;
}

inline bool PairAllowed(const ObjRec* a, const ObjRec* b) {
    if (!a || !b) return false;
    if ((a->collideMask & b->layerBits) == 0) return false;
    if (a->body && a->body == b->body) return false;
    if (a->kind == ObjKind::Trigger || b->kind == ObjKind::Trigger) return a->body || b->body;
    return a->dynamic || b->dynamic;
}

/// Whether the two colliders' layers meet in the layer matrix.
bool LayersMeet(const Collider* a, const Collider* b);

struct ColliderState {
    ColliderState();
    btBoxShape shape;
    std::unique_ptr<btCollisionObject> object;  // Static / Trigger kinds
    ObjRec rec;
    RigidBody* attached = nullptr;  // the body it belongs to (solid child or riding trigger)
    bool inWorld = false;
    bool objectInWorld = false;
    int pendingAdd = -1;       // its own object's slot among the world's waiting adds, or -1
    bool pendingMove = false;  // in Bullet, its new bounds waiting for the batch
    int childIndex = -1;       // index among the body's solid colliders
    int worldIndex = -1;       // slot in the world's collider list
    int rayItem = -1;          // its box in the ray tree, or -1
    bool rayPending = false;   // waiting to join the ray tree
    int rayAddedIndex = -1;    // its slot in the world's list of colliders waiting to join
    bool rayMover = false;     // has moved in the ray tree: fattened bounds from its start
    int rayParked = -1;        // the blank slot it left in the ray tree, or -1
    std::uint32_t rayParkedGeneration = 0;
    std::uint32_t seenVersion = 0;
    int seenLayer = -1;
    btTransform local;              // box pose relative to the attached body
    btTransform world;              // box pose in the world (static / trigger kinds)
    btVector3 half{0.5, 0.5, 0.5};  // world half extents
};

struct BodyState {
    BodyState();
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<Collider*> solids;    // compound children, in order
    std::vector<Collider*> triggers;  // trigger colliders riding on the body
    ObjRec rec;
    bool inWorld = false;
    bool shapeDirty = true;
    bool childPosesMoved = false;  // compound children re-posed in place since the last sync
    bool massDirty = true;
    int worldIndex = -1;
    std::uint32_t seenVersion = 0;
    bool hasMovePos = false, hasMoveRot = false;
    btVector3 movePos{0, 0, 0};
    btQuaternion moveRot{0, 0, 0, 1};
    btVector3 pendingForce{0, 0, 0}, pendingTorque{0, 0, 0};
    btVector3 pendingDv{0, 0, 0}, pendingDw{0, 0, 0};
    btVector3 velocityBeforeStep{0, 0, 0};
};

struct JointState {
    bool inWorld = false;
    int worldIndex = -1;
    bool built = false;
    bool broken = false;
    bool dirty = true;
    RigidBody* bodyA = nullptr;
    RigidBody* bodyB = nullptr;      // as built (null: world)
    ObjectHandle connectedHandle{};  // ConnectedBody as built
    Vector3 builtAnchor{};
    Vector3 connectedAnchor{};  // as used (auto-configured or authored)
    float restLength = 0;
    float lastDistance = 0;
    bool ignoring = false;  // collision between A and B switched off
    std::unique_ptr<btTypedConstraint> constraint;
};

/// One box of a collision object, posed in the world.
struct BoxRef {
    Collider* c;
    btTransform pose;
    btVector3 half;
};

class World {
public:
    /// The boxes of a collision object (a body's children, or its one collider).
    static void BoxesOf(const btCollisionObject* o, std::vector<BoxRef>& out);
    static World& Get();

    // --- component hooks ---
    void AddCollider(Collider* c);
    /// Room for the moves and ray-tree upkeep of the colliders there are now, and some.
    void ReserveForMoves();
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);  // trigger flag, size or centre changed
    void AddBody(RigidBody* b);
    void RemoveBody(RigidBody* b);
    void BodyKindChanged(RigidBody* b);  // kinematic flag, mass, gravity, drag, constraints
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);

    // --- stepping and queries ---
    void Sync();
    void Step(float dt);
    bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, std::uint32_t mask,
                 bool hitTriggers, RaycastHit& hit);
    void DebugDraw(const PhysicsDebugLine& draw);
    void Reset();
    void LayerMatrixChanged();
    void GravityChanged();

    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    /// The ray tree, brought up to date (tests and measurements).
    const RayTree& RayTreeNow() {
        if (syncedStamp != syncStamp) Sync();
        PrepareRayTree();
        return _rayTree;
    }
    int ColliderCount() const { return static_cast<int>(_colliders.size()); }

    // settings
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::uint32_t layerMatrix[32];
    PhysicsDebugLine debugDraw;
    std::uint64_t syncStamp = 0;  // bumped by the frame loop phases; queries sync once per stamp
    std::uint64_t syncedStamp = ~0ull;

    btDiscreteDynamicsWorld* Dynamics() { return _world.get(); }
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);

private:
    World();
    void CreateWorld();
    void DestroyWorld();
    void AttachCollider(Collider* c);
    void DetachCollider(Collider* c);
    void AddOwnObject(Collider* c, ObjKind kind, RigidBody* rider);
    void RemoveOwnObject(Collider* c);
    /// Puts the static boxes and triggers that joined since the last call into Bullet, in
    /// the order they joined, then the new bounds of those that moved; called before
    /// anything else reads or changes Bullet's world.
    void FlushAdds();
    void AddInBulk();
    ColliderState& LeaveAddQueue(Collider* c);
    void MoveInBulk();
    /// A waiting move: none (left), a jump (new bounds clear of the old), a box starting to
    /// move out of the fixed set, or one Bullet moves itself (already moving, or unchanged).
    enum class MoveKind { None, Jump, Starts, Bullet };
    static MoveKind MoveKindOf(Collider* c);
    /// The broadphase proxies that static boxes and triggers can pair with (bodies and
    /// the triggers riding them), into _bulkMovers.
    void CollectMovers();
    /// Puts the batch's leaves (_bulkLeaves) into the broadphase's set as one subtree.
    void AttachBulkLeaves(int set);
    void RefreshColliderPose(Collider* c);
    void RebuildBody(RigidBody* b);
    void ApplyBodySettings(RigidBody* b);
    void ReaddObject(btCollisionObject* obj, bool isBody);
    void UpdateRecordMasks(ObjRec& rec);
    void SyncJoint(Joint* j, float dt);
    void BuildJoint(Joint* j);
    void TearDownJoint(Joint* j);
    void SetIgnore(RigidBody* a, RigidBody* b, bool ignore);
    void WriteBack();
    void UpdateRidingTriggers(RigidBody* b);
    void FindContacts();
    void Deliver();
    RigidBody* FindBodyFor(Collider* c) const;
    void SyncCollider(Collider* c, bool hierarchyChanged);
    void UpdateCompoundInPlace(RigidBody* b);
    std::vector<Transform*> _moved;  // watched transforms moved since the last sync
    std::uint32_t _seenHierarchy = 0;

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    std::vector<Collider*> _colliders;
    // Static boxes and triggers waiting to join Bullet (null: left again before joining).
    // A level's thousands of boxes go in as one batch: one tree built over them instead
    // of one insert each.
    std::vector<Collider*> _pendingAdds;
    int _pendingLive = 0;
    std::vector<Collider*> _pendingMoves;  // static boxes and triggers moved in this sync
    std::vector<btDbvtNode*> _bulkLeaves;  // kept storage for the batch's leaves
    std::vector<btDbvtProxy*> _bulkMovers;
    std::vector<btDbvtNode*> _bulkStack;
    std::vector<btDbvtNode*> _bulkStarters;
    std::vector<RigidBody*> _bodies;
    std::vector<Joint*> _joints;
    float _lastDt = 0.02f;
    int _treeChanges = 0;
    RayTree _rayTree;
    std::vector<RayTree::Item> _rayItems;  // kept storage for the next rebuild
    std::vector<Collider*> _rayAdded;      // colliders waiting to join the ray tree
    void PrepareRayTree();
    void RayAdd(Collider* c);
    void RayRemove(Collider* c);
    void RayMoved(Collider* c);
    void RayBodyMoved(RigidBody* b);
    /// A collider's box as it stands now, for its ray item.
    static void FillRayItem(RayTree::Item& it);

    struct PairKey {
        std::uint64_t a = 0, b = 0;  // instance ids, a < b
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct Pair {
        PairKey key;
        Ref<Collider> ca, cb;  // ca has the smaller instance id
    };
    struct ContactEvent {
        enum Type { TriggerEnter, TriggerExit, CollisionEnter } type;
        Ref<Collider> ca, cb;
        Vector3 velA, velB;
        // This event's points in _contactPoints (collision enters only), normals from b towards a.
        std::uint32_t firstContact = 0, contactCount = 0;
    };
    std::vector<Pair> _triggerPairs;    // overlapping now, sorted by key
    std::vector<Pair> _collisionPairs;  // touching now, sorted by key
    std::vector<ContactEvent> _events;
    std::vector<ContactPoint> _contactPoints;    // the points of this step's collision enters
    std::vector<ContactPoint> _deliverContacts;  // storage lent to the Collision handed out
    std::vector<Pair> _scratch;
    std::vector<std::size_t> _exits;
    std::vector<BoxRef> _boxesA, _boxesB;
    std::vector<Ref<Component>> _receivers;
    struct Ignore {
        RigidBody* a;
        RigidBody* b;
        int count;
    };
    std::vector<Ignore> _ignores;
    void PurgePairs(const Collider* c);
};

}  // namespace eng::detail
