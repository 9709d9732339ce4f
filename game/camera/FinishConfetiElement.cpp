/*
 * Switches between two particle systems, one for waiting and one for celebrating. Awake sets the
 * waiting state and subscribes; both finish events lead to Finished and a level restart leads back
 * to Default. Each change goes through SetMyState, which turns one system off before turning the
 * other on, and either reference may be empty.
 */
#include "game/camera/FinishConfetiElement.h"

#include "game/core/LevelGenerator.h"
#include "game/walkers/FinishController.h"

HOPLANE_REGISTER_COMPONENT(FinishConfetiElement)

void FinishConfetiElement::Awake() {
    SetMyState(MyEnum::Default);
    _gameFinished = FinishController::GameFinished.Listen(this, &FinishConfetiElement::Finished);
    _aiFinished = FinishController::AIFinished.Listen(this, &FinishConfetiElement::Finished);
    _levelRestart = LevelGenerator::LevelRestart.Listen(this, &FinishConfetiElement::Restart);
}

void FinishConfetiElement::SetMyState(MyEnum state) {
    _myState = state == MyEnum::Finished ? MyEnum::Finished : MyEnum::Default;
    if (_myState == MyEnum::Finished) {
        SwitchOff(_defaultParticle.Get());
        SwitchOn(_finishedParticle.Get());
    } else {
        SwitchOff(_finishedParticle.Get());
        SwitchOn(_defaultParticle.Get());
    }
}

void FinishConfetiElement::Finished(SneakersParent* walker) {
    (void)walker;  // any walker's finish is celebrated, the player's or not
    // A second finisher in the same race comes here again, which clears the celebration and plays
    // it from the start.
    SetMyState(MyEnum::Finished);
}

void FinishConfetiElement::Restart() {
    SetMyState(MyEnum::Default);
}

void FinishConfetiElement::SwitchOff(eng::ParticleSystem* ps) {
    if (!ps) return;
    ps->Stop(true, eng::ParticleStop::StopEmittingAndClear);
    ps->GetGameObject()->SetActive(false);
}

void FinishConfetiElement::SwitchOn(eng::ParticleSystem* ps) {
    if (!ps) return;
    ps->Clear();
    ps->GetGameObject()->SetActive(true);
    ps->Play();
}
