#pragma once
// Confetti at the finish: an idle particle system until a walker (the player or a
// computer walker) finishes, then the celebration, and idle again after a restart.
#include "engine/particles/ParticleSystem.h"
#include "game/config/EngineTypes.h"

class SneakersParent;

class FinishConfetiElement final : public Component {
public:
    const char* TypeName() const override { return "FinishConfetiElement"; }
    static void Reflect(FieldList<FinishConfetiElement>& f) {
        f.Field("_defaultParticle", &FinishConfetiElement::_defaultParticle)
            .Field("_finishedParticle", &FinishConfetiElement::_finishedParticle);
    }

    enum class MyEnum { Default = 0, Finished = 1 };

    MyEnum MyState() const { return _myState; }
    /// Stores the state (anything but Finished is Default) and switches the systems.
    void SetMyState(MyEnum state);

    void Awake() override;

private:
    void Finished(SneakersParent* walker);
    void Restart();
    static void SwitchOff(eng::ParticleSystem* ps);
    static void SwitchOn(eng::ParticleSystem* ps);

    Ref<eng::ParticleSystem> _defaultParticle;   // idle
    Ref<eng::ParticleSystem> _finishedParticle;  // celebration
    MyEnum _myState = MyEnum::Default;
    Subscription _gameFinished;  // from creation to destruction
    Subscription _aiFinished;
    Subscription _levelRestart;
};
