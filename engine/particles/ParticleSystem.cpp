#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"

namespace eng {

template <>
struct EnumNames<ParticleShape> {
    static constexpr const char* names[] = {"Sphere", "Hemisphere", "Cone", "Point"};
};

namespace {
Registry<ParticleSystem>& Systems() {
    static Registry<ParticleSystem> r;
    return r;
}
std::vector<ColorVertex>& Scratch(int which) {
    static std::vector<ColorVertex> v[2];
    return v[which];
}
constexpr float kGravity = 9.81f;
}  // namespace

void ParticleSystem::Reflect(FieldList<ParticleSystem>& f) {
    f.Field("duration", &ParticleSystem::Duration)
        .Field("looping", &ParticleSystem::Looping)
        .Field("playOnAwake", &ParticleSystem::PlayOnAwake)
        .Field("startLifetime", &ParticleSystem::StartLifetime)
        .Field("startSpeed", &ParticleSystem::StartSpeed)
        .Field("startSize", &ParticleSystem::StartSize)
        .Field("startColor", &ParticleSystem::StartColor)
        .Field("endColor", &ParticleSystem::EndColor)
        .Field("endSizeFactor", &ParticleSystem::EndSizeFactor)
        .Field("gravityModifier", &ParticleSystem::GravityModifier)
        .Field("rateOverTime", &ParticleSystem::RateOverTime)
        .Field("bursts", &ParticleSystem::Bursts)
        .Field("maxParticles", &ParticleSystem::MaxParticles)
        .Field("shape", &ParticleSystem::Shape)
        .Field("shapeRadius", &ParticleSystem::ShapeRadius)
        .Field("shapeAngle", &ParticleSystem::ShapeAngle)
        .Field("worldSpace", &ParticleSystem::WorldSpace)
        .Field("additive", &ParticleSystem::Additive)
        .Field("seed", &ParticleSystem::Seed);
}

float ParticleSystem::Rand01() {
    // xorshift32: cheap, and private to the system so the game's random stream is untouched.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return static_cast<float>(_rng >> 8) / 16777215.0f;
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // Borrow a kept buffer (a nested call finds it taken and makes its own).
    static std::vector<ParticleSystem*> spare;
    std::vector<ParticleSystem*> all;
    all.swap(spare);
    all.clear();
    GetGameObject()->GetComponentsInChildren(all, true);
    for (ParticleSystem* p : all) f(*p);
    all.clear();
    if (all.capacity() > spare.capacity()) spare.swap(all);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p._rng == 0)
            p._rng = p.Seed ? static_cast<std::uint32_t>(p.Seed)
                            : static_cast<std::uint32_t>(p.InstanceId() * 2654435761u) | 1u;
        if (!p._particles.capacity())
            p._particles.reserve(static_cast<std::size_t>(std::max(p.MaxParticles, 0)));
        p._playing = p._emitting = true;
        p._time = 0;
        p._emitCarry = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStop behaviour) {
    ForTree(withChildren, [behaviour](ParticleSystem& p) {
        p._playing = p._emitting = false;
        p._time = 0;
        if (behaviour == ParticleStop::StopEmittingAndClear) p._particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p._particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    if (_rng == 0)
        _rng = Seed ? static_cast<std::uint32_t>(Seed)
                    : static_cast<std::uint32_t>(InstanceId() * 2654435761u) | 1u;
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    if (static_cast<int>(_particles.size()) >= MaxParticles) return;
    Particle p;
    // Direction by shape, in local space (+y is the cone's axis).
    Vector3 dir;
    if (Shape == ParticleShape::Cone) {
        const float a = Rand01() * 6.2831853f;
        const float tilt = std::tan(ShapeAngle * Mathf::Deg2Rad) * std::sqrt(Rand01());
        dir = Vector3{std::cos(a) * tilt, 1, std::sin(a) * tilt}.Normalized();
    } else {
        // Uniform on the sphere.
        const float z = Rand01() * 2 - 1, a = Rand01() * 6.2831853f,
                    r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {r * std::cos(a), z, r * std::sin(a)};
        if (Shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
    }
    Vector3 offset = Shape == ParticleShape::Point ? Vector3{} : dir * (ShapeRadius * Rand01());
    if (Shape == ParticleShape::Cone) offset = Vector3{dir.x, 0, dir.z} * ShapeRadius;
    const float speed = StartSpeed.x + (StartSpeed.y - StartSpeed.x) * Rand01();
    Vector3 vel = dir * speed;
    if (WorldSpace) {
        const Transform* t = GetTransform();
        offset = t->TransformPoint(offset);
        vel = t->TransformDirection(vel);
    }
    p.position = offset;
    p.velocity = vel;
    p.age = 0;
    p.lifetime = std::max(1e-3f, StartLifetime.x + (StartLifetime.y - StartLifetime.x) * Rand01());
    p.size = StartSize.x + (StartSize.y - StartSize.x) * Rand01();
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the live particles; the dead ones go (order kept).
    const Vector3 g{0, -kGravity * GravityModifier, 0};
    std::size_t w = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        _particles[w++] = p;
    }
    _particles.resize(w);

    if (!_emitting) {
        if (_playing && _particles.empty()) _playing = false;
        return;
    }
    const float before = _time;
    const float after = _time + dt;
    // Bursts whose time falls in (before, after], or at 0 on the first step.
    for (const ParticleBurst& b : Bursts)
        if ((b.Time > before || (before == 0 && b.Time == 0)) && b.Time <= after &&
            b.Time <= Duration)
            for (int i = 0; i < b.Count; ++i) SpawnOne();
    const float emitEnd = std::min(after, Duration);
    if (emitEnd > before) {
        _emitCarry += RateOverTime * (emitEnd - before);
        while (_emitCarry >= 1.0f) {
            SpawnOne();
            _emitCarry -= 1.0f;
        }
    }
    _time = after;
    if (_time >= Duration) {
        if (Looping) {
            _time = std::fmod(_time, std::max(Duration, 1e-3f));
            // Bursts early in the new cycle.
            for (const ParticleBurst& b : Bursts)
                if (b.Time <= _time)
                    for (int i = 0; i < b.Count; ++i) SpawnOne();
        } else {
            _emitting = false;
            _time = Duration;
            if (_particles.empty()) _playing = false;
        }
    }
}

namespace {
std::size_t gSystemsMade = 0;  // live systems, each of which may be enabled at once
}  // namespace

ParticleSystem::ParticleSystem() {
    // Room on the enabled list for every system that exists, made with the system.
    Systems().Reserve(++gSystemsMade);
}

ParticleSystem::~ParticleSystem() {
    --gSystemsMade;
}

void ParticleSystem::ReserveParticles() {
    if (!_particles.capacity())
        _particles.reserve(static_cast<std::size_t>(std::max(MaxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    Systems().Add(this);
    // The particle storage is made when the system joins the scene, not at its first play.
    ReserveParticles();
    if (PlayOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Systems().Remove(this);
}

// --- the frame loop's hooks (FrameLoop.cpp wires them) ------------------------------

void Particles::Step(float dt) {
    for (ParticleSystem* p : Systems().Items()) p->Simulate(dt);
    TrailRenderer::StepAll(dt);
}

const std::vector<ParticleSystem*>& Particles::All() {
    return Systems().Items();
}

void Particles::DrawAll(const RenderContext& ctx) {
    const auto sprite = Sprites::Get("Circle");
    auto& alpha = Scratch(0);
    auto& additive = Scratch(1);
    alpha.clear();
    additive.clear();
    for (ParticleSystem* ps : Systems().Items()) {
        if (ps->Particles().empty() || !(ctx.cullingMask & (1 << ps->GetGameObject()->Layer())))
            continue;
        auto& out = ps->Additive ? additive : alpha;
        const Transform* t = ps->GetTransform();
        for (const auto& p : ps->Particles()) {
            const float k = p.age / p.lifetime;
            const float size = p.size * (1 + (ps->EndSizeFactor - 1) * k) * 0.5f;
            const std::uint32_t c =
                ColorVertex::Pack(Color::LerpUnclamped(ps->StartColor, ps->EndColor, k));
            const Vector3 at = ps->WorldSpace ? p.position : t->TransformPoint(p.position);
            const Vector3 r = ctx.cameraRight * size, u = ctx.cameraUp * size;
            const ColorVertex q[4] = {{at - r - u, {sprite->U0, sprite->V1}, c},
                                      {at - r + u, {sprite->U0, sprite->V0}, c},
                                      {at + r + u, {sprite->U1, sprite->V0}, c},
                                      {at + r - u, {sprite->U1, sprite->V1}, c}};
            out.insert(out.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
    }
    if (!alpha.empty())
        ctx.backend->DrawWorld(alpha.data(), static_cast<int>(alpha.size()), sprite->Tex.get(),
                               BlendMode::Alpha);
    if (!additive.empty())
        ctx.backend->DrawWorld(additive.data(), static_cast<int>(additive.size()),
                               sprite->Tex.get(), BlendMode::Additive);
}

}  // namespace eng

using eng::ParticleSystem;
HOPLANE_REGISTER_COMPONENT(ParticleSystem)
