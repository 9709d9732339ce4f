/*
 * Drives a part between two world positions in an endless tween cycle and kills sneakers that
 * enter its trigger. Awake checks the settings and records the poses, then Start or a level
 * restart begins the offset wait, after which BuildCycle creates the sequence. The moving part and
 * the shaken part may be different transforms, so their rest poses are kept apart.
 */
#include "game/world/SlidingObsticle.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/Sneaker.h"
#include "game/world/ObsticleRules.h"

using eng::Tweens;

void SlidingObsticle::Awake() {
    ObsticleRules::CheckTime(*this, "_startOffset", _startOffset, 0.1f);
    ObsticleRules::CheckTime(*this, "_pause", _pause, 1.0f);
    ObsticleRules::CheckTime(*this, "_duration", _duration, 1.0f);
    _shakableObsticle.Check(*this);
    Transform* moving = Moving();
    _startPosition = moving->Position();
    Transform* marker = _finishTransform.Get();
    // Read once, so the target stays put even if the marker moves later. Without a marker both
    // ends are the same and the slides go nowhere.
    _finishPosition = marker ? marker->Position() : _startPosition;
    _shakenRest = Shaken()->LocalPosition();
    HideMarker();
    _levelRestart = LevelGenerator::LevelRestart.Listen(this, &SlidingObsticle::LevelRestart);
}

void SlidingObsticle::HideMarker() {
    if (Transform* marker = _finishTransform.Get()) marker->GetGameObject()->SetActive(false);
}

void SlidingObsticle::Start() {
    StopRoutine(_startRoutine);
    _movementTween.Kill();
    _startRoutine = StartRoutine(StartOffset());
}

void SlidingObsticle::OnDestroy() {
    _movementTween.Kill();
    _levelRestart.Reset();
}

Routine SlidingObsticle::StartOffset() {
    co_await WaitSeconds{_startOffset};
    _movementTween = BuildCycle();
}

eng::Sequence SlidingObsticle::BuildCycle() {
    const float p = _pause - _shakableObsticle.ShakeDuration;
    // A rest no longer than the shake is a designer slip: said once per build, built anyway
    // (the engine plays a non-positive interval as none).
    if (p <= 0) ObsticleRules::LogShortPause(*GetGameObject());
    const Ref<Transform> moving(Moving());
    Transform* shaken = Shaken();
    // With the defaults: still until 0.75 s, shaking until 1 s, out by 2 s, back by 3 s.
    eng::Sequence s = Tweens::NewSequence().AppendInterval(p);
    _shakableObsticle.AddShakeToSequence(s, shaken);
    s.Append(Tweens::Move(moving, _finishPosition, _duration));
    s.AppendInterval(_useDoublePause ? p : 0.0f);
    // The second shake needs the second rest as well; _useDoubleShake alone changes nothing. With
    // both set, the default loop grows from 3 s to 4 s.
    if (_useDoublePause && _useDoubleShake) _shakableObsticle.AddShakeToSequence(s, shaken);
    s.Append(Tweens::Move(moving, _startPosition, _duration));
    return s.SetLoops(-1, eng::LoopType::Restart).SetTarget(this);
}

float SlidingObsticle::RestSeconds() const {
    return std::max(0.0f, _pause - _shakableObsticle.ShakeDuration);
}

float SlidingObsticle::SecondsAtRest() const {
    const float p = RestSeconds();
    // No cycle is running yet, so a whole rest is reported without the remaining start offset.
    if (!_movementTween.IsValid()) return p;
    const float cycle = _movementTween.Duration();
    if (!(cycle > 0)) return 0.0f;
    const float t = std::fmod(_movementTween.Elapsed(), cycle);
    // The first rest alone counts; a second one at the far pose gives 0. With the defaults, t =
    // 0.5 leaves 0.25 s.
    return t < p ? p - t : 0.0f;
}

void SlidingObsticle::TriggerEnter(eng::Collider& other) {
    Sneaker* sneaker = ObsticleRules::EnteringSneaker(other);
    if (!sneaker) return;
    ObsticleRules::Loosen(sneaker);
    ObsticleRules::Kill(sneaker, true);
}

void SlidingObsticle::LevelRestart() {
    // The tween must stop before the poses are set, or it would overwrite them.
    _movementTween.Kill();
    // The base first: the moving part may be its child.
    Shaken()->SetLocalPosition(_shakenRest);
    Moving()->SetPosition(_startPosition);
    // Ends a wait that is still pending, so that two cycles never drive the same part.
    StopRoutine(_startRoutine);
    _startRoutine = StartRoutine(StartOffset());
}
