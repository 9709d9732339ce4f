#pragma once
// Trigger volumes on children of an obstacle (the spikes, a killer's blades) hand every
// contact to their obstacle unchanged: contacts reach only the volume's own object.
#include "game/config/EngineTypes.h"

class Spikes;
class RotatableCiller;

class SpikesChildren final : public Component {
public:
    const char* TypeName() const override { return "SpikesChildren"; }
    static void Reflect(FieldList<SpikesChildren>& f);
    void OnTriggerEnter(eng::Collider& other) override;

private:
    Ref<Spikes> _spikes;
};

class ChildTrigerEnterCiller final : public Component {
public:
    const char* TypeName() const override { return "ChildTrigerEnterCiller"; }
    static void Reflect(FieldList<ChildTrigerEnterCiller>& f);
    void OnTriggerEnter(eng::Collider& other) override;

private:
    Ref<RotatableCiller> _rotatableCiller;
};
