#pragma once
// A cannon: after its start offset it reloads, shows the target cross, shakes its
// barrel and fires a ball along the designer's waypoints; the landing starts the next
// reload. The first frame and every level restart send it back to the offset wait.
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"
#include "game/world/FireData.h"
#include "game/world/Nucleus.h"

class Cannon final : public Component {
public:
    const char* TypeName() const override { return "Cannon"; }
    static void Reflect(FieldList<Cannon>& f);

    Cannon();
    ~Cannon() override;
    Cannon(const Cannon&) = delete;
    Cannon& operator=(const Cannon&) = delete;
    /// Cannons below root (root's own included), active or not: what a level needs balls
    /// for, found without walking the level's whole tree.
    static int CountUnder(const Transform* root);

    /// Seconds the cross takes to grow or shrink.
    static constexpr float kCrossTime = 0.1f;

    /// Full reset and restart: no ball, no cross, the offset wait again.
    void StartOffsetStart();
    /// Begins a reload (also the ball's landing action).
    void StartReload();
    /// Fires one ball (the shake's completion).
    void Fire();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The ball of the last shot (it may be back in the pool).
    Nucleus* CurrentNucleus() const { return _nucleus.Get(); }
    GameObject* Cross() const { return _cross.Get(); }
    Vector3 FireStartPosition() const { return _fireStartPosition; }

private:
    Routine Offset();
    Routine Reload();
    void ShowCross();
    void HideCross();
    void BuildFireData();

    float _startOffset = 1.0f;        // seconds before the first reload
    float _timetoShake = 0.5f;        // seconds from a reload's start to the shake
    float _shakeDuration = 0.5f;      // seconds
    Vector3 _strenghtShake{1, 1, 1};  // world units per axis
    float _animationDuration = 1.0f;  // seconds of the flight
    eng::EaseCurve _eaAnimationCurve;
    eng::PathType _pathType = eng::PathType::Linear;
    int _subdivisionsXSegment = 0;
    std::vector<Ref<Transform>> _path;  // first = muzzle
    Ref<eng::ParticleSystem> _cannonFireParticle;
    Ref<Transform> _shakableElement;
    Ref<GameObject> _cross;

    eng::Tween _shake;
    RoutineHandle _offsetRoutine;
    RoutineHandle _reloadRoutine;
    Vector3 _fireStartPosition;
    Ref<Nucleus> _nucleus;
    eng::Tween _crossStateChanger;
    FireData _fireData;  // kept: its waypoint list is refilled, not rebuilt, at every shot
    Subscription _restart;
    std::size_t _liveSlot = 0;  // index in the list of live cannons
};
