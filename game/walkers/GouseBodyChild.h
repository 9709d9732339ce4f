#pragma once
// A part of the goose body: its collisions go to the body's detector.
#include "engine/physics/Collision.h"
#include "game/config/EngineTypes.h"

class GouseBodyDeadDetector;

class GouseBodyChild final : public Component {
public:
    const char* TypeName() const override { return "GouseBodyChild"; }
    static void Reflect(FieldList<GouseBodyChild>& f);

    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    Ref<GouseBodyDeadDetector> _gouseBodyDeadDetector;
};
