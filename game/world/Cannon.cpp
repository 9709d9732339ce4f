/*
 * Runs a firing cycle: Offset waits once, StartReload starts Reload, and Reload shows the cross
 * and shakes the barrel until Fire launches a pooled ball. The ball's callback calls StartReload,
 * which closes the loop. StartOffsetStart cancels whichever stage is running and begins again;
 * Start and the level restart event both use it. Awake checks the designer's values before any
 * stage reads them. Apart from the cycle, constructor and destructor keep a static list of cannons
 * that CountUnder searches.
 */
#include "game/world/Cannon.h"

#include "engine/tween/Tweens.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PoolObjects.h"
#include "game/world/DesignerValue.h"
#include "game/world/Nucleus.h"

using eng::Tweens;

HOPLANE_REGISTER_COMPONENT(Cannon)

namespace {
constexpr int kMaxSubdivisions = 64;

// Every cannon that exists, in no particular order: a level has a handful.
std::vector<Cannon*>& LiveCannons() {
    static std::vector<Cannon*> live;
    return live;
}
}  // namespace

Cannon::Cannon() {
    _liveSlot = LiveCannons().size();
    LiveCannons().push_back(this);
}

Cannon::~Cannon() {
    std::vector<Cannon*>& live = LiveCannons();
    // Fills the gap with the last entry, so removal needs no search. Destroying slot 1 of 0, 1, 2
    // moves the cannon of slot 2 there and sets its _liveSlot to 1; for the last slot the cannon
    // just overwrites itself.
    live[_liveSlot] = live.back();
    live[_liveSlot]->_liveSlot = _liveSlot;
    live.pop_back();
}

int Cannon::CountUnder(const Transform* root) {
    int n = 0;
    for (const Cannon* c : LiveCannons())
        if (c->GetTransform() && c->GetTransform()->IsChildOf(root)) ++n;
    return n;
}

void Cannon::Reflect(FieldList<Cannon>& f) {
    f.Field("_startOffset", &Cannon::_startOffset)
        .Field("_timetoShake", &Cannon::_timetoShake)
        .Field("_shakeDuration", &Cannon::_shakeDuration)
        .Field("_strenghtShake", &Cannon::_strenghtShake)
        .Field("_animationDuration", &Cannon::_animationDuration)
        .Field("_eaAnimationCurve", &Cannon::_eaAnimationCurve)
        .Field("_pathType", &Cannon::_pathType)
        .Field("_subdivisionsXSegment", &Cannon::_subdivisionsXSegment)
        .Field("_path", &Cannon::_path)
        .Field("_cannonFireParticle", &Cannon::_cannonFireParticle)
        .Field("_shakableElement", &Cannon::_shakableElement)
        .Field("_cross", &Cannon::_cross);
}

void Cannon::Awake() {
    // The muzzle flash's storage now, not at the first shot of the race.
    if (eng::ParticleSystem* flash = _cannonFireParticle.Get()) flash->ReserveParticles();
    designer::Seconds(*this, "_startOffset", _startOffset, 1.0f);
    designer::Seconds(*this, "_timetoShake", _timetoShake, 0.5f);
    designer::Seconds(*this, "_shakeDuration", _shakeDuration, 0.5f);
    designer::Seconds(*this, "_animationDuration", _animationDuration, 1.0f);
    designer::Finite(*this, "_strenghtShake", _strenghtShake, Vector3::One());
    // 0 to 64 are accepted; -1 or 65 is logged and becomes 0.
    if (_subdivisionsXSegment < 0 || _subdivisionsXSegment > kMaxSubdivisions) {
        Log::Error(designer::Where(*this) + "._subdivisionsXSegment: bad value " +
                   std::to_string(_subdivisionsXSegment) + ", default kept");
        _subdivisionsXSegment = 0;
    }
    if (_path.empty()) Log::Error(designer::Where(*this) + "._path: no waypoints, it never fires");
    _fireData.Path.Waypoints.reserve(_path.size() + 1);
    HideCross();
    if (eng::ParticleSystem* flash = _cannonFireParticle.Get()) {
        flash->Stop(true, eng::ParticleStop::StopEmittingAndClear);
        flash->Clear();
        flash->GetGameObject()->SetActive(false);
    }
    // The waypoints only mark places: their objects are switched off, while BuildFireData still
    // reads their positions.
    for (const Ref<Transform>& point : _path)
        if (point) point->GetGameObject()->SetActive(false);
    _restart = LevelGenerator::LevelRestart.Listen(this, &Cannon::StartOffsetStart);
}

void Cannon::Start() {
    StartOffsetStart();
}

void Cannon::OnDestroy() {
    if (Nucleus* ball = _nucleus.Get()) ball->Dead();
    _nucleus.Reset();
    _shake.Kill();
    _crossStateChanger.Kill();
    StopRoutine(_reloadRoutine);
    StopRoutine(_offsetRoutine);
    _restart.Reset();
}

void Cannon::StartOffsetStart() {
    if (Nucleus* ball = _nucleus.Get()) ball->Dead();
    _nucleus.Reset();
    if (GameObject* cross = _cross.Get()) {
        cross->SetActive(false);
        cross->GetTransform()->SetLocalScale(Vector3::Zero());
    }
    // A shake left running would end in Fire during the new offset wait, so it is stopped together
    // with both routines.
    _shake.Kill();
    _crossStateChanger.Kill();
    StopRoutine(_reloadRoutine);
    StopRoutine(_offsetRoutine);
    _offsetRoutine = StartRoutine(Offset());
}

Routine Cannon::Offset() {
    co_await WaitSeconds{_startOffset};
    _offsetRoutine = {};
    StartReload();
}

void Cannon::StartReload() {
    HideCross();
    // At most one reload wait is pending, however often this is called.
    StopRoutine(_reloadRoutine);
    _reloadRoutine = StartRoutine(Reload());
}

Routine Cannon::Reload() {
    co_await WaitSeconds{_timetoShake};
    // Cleared before the shot, because StartReload stops whatever this handle names, and without a
    // shakable element Fire runs inside this very coroutine.
    _reloadRoutine = {};
    ShowCross();
    _shake.Kill();
    // The callback holds a Ref, not this, so it does nothing once the cannon is gone.
    const Ref<Cannon> self(this);
    auto fire = [self] {
        if (Cannon* c = self.Get()) c->Fire();
    };
    if (!_shakableElement) {
        Fire();  // nothing to shake: the shot goes at once
        co_return;
    }
    // With the default times the first shot comes 2 s after Start: 1 s offset, 0.5 s reload, 0.5 s
    // shake.
    _shake =
        Tweens::ShakePosition(_shakableElement, _shakeDuration, _strenghtShake, 10, 90, false, true)
            .OnComplete(fire);
}

void Cannon::BuildFireData() {
    // Needs a non-empty _path, which Fire checks first. If the first waypoint is null the ball
    // starts at the cannon itself, and null points are left out of the list below.
    _fireStartPosition = _path.front() ? _path.front()->Position() : GetTransform()->Position();
    _fireData.StartPosition = _fireStartPosition;
    _fireData.Path.Type = _pathType;
    _fireData.Path.Subdivisions = _subdivisionsXSegment;
    _fireData.Path.Waypoints.clear();
    for (const Ref<Transform>& point : _path)
        if (point) _fireData.Path.Waypoints.push_back(point->Position());
    _fireData.Duration = _animationDuration;
    _fireData.Easy = _eaAnimationCurve;
}

void Cannon::Fire() {
    if (eng::ParticleSystem* flash = _cannonFireParticle.Get()) {
        flash->Clear();
        flash->GetGameObject()->SetActive(true);
        flash->Play();
    }
    // This also ends the cycle: with no ball there is no landing to start the next reload.
    if (_path.empty()) return;
    FeedbackEvents::CannonFired.Raise(GetTransform()->Position());
    BuildFireData();
    Nucleus* ball = PoolObjects::Get<Nucleus>(_fireStartPosition);
    if (!ball) return;
    const Ref<Cannon> self(this);
    ball->Fire(_fireData, [self] {
        if (Cannon* c = self.Get()) c->StartReload();
    });
    _nucleus = ball;
}

void Cannon::ShowCross() {
    GameObject* cross = _cross.Get();
    if (!cross) return;
    cross->GetTransform()->SetLocalScale(Vector3::Zero());
    cross->SetActive(true);
    // A shrink still running from HideCross would switch the cross off when it completes, so it
    // has to go before the growth starts.
    _crossStateChanger.Kill();
    _crossStateChanger =
        Tweens::Scale(Ref<Transform>(cross->GetTransform()), Vector3::One(), kCrossTime);
}

void Cannon::HideCross() {
    GameObject* cross = _cross.Get();
    if (!cross) return;
    _crossStateChanger.Kill();
    const Ref<GameObject> ref(cross);
    // The cross stays active for the 0.1 s of shrinking and is switched off only at the end.
    _crossStateChanger =
        Tweens::Scale(Ref<Transform>(cross->GetTransform()), Vector3::Zero(), kCrossTime)
            .OnComplete([ref] {
                if (GameObject* c = ref.Get()) c->SetActive(false);
            });
}
