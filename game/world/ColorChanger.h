#pragma once
// The level's colour theme: a theme is applied by recolouring a few shared materials
// (platforms, moving and checkpoint platforms, back walls, the sky's gradient) and the
// scene's fog, so every object that uses them changes at once. A game start picks the
// theme fixed for the player's level number, else a random one; a bonus level always
// shows the bonus theme. The themes come from the ColorSettings asset.
#include <map>
#include <memory>
#include <vector>

#include "game/config/ColorSettings.h"
#include "game/config/EngineTypes.h"

class ColorChanger {
public:
    /// Takes the themes, the fixed-theme table and the materials from the settings,
    /// hears the level generator's bonus report and applies a first theme.
    static void Init();
    /// Chooses a theme (a random one, or the level's fixed one when !isRandom and the
    /// level has one) and applies it. The race flow calls it at every game start.
    static void ChangeColor(bool isRandom);
    /// Handler of LevelGenerator::IsBonusLevelSpawnedEvent: a bonus level shows the bonus theme.
    static void IsBonusLevelSpawnedEvent(bool isBonusLevel);
    /// Applies the theme after the active one in the list (the first after the last).
    static void ChangeNextColor();
    /// Position of the active theme in the theme list, or -1 (none, or the bonus theme).
    static int CurrentIndex();
    /// Applies the active theme to the materials and the fog.
    static void SetColor();
    /// Builds the level-number-to-theme map from the fixed-theme table, logging bad entries.
    static void Cash();

    /// The theme in use, or null before the first choice.
    static const ColorData* ActiveColorData();
    /// The theme index fixed for a level number, or -1.
    static int PredefinedIndex(int levelNumber);

    /// Back to the start-of-program state (tests).
    static void Reset();

private:
    static constexpr int kNone = -1;
    static constexpr int kBonus = -2;
    // Sky gradient properties of the background material.
    static constexpr const char* ColorBot = "_ColorBot";
    static constexpr const char* ColorTop = "_ColorTop";

    static void SetActive(int index);

    static inline std::vector<ColorData> _colorDatas;
    static inline std::vector<PredefineColorData> _predefineColorDatas;
    static inline std::shared_ptr<eng::Material> _platformMaterial;
    static inline std::shared_ptr<eng::Material> _backgroundMaterial;
    static inline std::shared_ptr<eng::Material> _movingPlatform;
    static inline std::shared_ptr<eng::Material> _checkPointPlatform;
    static inline std::shared_ptr<eng::Material> _backWalls;
    static inline ColorData _bonusColorData;
    // The theme in use: an index into _colorDatas, kBonus or kNone.
    static inline int _activeColorData = kNone;
    static inline std::map<int, int> _predefineColor;  // level number -> theme index
};
