/*
 * Gives static services and plain code a share in the scene's frame loop. Awake stores the hub,
 * starts the services and launches two endless routines; after that each frame goes out as
 * MonoUpdate first and the pointer state second. Events and flags are static and work without a
 * hub, while the containers and delayed jobs need the stored instance.
 */
#include "game/core/ApplicationObserver.h"

#include "game/config/MovementConfig.h"
#include "game/core/PointerSource.h"
#include "game/core/PressGuard.h"

HOPLANE_REGISTER_COMPONENT(ApplicationObserver)

void ApplicationObserver::Reflect(FieldList<ApplicationObserver>& f) {
    f.Field("_levelContainer", &ApplicationObserver::_levelContainer)
        .Field("_eatContainer", &ApplicationObserver::_eatContainer);
}

void ApplicationObserver::Awake() {
    // The services start in the order of their table; some reach the hub's containers,
    // so the hub is stored first.
    _instance = this;
    if (StartServices) StartServices();
    StartRoutine(ReadyCheck());
    StartRoutine(AiTick());
}

void ApplicationObserver::Update() {
    // Raised before the pointer is read, so listeners still see the pressed state of the previous
    // sample. A listener that sets LockInput here stops this very frame's input.
    MonoUpdate.Raise(Time::DeltaTime());
    // Read even while locked, so a press a button claimed ends with its release.
    const bool held = PressGuard::Filter(PointerSource::Read());
    // While locked the last pressed state stays as it was: a lock set during a press leaves
    // IsPreset true until input is sampled again.
    if (LockInput) return;
    SetIsPreset(held);
    Clicked.Raise(_isPreset);
}

void ApplicationObserver::FixedUpdate() {
    MonoFixedUpdate.Raise(Time::DeltaTime());
}

void ApplicationObserver::OnDestroy() {
    // Only the stored hub clears the reference, so an old hub destroyed late does not wipe out a
    // newer one.
    if (_instance.Get() == this) _instance.Reset();
}

void ApplicationObserver::SetIsPreset(bool value) {
    if (value == _isPreset) return;
    IsClickedChanged.Raise();
    _isPreset = value;
}

Routine ApplicationObserver::ReadyCheck() {
    for (;;) {
        co_await WaitSeconds{kReadyCheckDelay};
        IsReady = false;
        RewardedReady.Raise(IsReady);
    }
}

Routine ApplicationObserver::AiTick() {
    // Read once: a later change of the asset waits for the next scene start.
    const float period = MovementConfig::AITimeCall();
    for (;;) {
        // The wait comes first, so the computer walkers get their first tick one period after the
        // hub is created.
        co_await WaitSeconds{period};
        AICalc.Raise();
    }
}

Transform* ApplicationObserver::LevelContainer() {
    ApplicationObserver* hub = _instance.Get();
    return hub ? hub->_levelContainer.Get() : nullptr;
}

Transform* ApplicationObserver::EatContainer() {
    ApplicationObserver* hub = _instance.Get();
    return hub ? hub->_eatContainer.Get() : nullptr;
}

void ApplicationObserver::DestroyLevel(GameObject* level) {
    if (level) Scene::Destroy(level);
}

RoutineHandle ApplicationObserver::DelayJob(float time, std::function<void()> job) {
    ApplicationObserver* hub = _instance.Get();
    if (!hub) return {};
    return Routines::Delay(hub, time, std::move(job));
}

GameObject* ApplicationObserver::Instantiate(const GameObject* source, Transform* parent) {
    return source ? Templates::Instantiate(source, parent) : nullptr;
}

void ApplicationObserver::Reset() {
    _instance.Reset();
    // Written directly, not through SetIsPreset, so no listener hears a flip during the reset.
    _isPreset = false;
    IsReady = false;
    LockInput = false;
    MonoUpdate.Clear();
    MonoFixedUpdate.Clear();
    AICalc.Clear();
    Clicked.Clear();
    IsClickedChanged.Clear();
    RewardedReady.Clear();
}
