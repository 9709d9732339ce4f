#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextMesh.h"

namespace eng {

template <>
struct EnumNames<ParticleShape> {
    static constexpr const char* names[] = {"Sphere", "Hemisphere", "Cone", "Point"};
};

namespace {
// The enabled systems, in no particular order: a level enables thousands of one-shot
// systems, so joining and leaving are O(1) (each keeps its place on the list).
std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> v;
    return v;
}
// The enabled systems that are alive, in enabling order.
std::vector<ParticleSystem*>& RunningList() {
    static std::vector<ParticleSystem*> v;
    return v;
}
std::uint64_t gEnableCount = 0;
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
        p.Wake();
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
    Wake();
}

void ParticleSystem::Wake() {
    if (_running || !_enableOrder || !IsAlive()) return;
    // Most wake-ups are the newest system, at the back; the list is short either way.
    auto& run = RunningList();
    auto at = run.end();
    while (at != run.begin() && (*(at - 1))->_enableOrder > _enableOrder) --at;
    run.insert(at, this);
    _running = true;
}

float ParticleSystem::Reach() const {
    // The farthest a particle gets: the shape's radius, its start speed over its whole
    // life, the fall (a little more than the exact half g t^2, for the stepping), and its
    // size. Not finite (a bad value): never paused.
    const float life = std::max({StartLifetime.x, StartLifetime.y, 1e-3f});
    const float speed = std::max(std::fabs(StartSpeed.x), std::fabs(StartSpeed.y));
    const float fall = kGravity * std::fabs(GravityModifier) * life * life;
    const float size = std::max(std::fabs(StartSize.x), std::fabs(StartSize.y)) *
                       std::max(1.0f, std::fabs(EndSizeFactor));
    const float reach = std::fabs(ShapeRadius) + speed * life + fall + size;
    return std::isfinite(reach) ? reach : std::numeric_limits<float>::infinity();
}

void ParticleSystem::SpawnOne() {
    if (static_cast<int>(_particles.size()) >= MaxParticles) return;
    Particle p;
    // Direction by shape, in local space (+y is the cone's axis).
    Vector3 dir;
    if (Shape == ParticleShape::Cone) {
        const float a = Rand01() * 6.2831853f;
        const float tilt = std::tan(ShapeAngle * Scalar::Deg2Rad) * std::sqrt(Rand01());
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
    // Room on the enabled and running lists for every system that exists, made with the
    // system.
    ++gSystemsMade;
    for (auto* list : {&Systems(), &RunningList()})
        if (list->capacity() < gSystemsMade)
            list->reserve(std::max(gSystemsMade, list->capacity() * 2));
}

ParticleSystem::~ParticleSystem() {
    --gSystemsMade;
}

void ParticleSystem::ReserveParticles() {
    if (!_particles.capacity())
        _particles.reserve(static_cast<std::size_t>(std::max(MaxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    if (_systemSlot < 0) {
        _systemSlot = static_cast<int>(Systems().size());
        Systems().push_back(this);
    }
    _enableOrder = ++gEnableCount;
    _paused = _stepped = false;
    // The particle storage is made when the system joins the scene, not at its first play.
    ReserveParticles();
    if (PlayOnAwake) Play(false);
    Wake();  // still alive from before it was disabled
}

void ParticleSystem::OnDisable() {
    if (_systemSlot >= 0) {
        auto& all = Systems();
        const auto slot = static_cast<std::size_t>(_systemSlot);
        all[slot] = all.back();
        all[slot]->_systemSlot = _systemSlot;
        all.pop_back();
        _systemSlot = -1;
    }
    if (_running) {
        auto& run = RunningList();
        run.erase(std::find(run.begin(), run.end(), this));
        _running = false;
    }
    _enableOrder = 0;
    _paused = false;
}

// --- the frame loop's hooks (FrameLoop.cpp wires them) ------------------------------

namespace {
// Where a camera stands and how far from it anything is drawn: the far corners of its
// view (the far plane is a depth, its corners lie farther out), or the fog's end if
// nearer (measured from the camera, as the fog and the mesh culling measure it).
struct Sight {
    Vector3 at;
    float depth;
};
constexpr std::size_t kMaxSights = 8;

// The enabled cameras' sights; false when a pause cannot be judged (no camera, too many,
// one without a finite depth or position), so nothing pauses.
bool GatherSights(std::array<Sight, kMaxSights>& sights, std::size_t& count) {
    count = 0;
    const float fogEnd = RenderSettings::FogEndDistance;
    const bool fog = RenderSettings::Fog && std::isfinite(fogEnd) && fogEnd > 0;
    for (const Camera* c : Camera::AllCameras()) {
        if (!c->Enabled()) continue;
        if (count == sights.size()) return false;
        const float fov = std::isfinite(c->FieldOfView) ? c->VerticalFieldOfView() : 179.0f;
        const float t = std::tan(fov * 0.5f * Scalar::Deg2Rad), aspect = c->Aspect();
        float depth = c->FarClipPlane * std::sqrt(1 + t * t * (1 + aspect * aspect));
        if (fog && !(depth <= fogEnd)) depth = fogEnd;
        const Vector3 at = c->GetTransform()->Position();
        if (!std::isfinite(depth) || !(depth > 0) || !std::isfinite(at.x) || !std::isfinite(at.y) ||
            !std::isfinite(at.z))
            return false;
        sights[count++] = {at, depth};
    }
    return count > 0;
}
}  // namespace

void Particles::Step(float dt) {
    std::array<Sight, kMaxSights> sights;
    std::size_t sightCount = 0;
    bool sightsRead = false, canPause = false;
    // Systems that die go off the running list; the survivors keep their order.
    auto& run = RunningList();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        ParticleSystem* p = run[i];
        bool pause = false;
        if (p->Looping && p->_emitting && dt > 0) {
            if (!sightsRead) {
                canPause = GatherSights(sights, sightCount);
                sightsRead = true;
            }
            // A world-space system's particles stay where they were thrown: its emitter must
            // have stood still for a whole lifetime (or hold none), so they are all within
            // reach of it.
            const Transform* t = p->GetTransform();
            const Vector3 at = t->Position();
            const float life = std::max({p->StartLifetime.x, p->StartLifetime.y, 1e-3f});
            if (!p->_stepped || at.x != p->_stepAt.x || at.y != p->_stepAt.y ||
                at.z != p->_stepAt.z)
                p->_stillFor = 0;
            const bool still = !p->WorldSpace || p->_stillFor >= life || p->_particles.empty();
            p->_stepAt = at;
            p->_stepped = true;
            if (canPause && still) {
                const Vector3 s = t->LossyScale();
                const float scale =
                    std::max({1.0f, std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
                const float reach = p->Reach() * scale + kViewMargin;
                pause = true;
                for (std::size_t k = 0; k < sightCount && pause; ++k)
                    pause = (at - sights[k].at).Magnitude() > sights[k].depth + reach;
            }
            p->_stillFor += dt;
        } else {
            p->_stepped = false;
        }
        p->_paused = pause;
        if (!pause) p->Simulate(dt);
        if (p->IsAlive())
            run[kept++] = p;
        else
            p->_running = false;
    }
    run.resize(kept);
    TrailRenderer::StepAll(dt);
}

const std::vector<ParticleSystem*>& Particles::Running() {
    return RunningList();
}

const std::vector<ParticleSystem*>& Particles::All() {
    return Systems();
}

void Particles::DrawAll(const RenderContext& ctx) {
    const auto sprite = Sprites::Get("Circle");
    auto& alpha = Scratch(0);
    auto& additive = Scratch(1);
    alpha.clear();
    additive.clear();
    for (ParticleSystem* ps : RunningList()) {
        if (ps->_paused || ps->Particles().empty() ||
            !(ctx.cullingMask & (1 << ps->GetGameObject()->Layer())))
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
