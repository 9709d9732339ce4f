#pragma once
// The revive screen's countdown ring: its fill runs from full to empty, then the
// completion runs once.
#include <functional>

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/config/EngineTypes.h"

class ReviveTimer final : public Component {
public:
    const char* TypeName() const override { return "ReviveTimer"; }
    static void Reflect(FieldList<ReviveTimer>& f) {
        f.Field("_indicator", &ReviveTimer::_indicator);
    }
    /// Runs the ring down in time seconds, then onComplete (a running countdown stops).
    void StartTimer(float time, std::function<void()> onComplete);
    /// Stops the countdown where it is; the ring is full again.
    void StopTimer();
    bool IsRunning() const { return _timer.IsValid() && !_timer.IsComplete(); }
    float Fill() const;

    void Awake() override;
    void OnDestroy() override { _timer.Kill(); }

private:
    Ref<eng::Image> _indicator;
    eng::Tween _timer;
};
