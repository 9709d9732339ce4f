#pragma once
// The blast of a landing cannonball, on the ball's blast object: the moment it is
// switched on during a race, every sneaker within its radius dies through the race
// flow. It is on for one frame only, so it looks once instead of waiting for contacts.
#include "game/config/EngineTypes.h"

class NucleusBlast final : public Component {
public:
    const char* TypeName() const override { return "NucleusBlast"; }
    static void Reflect(FieldList<NucleusBlast>& f);

    float Radius() const { return _radius; }

    void Awake() override;
    void OnEnable() override;

private:
    float _radius = 0.9f;  // world units from the landing point
};
