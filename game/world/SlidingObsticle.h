#pragma once
// What the spikes and the pusher share: after a warning shake, the moving part slides
// to the position of the far-pose marker and back, without end; a sneaker touching a
// trigger volume during a race is pushed along +z and dies at once.
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"
#include "game/world/ShakableObsticle.h"

class SlidingObsticle : public Component {
public:
    /// The running cycle (invalid while waiting the start offset).
    const eng::Sequence& MovementTween() const { return _movementTween; }
    /// Rest and far positions of the moving part (world).
    Vector3 StartPosition() const { return _startPosition; }
    Vector3 FinishPosition() const { return _finishPosition; }
    /// Seconds left of the rest it is in, before its warning shake (0 while it shakes,
    /// slides or rests out; a whole rest while it waits its start offset).
    float SecondsAtRest() const;
    /// Seconds of a whole such rest.
    float RestSeconds() const;
    /// The part that slides, and the one that shakes.
    virtual Transform* Moving() const = 0;
    Transform* Shaken() const { return GetTransform(); }

    /// A trigger volume of the obstacle (or of a forwarding child) was entered.
    void TriggerEnter(eng::Collider& other);
    /// Level restart: back to rest at once, then the start offset again.
    void LevelRestart();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(eng::Collider& other) override { TriggerEnter(other); }

protected:
    template <class T>
    static void ReflectSliding(FieldList<T>& f) {
        f.template Field<float>("_startOffset", &T::_startOffset)
            .template Field<float>("_pause", &T::_pause)
            .template Field<float>("_duration", &T::_duration)
            .template Field<Ref<Transform>>("_finishTransform", &T::_finishTransform)
            .template Field<bool>("_useDoublePause", &T::_useDoublePause)
            .template Field<bool>("_useDoubleShake", &T::_useDoubleShake)
            .template Field<ShakableObsticle>("_shakableObsticle", &T::_shakableObsticle);
    }
    /// Hides the far-pose marker (the pusher also switches its mesh off).
    virtual void HideMarker();

    float _startOffset = 0.1f;  // seconds before the first cycle
    float _pause = 1.0f;        // seconds of rest at the start of each cycle
    float _duration = 1.0f;     // seconds of each slide
    Ref<Transform> _finishTransform;
    bool _useDoublePause = false;
    bool _useDoubleShake = false;
    ShakableObsticle _shakableObsticle;

private:
    Routine StartOffset();
    eng::Sequence BuildCycle();

    Vector3 _startPosition{};
    Vector3 _finishPosition{};
    // Where the shaken transform rests: a restart in mid-shake puts it back there.
    Vector3 _shakenRest{};
    eng::Sequence _movementTween;
    RoutineHandle _startRoutine;
    Subscription _levelRestart;
};
