#pragma once
// The settings loader: a component on a persistent object made by the intro. Half a
// second after its first frame it reports the settings as loaded and removes itself.
#include "game/config/EngineTypes.h"

class QuillsetConfigLoader final : public Component {
public:
    const char* TypeName() const override { return "QuillsetConfigLoader"; }
    static void Reflect(FieldList<QuillsetConfigLoader>&) {}

    static constexpr const char* kObjectName = "#QuillsetConfigLoader";
    static constexpr float kLoadDelay = 0.5f;  // seconds

    /// The settings are loaded.
    static inline Event<> OnLoad;
    static inline bool IsLoad = false;

    void Start() override;

    /// Back to the start of a program (tests).
    static void Reset();

private:
    Routine Load();
};
