/*
 * Static front door to the one physics world: settings, queries and stepping all go through W() to
 * the object that World::Get returns. Arguments are checked here first, so a refused gravity,
 * layer pair or ray leaves the world untouched. Setters whose values the world must react to write
 * the value and then notify it.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/LogOnce.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/World.h"

namespace eng {
namespace {

detail::World& W() {
    return detail::World::Get();
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Collider* RaycastHit::GetCollider() const {
    return HitCollider.Get();
}
RigidBody* RaycastHit::GetRigidBody() const {
    return HitRigidBody.Get();
}

Transform* RaycastHit::GetTransform() const {
    // The body comes first because it may sit on an ancestor of the collider's object; a static
    // collider has no body and gives its own transform.
    if (RigidBody* b = HitRigidBody.Get()) return b->GetTransform();
    Collider* c = HitCollider.Get();
    return c ? c->GetTransform() : nullptr;
}

void Physics::BeginFrame() {
    ++W().syncStamp;  // code may move transforms during the frame: queries sync again
}

Vector3 Physics::Gravity() {
    return W().gravity;
}

void Physics::SetGravity(Vector3 g) {
    if (!Finite(g)) {
        Log::Error("Physics gravity must be finite");
        return;
    }
    W().gravity = g;
    W().GravityChanged();
}

bool Physics::QueriesHitTriggers() {
    return W().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool on) {
    W().queriesHitTriggers = on;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, TriggerHits triggers, const char* callerFile,
                      int callerLine) {
    // Only NaN is refused for the distance, since infinity is the default and means an unbounded
    // ray.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        std::string from = callerFile ? callerFile : "?";
        if (const std::size_t cut = from.rfind('/'); cut != std::string::npos)
            from.erase(0, cut + 1);
        from += ":" + std::to_string(callerLine);
        LogOnce::Error(
            "Physics.Raycast " + from,
            "Physics.Raycast refused a non-finite origin, direction or distance from " + from);
        return false;
    }
    // A negative distance is a silent miss, while zero still goes to the world.
    if (maxDistance < 0) return false;
    const bool hitTriggers = triggers == TriggerHits::WorldDefault
                                 ? W().queriesHitTriggers
                                 : triggers == TriggerHits::Include;
    return W().Raycast(origin, direction, maxDistance, layerMask, hitTriggers, hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      const char* callerFile, int callerLine) {
    RaycastHit hit;
    // The caller's file and line are passed on; left out, the defaults would name this line and
    // merge every caller's refusals into one report.
    return Raycast(origin, direction, maxDistance, layerMask, hit, TriggerHits::WorldDefault,
                   callerFile, callerLine);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) +
                   " and " + std::to_string(b));
        return;
    }
    auto& m = W().layerMatrix;
    // Both rows change together to keep the matrix symmetric, so comparing row a is enough to skip
    // a needless notification. A set bit means the pair collides: ignoring 3 and 5 clears bit 5 of
    // row 3 and bit 3 of row 5.
    const std::uint32_t before = m[a];
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    if (m[a] != before) W().LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Out-of-range layers read as not ignored, and the test keeps the index and shift below within
    // 0..31.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !((W().layerMatrix[a] >> b) & 1u);
}

void Physics::SyncTransforms() {
    W().Sync();
}

void Physics::Simulate(float dt) {
    W().Step(dt);
}

void Physics::SetDebugDraw(PhysicsDebugLine draw) {
    W().debugDraw = std::move(draw);
}

void Physics::DebugDraw() {
    W().DebugDraw(W().debugDraw);
}

void Physics::ReserveForRace() {
    // Many small blocks (pairs, algorithms, manifolds), a few big ones (arrays): about
    // 1 MiB in all, topped up at each race.
    detail::bullet_memory::Reserve(256, 1024);
    detail::bullet_memory::Reserve(16, 16384);
    W().ReserveForMoves();
}

void Physics::Reset() {
    W().Reset();
    LogOnce::Reset();  // a fresh world reports its refusals afresh
}

int Physics::BodyCount() {
    return W().BodyCount();
}
int Physics::ColliderCount() {
    return W().ColliderCount();
}

}  // namespace eng
