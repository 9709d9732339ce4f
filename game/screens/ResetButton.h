#pragma once
// A button that rebuilds the level and starts the race at once. It answers the clicks
// of the button on its own object.
#include "game/config/EngineTypes.h"

class ResetButton final : public Component {
public:
    const char* TypeName() const override { return "ResetButton"; }
    static void Reflect(FieldList<ResetButton>&) {}

    void Awake() override;
    void ResetButtonOnClick();

private:
    Subscription _click;
};
