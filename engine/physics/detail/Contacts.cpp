// Contacts after each step: trigger overlaps by exact box tests on the broadphase pairs,
// solid touches from Bullet's manifolds, enters and exits by comparing with the last
// step's pairs, then delivery to the components of both objects.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/World.h"
#include "engine/scene/GameObject.h"

namespace eng::detail {
namespace {

// Solid contacts closer than this count as touching (units).
constexpr btScalar kContactOffset = 0.01f;

// Exact overlap of two oriented boxes (separating axes). Touching counts.
bool BoxesOverlap(const btTransform& ta, const btVector3& ha, const btTransform& tb,
                  const btVector3& hb) {
    // A and B hold each box's axes as columns. The test looks for an axis on which the projections
    // are disjoint: the centre distance exceeds ra + rb, the two projected half sizes. One such
    // axis proves the boxes apart; failing on all fifteen candidates proves overlap. The
    // comparisons are strict, so unrotated boxes of half size 1 with centres 2 apart still count
    // as touching.
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    btVector3 a[3] = {A.getColumn(0), A.getColumn(1), A.getColumn(2)};
    btVector3 b[3] = {B.getColumn(0), B.getColumn(1), B.getColumn(2)};
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    btScalar R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = a[i].dot(b[j]);
            // The small addition covers nearly parallel edges, whose cross product is close to
            // zero. Without it, rounding in the edge tests below could report a gap between boxes
            // that do overlap.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    const btScalar t[3] = {d.dot(a[0]), d.dot(a[1]), d.dot(a[2])};
    for (int i = 0; i < 3; ++i) {
        const btScalar ra = ha[i];
        const btScalar rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        const btScalar rb = hb[j];
        // The centre offset is already in A's frame, so R turns it onto B's axis j without another
        // world-space dot product.
        const btScalar tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The axis here is A's edge i crossed with B's edge j. A box has no extent along its
            // own edge in that direction, so only the other two half sizes of each box enter ra
            // and rb.
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const btScalar rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            const btScalar tt = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tt) > ra + rb) return false;
        }
    return true;
}

}  // namespace

// Forgets every remembered pair of this collider without queuing an exit, so it can enter afresh
// if it meets the same partner later. remove_if keeps the remaining pairs in order, which the
// merge and the binary search in FindContacts depend on.
void World::PurgePairs(const Collider* c) {
    const std::uint64_t id = c->InstanceId();
    auto gone = [id](const Pair& p) { return p.key.a == id || p.key.b == id; };
    _triggerPairs.erase(std::remove_if(_triggerPairs.begin(), _triggerPairs.end(), gone),
                        _triggerPairs.end());
    _collisionPairs.erase(std::remove_if(_collisionPairs.begin(), _collisionPairs.end(), gone),
                          _collisionPairs.end());
}

// Lists the world-space boxes behind one Bullet object. The output is cleared first, so an object
// without a record yields an empty list and the caller's loops do nothing.
void World::BoxesOf(const btCollisionObject* o, std::vector<BoxRef>& out) {
    out.clear();
    const ObjRec* rec = RecOf(o);
    if (!rec) return;
    if (rec->kind == ObjKind::Body) {
        // A body is a single Bullet object for several colliders, so each box's pose is the body's
        // current pose times the collider's local offset. Other kinds have one collider, which
        // keeps its own world pose.
        const btTransform& pose = o->getWorldTransform();
        for (Collider* c : rec->body->_state->solids)
            out.push_back({c, pose * c->_state->local, c->_state->half});
    } else {
        out.push_back({rec->collider, rec->collider->_state->world, rec->collider->_state->half});
    }
}

// Rebuilds the event list and the contact points from the current state of the Bullet world, and
// leaves this step's pairs behind as the baseline for the next call. Running it twice without a
// step between would therefore find no new enters the second time.
void World::FindContacts() {
    _events.clear();
    _contactPoints.clear();
    // Triggers: exact box tests on the broadphase pairs.
    _scratch.clear();
    btBroadphasePairArray& pairs = _world->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const ObjRec* r0 = RecOf(o0);
        const ObjRec* r1 = RecOf(o1);
        // At least one side must be a trigger; pairs of solids are left to the manifold pass
        // below. The broadphase compares only enclosing bounds, so the pair is still a candidate
        // until BoxesOverlap confirms it.
        if (!r0 || !r1 || (r0->kind != ObjKind::Trigger && r1->kind != ObjKind::Trigger)) continue;
        if (!PairAllowed(r0, r1)) continue;
        BoxesOf(o0, _boxesA);
        BoxesOf(o1, _boxesB);
        for (const BoxRef& a : _boxesA)
            for (const BoxRef& b : _boxesB) {
                if (!LayersMeet(a.c, b.c)) continue;
                if (!BoxesOverlap(a.pose, a.half, b.pose, b.half)) continue;
                // The lower instance id always goes first, so a pair has one key whichever order
                // Bullet reports it in. Ids 9 and 4 give the key (4, 9).
                const bool swap = a.c->InstanceId() > b.c->InstanceId();
                Collider* ca = swap ? b.c : a.c;
                Collider* cb = swap ? a.c : b.c;
                _scratch.push_back({{ca->InstanceId(), cb->InstanceId()}, ca, cb});
            }
    }
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(_scratch.begin(), _scratch.end(), byKey);
    _scratch.erase(std::unique(_scratch.begin(), _scratch.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   _scratch.end());
    {
        // Enters first, then exits, each in key order.
        std::size_t firstExit = _events.size();
        std::size_t i = 0, j = 0;
        _exits.clear();
        // Merges two sorted, duplicate-free lists. A key only in the new list is an enter, a key
        // only in the old list is an exit, and a key in both advances both silently. With old
        // pairs (1,2), (3,4) and new pairs (1,2), (5,6), the pair (3,4) exits and (5,6) enters.
        while (i < _scratch.size() || j < _triggerPairs.size()) {
            if (j == _triggerPairs.size() ||
                (i < _scratch.size() && _scratch[i].key < _triggerPairs[j].key)) {
                _events.push_back(
                    {ContactEvent::TriggerEnter, _scratch[i].ca, _scratch[i].cb, {}, {}});
                ++i;
            } else if (i == _scratch.size() || _triggerPairs[j].key < _scratch[i].key) {
                // Exits are set aside as indices so that they can be queued after the enters. The
                // indices refer to _triggerPairs, so they must be used before the swap below
                // replaces its contents.
                _exits.push_back(j);
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        (void)firstExit;
        for (std::size_t k : _exits)
            _events.push_back(
                {ContactEvent::TriggerExit, _triggerPairs[k].ca, _triggerPairs[k].cb, {}, {}});
        _triggerPairs.swap(_scratch);
    }

    // Solids: Bullet's contact manifolds; one lookup per collider pair and manifold.
    _scratch.clear();
    const int n = _dispatcher->getNumManifolds();
    for (int m = 0; m < n; ++m) {
        const btPersistentManifold* mf = _dispatcher->getManifoldByIndexInternal(m);
        const int count = mf->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = mf->getBody0();
        const btCollisionObject* o1 = mf->getBody1();
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = mf->getContactPoint(k);
            // The distance is negative when the shapes penetrate, so this drops only points still
            // separated by more than the offset. Bullet keeps such near points in its manifolds
            // before the shapes really meet.
            if (pt.getDistance() > kContactOffset) continue;
            // The point's index tells which child of a compound shape was hit, so two bodies
            // touching through several colliders give a separate pair for each collider
            // combination.
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            const bool swap = c0->InstanceId() > c1->InstanceId();
            const PairKey key{swap ? c1->InstanceId() : c0->InstanceId(),
                              swap ? c0->InstanceId() : c1->InstanceId()};
            // Points of one pair come together within a manifold.
            if (!_scratch.empty() && _scratch.back().key == key) continue;
            // Recorded before the check for a new touch, because a continuing touch must also
            // reach the next step's baseline. Otherwise it would be reported as an enter again
            // every other step.
            _scratch.push_back({key, swap ? c1 : c0, swap ? c0 : c1});
            Pair probe{key, {}, {}};
            if (std::binary_search(_collisionPairs.begin(), _collisionPairs.end(), probe, byKey))
                continue;
            // A new touch: gather this pair's points for the callback.
            auto vel = [](const btCollisionObject* o) {
                // The solver has already changed the current velocities by now, so the impact
                // speed has to come from the value stored before the step. Anything that is not a
                // body counts as standing still.
                const ObjRec* r = RecOf(o);
                return r && r->kind == ObjKind::Body ? FromBt(r->body->_state->velocityBeforeStep)
                                                     : Vector3{};
            };
            const Vector3 v0 = vel(o0), v1 = vel(o1);
            ContactEvent ev{ContactEvent::CollisionEnter,
                            _scratch.back().ca,
                            _scratch.back().cb,
                            swap ? v1 : v0,
                            swap ? v0 : v1,
                            static_cast<std::uint32_t>(_contactPoints.size()),
                            0};
            // Starts at k, as the earlier points were too far apart or belonged to another pair.
            // Point k itself passes the filter, so every enter owns at least one contact point.
            for (int q = k; q < count; ++q) {
                const btManifoldPoint& p = mf->getContactPoint(q);
                if (p.getDistance() > kContactOffset || ColliderOf(o0, p.m_index0) != c0 ||
                    ColliderOf(o1, p.m_index1) != c1)
                    continue;
                // Bullet's normal is on body 1, pointing at body 0.
                const Vector3 normal = FromBt(p.m_normalWorldOnB);
                ContactPoint cp;
                // After the flip the normal points at ca in both cases: unswapped, ca is on body
                // 0, and swapped, it is on body 1. Deliver relies on this when it turns normals
                // for the other side.
                cp.Normal = swap ? -normal : normal;
                cp.Point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                cp.Separation = static_cast<float>(p.getDistance());
                _contactPoints.push_back(cp);
                ++ev.contactCount;
            }
            _events.push_back(ev);
        }
    }
    std::sort(_scratch.begin(), _scratch.end(), byKey);
    _scratch.erase(std::unique(_scratch.begin(), _scratch.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   _scratch.end());
    _collisionPairs.swap(_scratch);
    // A pair split over two manifolds (compound children) may have queued two enters.
    auto firstCollision = std::find_if(_events.begin(), _events.end(), [](const ContactEvent& e) {
        // Trigger events were all queued earlier, so everything from the first collision enter to
        // the end is a collision enter. Sorting only that range keeps triggers ahead of
        // collisions.
        return e.type == ContactEvent::CollisionEnter;
    });
    if (firstCollision != _events.end()) {
        // Stable by key: enters of one pair keep their queueing order, which their
        // (strictly increasing) first point index records.
        std::sort(firstCollision, _events.end(), [](const ContactEvent& a, const ContactEvent& b) {
            const PairKey ka{a.ca->InstanceId(), a.cb->InstanceId()};
            const PairKey kb{b.ca->InstanceId(), b.cb->InstanceId()};
            if (ka < kb) return true;
            if (kb < ka) return false;
            return a.firstContact < b.firstContact;
        });
        // Keeps the enter queued first for each pair. If one pair has enters starting at points 0
        // and 3, the one at 0 survives with its own points. The point array is left as it is, so
        // the indices in the other events remain valid.
        _events.erase(std::unique(firstCollision, _events.end(),
                                  [](const ContactEvent& a, const ContactEvent& b) {
                                      return a.ca == b.ca && a.cb == b.cb;
                                  }),
                      _events.end());
    }
}

namespace {
// The objects that hear about a collider's contacts: its own, and its body's.
void Receivers(Collider* c, std::vector<Ref<Component>>& out) {
    // Collects references before any handler runs, so handlers can add or remove components
    // without disturbing the loop in Deliver. The transform is left out, and the body's object is
    // added only when it differs from the collider's own, so no component is listed twice.
    out.clear();
    GameObject* own = c->GetGameObject();
    for (const auto& comp : own->Components())
        if (comp.get() != own->GetTransform()) out.emplace_back(comp.get());
    RigidBody* body = c->AttachedRigidBody();
    if (body && body->GetGameObject() != own)
        for (const auto& comp : body->GetGameObject()->Components())
            if (comp.get() != body->GetTransform()) out.emplace_back(comp.get());
}
}  // namespace

// Tells both sides of each event in turn, side 0 being ca and side 1 cb. An event reaches a side
// only while both colliders are in the simulation, and that includes trigger exits.
void World::Deliver() {
    if (_events.empty()) return;
    // Handlers may step queries or change the world; deliver from a private copy.
    std::vector<ContactEvent> events;
    events.swap(_events);
    std::vector<ContactPoint> points;
    points.swap(_contactPoints);
    std::vector<Ref<Component>>& receivers = _receivers;
    for (ContactEvent& ev : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? ev.ca : ev.cb).Get();
            Ref<Collider> otherRef = side == 0 ? ev.cb : ev.ca;
            // A collider that left the simulation during delivery hears and causes no more.
            if (!self || !otherRef || !self->InSimulation() || !otherRef->InSimulation()) continue;
            Collision collision;
            if (ev.type == ContactEvent::CollisionEnter) {
                Collider* other = otherRef.Get();
                collision.OtherCollider = other;
                collision.OtherRigidBody = other->AttachedRigidBody();
                // The other collider's velocity as seen from self. If A moves at 10 along x and B
                // is still, A is given -10 and B is given +10.
                collision.RelativeVelocity = side == 0 ? ev.velB - ev.velA : ev.velA - ev.velB;
                // Borrows the storage kept from an earlier collision, so filling the list need not
                // allocate. It is handed back once the receivers have been called.
                collision.Contacts.swap(_deliverContacts);
                collision.Contacts.assign(points.begin() + ev.firstContact,
                                          points.begin() + ev.firstContact + ev.contactCount);
                // The stored normals point at side 0's collider. Turning them here makes each
                // receiver see normals that point at its own collider.
                if (side == 1)
                    for (ContactPoint& p : collision.Contacts) p.Normal = -p.Normal;
            }
            Receivers(self, receivers);
            for (const Ref<Component>& r : receivers) {
                Component* comp = r.Get();
                Collider* other = otherRef.Get();
                // Checked again before each receiver, because the previous handler may have taken
                // either collider out of the simulation. The break ends this side only; the other
                // side makes its own check.
                if (!other || !other->InSimulation() || !self->InSimulation()) break;
                if (!comp || !comp->GetGameObject()->ActiveInHierarchy()) continue;
                switch (ev.type) {
                    case ContactEvent::TriggerEnter:
                        comp->OnTriggerEnter(*other);
                        break;
                    case ContactEvent::TriggerExit:
                        comp->OnTriggerExit(*other);
                        break;
                    case ContactEvent::CollisionEnter:
                        comp->OnCollisionEnter(collision);
                        break;
                }
            }
            if (ev.type == ContactEvent::CollisionEnter) _deliverContacts.swap(collision.Contacts);
        }
    }
    events.clear();
    // Swaps only if no handler queued new events meanwhile; otherwise the swap would discard them
    // in favour of the emptied list.
    if (_events.empty()) _events.swap(events);  // keep the storage
    points.clear();
    if (_contactPoints.empty()) _contactPoints.swap(points);
}

}  // namespace eng::detail
