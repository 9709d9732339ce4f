#pragma once
// A walker's apple counter and boost. The apple that brings the count to
// CountAppleToBoost starts a boost of BoostDuration seconds on the one-second tick;
// its end drops the count to zero. A harmful edible drops the count too, except
// during a boost, when nothing changes the count.
//
// Shared ownership: the walker holds its booster, the platforms and apple holders
// of its road keep it, and a running boost keeps its booster alive until the boost
// ends, so the end-of-boost events come even after the walker is gone.
#include <memory>
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/core/Timer.h"

class BoosterController : public std::enable_shared_from_this<BoosterController> {
public:
    /// The boost started (true) or ended (false).
    Event<bool> BoostEnableChanged;
    /// The same, for the boost of any walker.
    static inline Event<bool> GlobalBoostEnable;
    /// The apple count changed; the new count.
    Event<int> CountAppleChanged;
    /// TimeToEndBoost was assigned; seconds counted in the running boost.
    Event<float> TimeToEndBoostChanged;

    /// Apples that start a boost (MovementConfig.AppleToBoost at construction).
    int CountAppleToBoost;
    /// Length of a boost, seconds (MovementConfig.BoostDuration at construction).
    int BoostDuration;

    /// Reads the thresholds and makes a fresh timer.
    BoosterController();
    BoosterController(const BoosterController&) = delete;
    BoosterController& operator=(const BoosterController&) = delete;

    /// A walker's new booster: constructed and initialised.
    static std::shared_ptr<BoosterController> Create();
    /// Room on its events for `count` listeners each (a lane's apple holders come and go
    /// with the walkers), made before the race.
    void ReserveListeners(std::size_t count);
    /// What a walker does when it takes a road: destroys the booster in slot, if
    /// any, and puts a new initialised one there.
    static void Replace(std::shared_ptr<BoosterController>& slot);

    /// Makes another fresh timer.
    void Init();
    /// One apple eaten by this walker; ignored while boosted.
    void AddApple();
    /// A harmful edible eaten by this walker: the count back to 0; ignored while boosted.
    void AddShit();

    bool IsBoostEnable() const { return _isBoostEnable; }
    /// A change starts (true) or just records the end of (false) a boost, then reports it.
    void SetIsBoostEnable(bool value);
    int CountApple() const { return _countApple; }
    /// A change is stored; reaching CountAppleToBoost starts a boost; then it is reported.
    void SetCountApple(int value);
    /// Seconds counted in the running boost (0 when none runs).
    float TimeToEndBoost() const { return _timeToEndBoost; }
    /// Stores and reports the value, also when unchanged.
    void SetTimeToEndBoost(float value);

    /// Stops and forgets the timer: the walker is replacing this booster.
    void Destroy();
    /// Boost off, count 0, time 0, then stops and forgets the timer.
    void GameOver();
    /// Stops and forgets the timer.
    void ForceStopTimer();

    /// Drops the subscribers of the static event and every running boost (tests).
    static void Reset();

private:
    void Tick(float seconds);
    void TimerComplete();
    void StartBoostTimer();
    void ForgetTimer();
    void Hold();
    std::shared_ptr<BoosterController> Release();
    static std::vector<std::shared_ptr<BoosterController>>& Running();

    bool _isBoostEnable = false;
    int _countApple = 0;
    float _timeToEndBoost = 0.0f;  // seconds
    std::unique_ptr<Timer> _timer;
    std::unique_ptr<Timer> _spareTimer;  // the next run's timer, renewed when it starts
};
