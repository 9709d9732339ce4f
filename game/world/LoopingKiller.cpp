#include "game/world/LoopingKiller.h"

#include "game/core/LevelGenerator.h"
#include "game/walkers/Sneaker.h"
#include "game/world/ObsticleRules.h"

void LoopingKiller::Awake() {
    ObsticleRules::CheckTime(*this, "_startOffset", _startOffset, 0.1f);
    _startRotation = GetTransform()->EulerAngles();
    Prepare();
    _levelRestart = LevelGenerator::LevelRestart.Listen(this, &LoopingKiller::LevelRestart);
}

void LoopingKiller::Start() {
    _startRoutine = StartRoutine(StartOffset());
}

void LoopingKiller::OnDestroy() {
    Cycle().Kill();
    _levelRestart.Reset();
}

Routine LoopingKiller::StartOffset() {
    co_await WaitSeconds{_startOffset};
    Cycle() = BuildCycle();
}

void LoopingKiller::TriggerEnter(eng::Collider& other) {
    Sneaker* sneaker = ObsticleRules::EnteringSneaker(other);
    if (!sneaker) return;
    ObsticleRules::Loosen(sneaker);
    StartRoutine(ObsticleRules::KillAtEndOfFrame(Ref<Sneaker>(sneaker)));
}

void LoopingKiller::LevelRestart() {
    Cycle().Kill();
    BackToRest();
    // The start routine and any kill still waiting for the end of the frame: the walkers
    // it was meant for are gone.
    StopAllRoutines();
    _startRoutine = StartRoutine(StartOffset());
}
