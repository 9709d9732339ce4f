#pragma once
// The game's settings: difficulty, camera profile and body model. They are fixed
// values here; the keys name what a remote-settings service would deliver and are not
// read. The intro applies them at once and again when the settings loader reports.
#include "game/config/EngineTypes.h"
#include "game/config/LevelComplexity.h"

class QuillConfigLoader {
public:
    static constexpr const char* KeyHardLevel = "IsHard";
    static constexpr const char* KeyCameraConfig = "CameraConfig";
    static constexpr const char* KeyModel = "Model";

    /// The difficulty to play.
    static inline ::LevelComplexity LevelComplexity = ::LevelComplexity::Easy;
    /// The fixed difficulty the settings apply: Easy, unless a test run chose another
    /// list (--complexity).
    static inline ::LevelComplexity FixedLevelComplexity = ::LevelComplexity::Easy;
    /// The camera configuration number.
    static inline int CameraConfig = 0;
    /// Declared with the other settings; nothing sets or reads it.
    static inline int ModelEnum = 0;
    /// Whether camera configuration 0 is in use (the camera follower reads it).
    static inline bool IsFirstCameraConfig = true;

    /// The loaded settings have been applied (the camera follower listens).
    static inline Event<> ConfigUpdated;

    /// Listens to the settings loader's report (once).
    static void Init();
    /// Applies the fixed settings.
    static void LoadDefaultValue();
    /// The loader reported: applies the settings and raises ConfigUpdated.
    static void ConfigLoaded();
    /// Applies the fixed settings unless they already were this run (start-up of a
    /// game scene loaded without the intro: tests, look scenes, demo races).
    static void ApplyIfNotApplied();
    /// Back to the start of a program (tests).
    static void Reset();

private:
    static void Apply();
    static inline bool _applied = false;
    static inline Subscription _onLoad;
};
