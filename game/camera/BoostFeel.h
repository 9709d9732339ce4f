#pragma once
// What a boost of the player's walker looks like beyond the bar: the drawn view kicks
// wide as it starts and stays a little wider while it runs (speed), and a streak trails
// behind each sneaker. Purely visual: it reads the walker, never moves it.
// Sits on the game camera; the streaks are two line renderers of its own with a fixed
// number of points, so a running boost allocates nothing.
#include <array>

#include "game/config/EngineTypes.h"

namespace eng {
class Camera;
class LineRenderer;
}  // namespace eng
class BoosterController;
class SneakersParent;

class BoostFeel final : public Component {
public:
    const char* TypeName() const override { return "BoostFeel"; }
    static void Reflect(FieldList<BoostFeel>& f);

    static constexpr float kKick = 9.0f;     // degrees wider at the kick's top
    static constexpr float kKickIn = 0.12f;  // seconds to the top
    static constexpr float kHold = 3.5f;     // degrees wider while the boost runs
    static constexpr float kSettle = 0.35f;  // seconds from the top to the held widening
    static constexpr float kOut = 0.5f;      // seconds back to the normal view at the end
    static constexpr int kTrailPoints = 24;  // a point a frame: about 0.4 s
    static constexpr float kTrailWidth = 0.36f;

    /// The field of view added now, degrees (0 when no boost shows).
    float FovOffset() const { return _offset; }
    /// The field of view added at `time` seconds into a boost (boosted) or after its end
    /// (not boosted, starting from `from` degrees).
    static float OffsetAt(bool boosted, float time, float from);
    /// The streak behind the left (0) or right (1) sneaker.
    const eng::LineRenderer* Trail(int side) const { return _trails[side].Get(); }
    bool TrailsShown() const { return _trailWidth > 0; }

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayerBoosterController(BoosterController* booster);
    void BoostEnableChanged(bool enabled);
    void MonoUpdate(float dt);
    void Stop();
    void ApplyFov();
    void StepTrails(float dt);

    Ref<eng::Camera> _camera;
    std::array<Ref<eng::LineRenderer>, 2> _trails;
    std::array<std::array<Vector3, kTrailPoints>, 2> _points{};
    Ref<SneakersParent> _walker;  // the walker the streaks follow

    BoosterController* _booster = nullptr;  // only read in its own event's handler
    bool _boosted = false;
    float _time = 0;    // seconds since the boost switched
    float _from = 0;    // the offset when the boost ended
    float _offset = 0;  // the offset applied now
    float _trailWidth = 0;
    Subscription _playerBooster, _boostEnable, _gameStopped, _gameFinished, _monoUpdate;
};
