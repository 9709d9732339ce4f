#pragma once
// The level label: "LEVEL <number>", kept in step with the stored level number.
#include "engine/ui/Text.h"
#include "game/config/EngineTypes.h"

class LevelIndicator final : public Component {
public:
    const char* TypeName() const override { return "LevelIndicator"; }
    static void Reflect(FieldList<LevelIndicator>& f) { f.Field("_text", &LevelIndicator::_text); }

    static constexpr const char* kFormat = "LEVEL {0}";

    /// "LEVEL {0}" with the number.
    static std::string Label(int level);

    void Awake() override;
    void Start() override;

private:
    void CurrentLevelChanged(int level);

    Ref<eng::Text> _text;
    Subscription _currentLevelChanged;
};
