#pragma once
// Colour themes and body colours (asset configs/ColorSettings.json). The shared
// materials that the themes recolour are bound by the renderer, not stored here.
#include <vector>

#include "game/core/EngineTypes.h"

/// One colour theme.
struct ColorData {
    Color Fog{0, 0, 0, 0};
    Color TopGradient{0, 0, 0, 0};     // goes to the background's "_ColorBot"
    Color BottomGradient{0, 0, 0, 0};  // goes to the background's "_ColorTop"
    Color PlatformColor{0, 0, 0, 0};
    Color BackWalls{0, 0, 0, 1};

    static void Reflect(FieldList<ColorData>& f) {
        f.Field("Fog", &ColorData::Fog)
            .Field("TopGradient", &ColorData::TopGradient)
            .Field("BottomGradient", &ColorData::BottomGradient)
            .Field("PlatformColor", &ColorData::PlatformColor)
            .Field("BackWalls", &ColorData::BackWalls);
    }
};

/// A theme fixed for one level number.
struct PredefineColorData {
    int LevelNumber = 0;
    int ColorDataIndex = 0;  // into ColorDatas

    static void Reflect(FieldList<PredefineColorData>& f) {
        f.Field("LevelNumber", &PredefineColorData::LevelNumber)
            .Field("ColorDataIndex", &PredefineColorData::ColorDataIndex);
    }
};

/// The body colours of one walker.
struct ModelColors {
    Color GouseColor{1, 1, 1, 1};
    Color BoyColor{1, 1, 1, 1};

    static void Reflect(FieldList<ModelColors>& f) {
        f.Field("GouseColor", &ModelColors::GouseColor).Field("BoyColor", &ModelColors::BoyColor);
    }
};

class ColorSettings {
public:
    /// The loaded asset (empty lists when it cannot be read).
    static const ColorSettings& Instance() { return Assets::Load<ColorSettings>("ColorSettings"); }

    static const std::vector<ColorData>& GetColorDatas() { return Instance().ColorDatas; }
    static const std::vector<PredefineColorData>& GetPredefineColorDatas() {
        return Instance().PredefineColorDatas;
    }
    static const ColorData& BonusLevelColorData() { return Instance()._bonusLevelColorData; }
    /// Entry 0: the player's body colours; the rest: the pool for computer walkers.
    static const std::vector<::ModelColors>& ModelColors() { return Instance().ModelColorses; }
    /// The player's colours (white without any entry).
    static Color PlayerGouseColor() { return PlayerEntry().GouseColor; }
    static Color PlayerBoyColor() { return PlayerEntry().BoyColor; }

    std::vector<ColorData> ColorDatas;
    std::vector<PredefineColorData> PredefineColorDatas;
    std::vector<::ModelColors> ModelColorses;

    static void Reflect(FieldList<ColorSettings>& f) {
        f.Field("ColorDatas", &ColorSettings::ColorDatas)
            .Field("PredefineColorDatas", &ColorSettings::PredefineColorDatas)
            .Field("ModelColorses", &ColorSettings::ModelColorses)
            .Field("_bonusLevelColorData", &ColorSettings::_bonusLevelColorData);
    }

private:
    static const ::ModelColors& PlayerEntry() {
        static const ::ModelColors kNone;
        const auto& list = Instance().ModelColorses;
        return list.empty() ? kNone : list.front();
    }

    ColorData _bonusLevelColorData;
};
