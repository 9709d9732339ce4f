#pragma once
// ParticleSystem: an emitter of camera-facing round particles. It emits RateOverTime
// particles a second and its bursts while playing, for Duration seconds (again and
// again when Looping); each particle lives a lifetime drawn from StartLifetime, leaves
// the emitter's shape at a speed drawn from StartSpeed, falls with the gravity times
// GravityModifier, and blends its size and colour from the start to the end values
// over its life. Simulated every frame after the Update hooks, headless runs included,
// so its state is exact in tests.
//
// Particles: the frame-loop hookup (simulation and drawing of every system).
#include <cstdint>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Component.h"

namespace eng {

struct RenderContext;

enum class ParticleShape { Sphere = 0, Hemisphere = 1, Cone = 2, Point = 3 };
enum class ParticleStop { StopEmitting = 0, StopEmittingAndClear = 1 };

struct ParticleBurst {
    float Time = 0;  // seconds into each cycle
    int Count = 10;
    static void Reflect(FieldList<ParticleBurst>& f) {
        f.Field("time", &ParticleBurst::Time).Field("count", &ParticleBurst::Count);
    }
};

class ParticleSystem final : public Component {
public:
    const char* TypeName() const override { return "ParticleSystem"; }
    static void Reflect(FieldList<ParticleSystem>& f);

    float Duration = 1.0f;  // seconds of one cycle
    bool Looping = false;
    bool PlayOnAwake = true;        // plays each time it is enabled
    Vector2 StartLifetime{1, 1};    // seconds, drawn between x and y
    Vector2 StartSpeed{3, 5};       // world units per second
    Vector2 StartSize{0.3f, 0.3f};  // world units
    Color StartColor{1, 1, 1, 1};
    Color EndColor{1, 1, 1, 0};    // colour at the end of a particle's life
    float EndSizeFactor = 0.2f;    // size at the end of life, times the start size
    float GravityModifier = 0.0f;  // times 9.81 world units per second squared, downwards
    float RateOverTime = 10.0f;    // particles per second while emitting
    std::vector<ParticleBurst> Bursts;
    int MaxParticles = 200;
    ParticleShape Shape = ParticleShape::Sphere;
    float ShapeRadius = 0.2f;  // world units
    float ShapeAngle = 25.0f;  // cone half angle, degrees (around local +y)
    bool WorldSpace = true;    // false: particles move with the object
    bool Additive = false;     // additive blending (else alpha)
    int Seed = 0;              // 0: from the object's id (still deterministic)

    /// Starts (or restarts, from time 0 without clearing) emitting; children too.
    void Play(bool withChildren = true);
    /// Stops emitting; StopEmittingAndClear also removes the live particles.
    void Stop(bool withChildren = true, ParticleStop behaviour = ParticleStop::StopEmitting);
    /// Removes every live particle (playing continues); children too.
    void Clear(bool withChildren = true);
    /// Emits count particles now.
    void Emit(int count);
    /// Playing: emitting, or a finished non-looping cycle whose particles still live.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    /// Playing, or particles alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// Seconds into the current cycle.
    float PlaybackTime() const { return _time; }
    /// Advances the simulation by dt seconds (the frame loop calls it).
    void Simulate(float dt);

    struct Particle {
        Vector3 position;  // world, or local when not WorldSpace
        Vector3 velocity;
        float age, lifetime, size;
    };
    const std::vector<Particle>& Particles() const { return _particles; }

    void OnEnable() override;
    void OnDisable() override;
    /// Makes the particle storage now (at load) instead of when the system is first enabled.
    void ReserveParticles();

    ParticleSystem();
    ~ParticleSystem() override;

private:
    float Rand01();
    void SpawnOne();
    template <class F>
    void ForTree(bool withChildren, F f);

    std::vector<Particle> _particles;
    float _time = 0;
    float _emitCarry = 0;
    bool _playing = false;
    bool _emitting = false;
    std::uint32_t _rng = 0;
};

class Particles {
public:
    /// Steps every enabled system, and the trails, by the frame's game delta (the frame
    /// loop calls it after the Update hooks, before the tweens).
    static void Step(float dt);
    static void DrawAll(const RenderContext& ctx);
    static const std::vector<ParticleSystem*>& All();
};

}  // namespace eng
