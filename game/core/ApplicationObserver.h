#pragma once
// The frame hub at the root of the game scene's logic. At creation it starts every
// static service in the order of the service table (StartServices); then it re-broadcasts the frame
// and physics-step ticks, samples the pointer once per frame, and paces the computer walkers' tick
// and the rewarded-ready report.
#include <functional>

#include "game/config/EngineTypes.h"

class ApplicationObserver final : public Component {
public:
    const char* TypeName() const override { return "ApplicationObserver"; }
    static void Reflect(FieldList<ApplicationObserver>& f);

    /// Each frame; argument: the frame's game seconds.
    static inline Event<float> MonoUpdate;
    /// Each physics step; argument: the fixed step, seconds.
    static inline Event<float> MonoFixedUpdate;
    /// Every AITimeCall seconds: the computer walkers decide.
    static inline Event<> AICalc;
    /// Each frame in which input is not locked, with the pressed state.
    static inline Event<bool> Clicked;
    /// When the sampled pressed state flips (subscribers still read the old IsPreset).
    static inline Event<> IsClickedChanged;
    /// Every 5 seconds, with IsReady.
    static inline Event<bool> RewardedReady;

    /// What the hub runs at creation, once it has stored itself: the start of every static
    /// service, in the order of the service table above the hub (game/flow). Set by the
    /// game's start-up wiring and by the tests' reset; a reset of the hub keeps it. Null:
    /// the hub starts nothing.
    static inline void (*StartServices)() = nullptr;

    /// Whether a rewarded placement is ready (nothing sets it true).
    static inline bool IsReady = false;
    /// While set, the pointer is neither sampled nor broadcast.
    static inline bool LockInput = false;

    /// The pressed state sampled this frame.
    static bool IsPreset() { return _isPreset; }
    /// Raises IsClickedChanged before storing a different value; the same value raises nothing.
    static void SetIsPreset(bool value);

    /// Parent of the spawned level (null without a hub).
    static Transform* LevelContainer();
    /// Parent of the edibles taken from the pool (null without a hub).
    static Transform* EatContainer();
    /// The hub in the scene, or null.
    static ApplicationObserver* GetInstance() { return _instance.Get(); }

    /// Destroys a scene object (at the end of the frame).
    static void DestroyLevel(GameObject* level);
    /// Runs job after time game seconds, on the hub; an empty handle without a hub.
    static RoutineHandle DelayJob(float time, std::function<void()> job);
    /// A copy of a live object under parent.
    static GameObject* Instantiate(const GameObject* source, Transform* parent);

    /// Forgets the hub, the flags and every subscriber (tests).
    static void Reset();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static constexpr float kReadyCheckDelay = 5.0f;  // seconds between ready reports

private:
    Routine ReadyCheck();
    Routine AiTick();

    Ref<Transform> _levelContainer;
    Ref<Transform> _eatContainer;

    static inline Ref<ApplicationObserver> _instance;
    static inline bool _isPreset = false;
};
