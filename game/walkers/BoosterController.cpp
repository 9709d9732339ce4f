#include "game/walkers/BoosterController.h"

#include <algorithm>

#include "game/config/MovementConfig.h"

BoosterController::BoosterController()
    : CountAppleToBoost(MovementConfig::AppleToBoost()),
      BoostDuration(MovementConfig::BoostDuration()),
      _timer(std::make_unique<Timer>()) {}

std::shared_ptr<BoosterController> BoosterController::Create() {
    auto booster = std::make_shared<BoosterController>();
    booster->Init();
    // A boost per walker, and some ending; grown here rather than at a boost.
    if (Running().capacity() < 32) Running().reserve(32);
    return booster;
}

void BoosterController::Replace(std::shared_ptr<BoosterController>& slot) {
    if (slot) slot->Destroy();
    slot = Create();
}

void BoosterController::ReserveListeners(std::size_t count) {
    BoostEnableChanged.Reserve(count);
    CountAppleChanged.Reserve(count);
    TimeToEndBoostChanged.Reserve(count);
}

void BoosterController::Init() {
    _timer = std::make_unique<Timer>();
    if (!_spareTimer) _spareTimer = std::make_unique<Timer>();
    _spareTimer->Listen();
}

void BoosterController::AddApple() {
    if (_isBoostEnable) return;
    SetCountApple(_countApple + 1);
}

void BoosterController::AddShit() {
    if (_isBoostEnable) return;
    SetCountApple(0);
}

void BoosterController::SetCountApple(int value) {
    if (value == _countApple) return;
    _countApple = value;
    if (value == CountAppleToBoost) SetIsBoostEnable(true);
    CountAppleChanged.Raise(value);
}

void BoosterController::SetIsBoostEnable(bool value) {
    if (value == _isBoostEnable) return;
    _isBoostEnable = value;
    if (value) {
        SetTimeToEndBoost(0.0f);
        StartBoostTimer();
    }
    BoostEnableChanged.Raise(value);
    GlobalBoostEnable.Raise(value);
}

void BoosterController::SetTimeToEndBoost(float value) {
    _timeToEndBoost = value;
    TimeToEndBoostChanged.Raise(value);
}

void BoosterController::StartBoostTimer() {
    if (_timer) _timer->StopTimer();
    // Two timers take turns, each renewed for its run, so a boost allocates nothing. The
    // old one may be the one whose tick is running now; it is kept, not destroyed.
    std::swap(_timer, _spareTimer);
    if (_timer)
        _timer->Renew();
    else
        _timer = std::make_unique<Timer>();
    _timer->StartTimer([this] { TimerComplete(); }, [this](float t) { Tick(t); },
                       static_cast<float>(BoostDuration));
    Hold();
}

void BoosterController::Tick(float seconds) {
    SetTimeToEndBoost(seconds);
}

void BoosterController::TimerComplete() {
    // Held to the end of this call: the boost may be all that keeps this booster.
    const std::shared_ptr<BoosterController> keep = Release();
    SetIsBoostEnable(false);
    SetCountApple(0);
    SetTimeToEndBoost(0.0f);
}

void BoosterController::ForgetTimer() {
    if (_timer) _timer->StopTimer();
    _timer.reset();
}

void BoosterController::Destroy() {
    const std::shared_ptr<BoosterController> keep = Release();
    ForgetTimer();
}

void BoosterController::GameOver() {
    const std::shared_ptr<BoosterController> keep = Release();
    SetIsBoostEnable(false);
    SetCountApple(0);
    SetTimeToEndBoost(0.0f);
    ForgetTimer();
}

void BoosterController::ForceStopTimer() {
    const std::shared_ptr<BoosterController> keep = Release();
    ForgetTimer();
}

std::vector<std::shared_ptr<BoosterController>>& BoosterController::Running() {
    // Built on first use, so it is torn down before the one-second tick it listens to.
    static std::vector<std::shared_ptr<BoosterController>> running;
    return running;
}

void BoosterController::Hold() {
    // A booster nobody shares (one made on the stack) lives as its owner decides.
    std::shared_ptr<BoosterController> self = weak_from_this().lock();
    if (!self) return;
    auto& running = Running();
    if (std::find(running.begin(), running.end(), self) == running.end())
        running.push_back(std::move(self));
}

std::shared_ptr<BoosterController> BoosterController::Release() {
    auto& running = Running();
    auto it = std::find_if(running.begin(), running.end(),
                           [this](const auto& held) { return held.get() == this; });
    if (it == running.end()) return nullptr;
    std::shared_ptr<BoosterController> held = std::move(*it);
    running.erase(it);
    return held;
}

void BoosterController::Reset() {
    GlobalBoostEnable.Clear();
    // Moved out first: a booster's teardown must not find the list half cleared.
    auto running = std::move(Running());
    Running().clear();
    running.clear();
}
