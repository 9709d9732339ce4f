#pragma once
// Colour themes and body colours (asset configs/ColorSettings.json), and the names of
// the shared materials that a theme recolours.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "game/config/EngineTypes.h"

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

    /// The shared materials a theme recolours (made on first use from assets/materials).
    static std::shared_ptr<eng::Material> GetPlatformMaterial() {
        return eng::Materials::Get(Instance().PlatformMaterial);
    }
    static std::shared_ptr<eng::Material> GetBackgroundMaterial() {
        return eng::Materials::Get(Instance().BackgroundMaterial);
    }
    static std::shared_ptr<eng::Material> GetMovingPlatformMaterial() {
        return eng::Materials::Get(Instance().MovingPlatform);
    }
    static std::shared_ptr<eng::Material> GetCheckPointPlatform() {
        return eng::Materials::Get(Instance().CheckPointPlatform);
    }
    static std::shared_ptr<eng::Material> GetBackWalls() {
        return eng::Materials::Get(Instance().BackWalls);
    }

    /// Entry 0: the player's body colours; the rest: the pool for computer walkers.
    static const std::vector<::ModelColors>& ModelColors() { return Instance().ModelColorses; }
    /// The player's colours (white without any entry).
    static Color PlayerGouseColor() { return PlayerEntry().GouseColor; }
    static Color PlayerBoyColor() { return PlayerEntry().BoyColor; }

    std::vector<ColorData> ColorDatas;
    std::vector<PredefineColorData> PredefineColorDatas;
    std::vector<::ModelColors> ModelColorses;
    // Names of shared materials (assets/materials/<name>.json).
    std::string PlatformMaterial = "Platform";
    std::string BackgroundMaterial = "Background";  // the sky's gradient material
    std::string MovingPlatform = "MovingPlatform";
    std::string CheckPointPlatform = "CheckPointPlatform";
    std::string BackWalls = "BackWalls";

    static void Reflect(FieldList<ColorSettings>& f) {
        f.Field("ColorDatas", &ColorSettings::ColorDatas)
            .Field("PredefineColorDatas", &ColorSettings::PredefineColorDatas)
            .Field("ModelColorses", &ColorSettings::ModelColorses)
            .Field("_bonusLevelColorData", &ColorSettings::_bonusLevelColorData)
            .Field("PlatformMaterial", &ColorSettings::PlatformMaterial)
            .Field("BackgroundMaterial", &ColorSettings::BackgroundMaterial)
            .Field("MovingPlatform", &ColorSettings::MovingPlatform)
            .Field("CheckPointPlatform", &ColorSettings::CheckPointPlatform)
            .Field("BackWalls", &ColorSettings::BackWalls);
    }

private:
    static const ::ModelColors& PlayerEntry() {
        static const ::ModelColors kNone;
        const auto& list = Instance().ModelColorses;
        return list.empty() ? kNone : list.front();
    }

    ColorData _bonusLevelColorData;
};
