#pragma once
// ParticleSystem: an emitter of camera-facing round particles. It emits RateOverTime
// particles a second and its bursts while playing, for Duration seconds (again and
// again when Looping); each particle lives a lifetime drawn from StartLifetime, leaves
// the emitter's shape at a speed drawn from StartSpeed, falls with the gravity times
// GravityModifier, and blends its size and colour from the start to the end values
// over its life. Simulated every frame after the Update hooks, headless runs included,
// so its state is exact in tests.
//
// Only live systems cost a frame: one that is neither playing nor holding particles is
// off the running list until it is played or emits again. A looping system whose
// particles cannot reach any camera's sight (its emitter still, or its particles in its
// own space, and everything it can throw, with a margin, farther from every enabled
// camera than the fog's end or the far corners of its view) pauses, and resumes where it
// was when a camera comes near; paused, it is not drawn (it lies past the fog's end,
// where no mesh is drawn either). Without a camera, or with one that sees without end,
// nothing pauses.
// One-shot systems always play. Each system draws from its own random stream, so
// pausing one never shifts another's draws or the game's.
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
    /// Paused by the frame loop at its last step: looping, and out of every camera's reach.
    bool IsPaused() const { return _paused; }
    /// How far from the emitter a particle can get in its life (world units, at scale 1).
    float Reach() const;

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
    /// Onto the running list, if enabled and alive.
    void Wake();
    friend class Particles;

    std::vector<Particle> _particles;
    float _time = 0;
    float _emitCarry = 0;
    bool _playing = false;
    bool _emitting = false;
    std::uint32_t _rng = 0;
    std::uint64_t _enableOrder = 0;  // when it was enabled (0: not enabled)
    int _systemSlot = -1;            // index on the enabled list, -1 when not on it
    bool _running = false;           // on the running list
    bool _paused = false;
    bool _stepped = false;  // _stepAt holds the emitter's position at the last step
    Vector3 _stepAt;
    float _stillFor = 0;  // seconds the emitter has stood at _stepAt
};

class Particles {
public:
    /// Steps every enabled system, and the trails, by the frame's game delta (the frame
    /// loop calls it after the Update hooks, before the tweens).
    static void Step(float dt);
    static void DrawAll(const RenderContext& ctx);
    /// Every enabled system, in no particular order.
    static const std::vector<ParticleSystem*>& All();
    /// The enabled systems that are alive (playing or holding particles), in enabling
    /// order: the ones a step simulates and a pass draws.
    static const std::vector<ParticleSystem*>& Running();
    /// Room a camera needs beyond a paused system's reach before it resumes (world units).
    static constexpr float kViewMargin = 8.0f;
};

}  // namespace eng
