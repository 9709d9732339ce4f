#pragma once
// A pair of anchor transforms (the two ends of a leg line of the walker).
#include "game/config/EngineTypes.h"

class Line final : public Component {
public:
    const char* TypeName() const override { return "Line"; }
    static void Reflect(FieldList<Line>& f) {
        f.Field("StartPosition", &Line::StartPosition).Field("EndPosition", &Line::EndPosition);
    }

    Ref<Transform> StartPosition;
    Ref<Transform> EndPosition;
};
