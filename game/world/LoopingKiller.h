#pragma once
// What the pendulum and the rotating killer share: the start offset, then an endless
// cycle of turns; a sneaker touching a trigger volume during a race dies at the end of
// the frame; a level restart puts the killer back at rest and waits the offset again.
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"

class LoopingKiller : public Component {
public:
    /// The rest rotation (world Euler angles, degrees).
    Vector3 StartRotation() const { return _startRotation; }

    /// A trigger volume of the killer (or of a forwarding child) was entered.
    void TriggerEnter(eng::Collider& other);
    /// Level restart: back to rest at once, then the start offset again.
    void LevelRestart();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(eng::Collider& other) override { TriggerEnter(other); }

protected:
    template <class T>
    static void ReflectStartOffset(FieldList<T>& f) {
        f.template Field<float>("_startOffset", &T::_startOffset);
    }
    /// Checks the kind's own designer values and records its poses; runs at creation,
    /// after the start offset is checked and the rest rotation recorded.
    virtual void Prepare() = 0;
    /// The cycle, built when the start offset has passed.
    virtual eng::Sequence BuildCycle() = 0;
    /// The handle the running cycle is kept in.
    virtual eng::Sequence& Cycle() = 0;
    /// Puts the moving part back at its rest pose at once.
    virtual void BackToRest() = 0;

    float _startOffset = 0.1f;  // seconds before the first cycle
    Vector3 _startRotation{};

private:
    Routine StartOffset();

    RoutineHandle _startRoutine;
    Subscription _levelRestart;
};
