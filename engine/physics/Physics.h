#pragma once
// Physics: the world's settings and queries. The world steps once per fixed step
// (the frame loop calls Simulate): transforms moved by code are synced in, the bodies are
// simulated, their poses written back, then trigger enter/exit and then collision
// enter callbacks are delivered to the components of both objects.
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace eng {

class Collider;
class RigidBody;
class Transform;

/// Layer 2 is left out of raycasts by default.
constexpr std::uint32_t kIgnoreRaycastLayer = 2;
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

/// Whether a query sees trigger colliders.
enum class TriggerHits { WorldDefault, Skip, Include };

struct RaycastHit {
    Ref<Collider> HitCollider;    // the collider hit
    Ref<RigidBody> HitRigidBody;  // the body it belongs to, or empty
    Vector3 Point;                // world, units
    Vector3 Normal;               // world surface normal at the point
    float Distance = 0;           // from the origin, units

    Collider* GetCollider() const;
    RigidBody* GetRigidBody() const;
    /// The rigid body's transform if any, else the collider's.
    Transform* GetTransform() const;
};

/// A debug line segment in world space.
using PhysicsDebugLine = std::function<void(Vector3 from, Vector3 to, Color color)>;

class Physics {
public:
    /// World gravity, units/s^2; default (0, -9.81, 0).
    static Vector3 Gravity();
    static void SetGravity(Vector3 g);
    /// Whether queries hit triggers by default (on).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    /// Closest collider along the ray passing the mask; colliders containing the origin
    /// are not hit. direction need not be unit length; maxDistance in units.
    /// A non-finite ray is refused: one error line per calling place, not one per frame.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                        std::uint32_t layerMask, RaycastHit& hit,
                        TriggerHits triggers = TriggerHits::WorldDefault,
                        const char* callerFile = __builtin_FILE(),
                        int callerLine = __builtin_LINE());
    static bool Raycast(Vector3 origin, Vector3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        const char* callerFile = __builtin_FILE(),
                        int callerLine = __builtin_LINE());

    /// Layers a and b (0..31) stop (or start again) colliding and triggering.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Pushes transforms moved since the last step into the world (queries do it too).
    static void SyncTransforms();
    /// One simulation step of dt seconds with its callbacks (the frame loop calls it).
    static void Simulate(float dt);
    /// Marks the transforms as possibly moved, so the next query syncs (the frame loop
    /// calls it at the start of each frame).
    static void BeginFrame();

    /// Receives the collider boxes as lines on DebugDraw (null to stop).
    static void SetDebugDraw(PhysicsDebugLine draw);
    /// Emits the world's collider boxes to the debug-draw hook.
    static void DebugDraw();

    /// Spare memory for the collision pairs and contacts a race meets, made now (as a race
    /// is set up) so that a running race allocates none.
    static void ReserveForRace();

    /// Empties the world and restores the default settings (tests).
    static void Reset();
    /// Bodies and colliders in the world (tests, tools).
    static int BodyCount();
    static int ColliderCount();
};

}  // namespace eng
