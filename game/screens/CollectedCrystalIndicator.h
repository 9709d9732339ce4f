#pragma once
// The crystals collected in the level, as the end screens show them.
#include "engine/ui/Text.h"
#include "game/config/EngineTypes.h"

class CollectedCrystalIndicator final : public Component {
public:
    const char* TypeName() const override { return "CollectedCrystalIndicator"; }
    static void Reflect(FieldList<CollectedCrystalIndicator>& f) {
        f.Field("_countCrystalPickaped", &CollectedCrystalIndicator::_countCrystalPickaped);
    }
    /// The label shows count in plain decimal.
    void SetValue(int count);
    int Value() const { return _value; }

private:
    Ref<eng::Text> _countCrystalPickaped;
    int _value = 0;
};
