/*
 * Keeps one active theme index in static state and paints that theme onto shared materials and the
 * fog. Init takes the themes, the fixed-theme table and the materials from ColorSettings, so it
 * has to run first. Later choices, whether fixed, random, next or bonus, go through SetActive,
 * which stores the index and calls SetColor. ActiveColorData turns the index into a theme, with
 * negative values standing for the bonus theme and for none.
 */
#include "game/world/ColorChanger.h"

#include <cmath>
#include <string>

#include "engine/render/RenderSettings.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"

namespace {

bool Finite(Color c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// A colour component too large for a float reads as infinity and would poison the
// shaders: such a colour falls back to the record's default, with one line at load.
void CheckTheme(ColorData& theme, const std::string& where) {
    const ColorData defaults;
    struct Field {
        const char* name;
        Color ColorData::*member;
    };
    // A colour added to ColorData is checked only if it is also listed here.
    static constexpr Field kFields[] = {{"Fog", &ColorData::Fog},
                                        {"TopGradient", &ColorData::TopGradient},
                                        {"BottomGradient", &ColorData::BottomGradient},
                                        {"PlatformColor", &ColorData::PlatformColor},
                                        {"BackWalls", &ColorData::BackWalls}};
    // Each colour is judged on its own: one bad component replaces that whole colour, while the
    // theme's other colours stay.
    for (const Field& f : kFields) {
        if (Finite(theme.*f.member)) continue;
        Log::Error("ColorSettings: " + where + "." + f.name +
                   " is not a finite colour, default kept");
        theme.*f.member = defaults.*f.member;
    }
}

}  // namespace

void ColorChanger::Init() {
    _activeColorData = kNone;
    _bonusColorData = ColorSettings::BonusLevelColorData();
    CheckTheme(_bonusColorData, "_bonusLevelColorData");
    // Removed before it is added, so that running Init again does not leave the handler registered
    // twice.
    LevelGenerator::IsBonusLevelSpawnedEvent.Remove(&ColorChanger::IsBonusLevelSpawnedEvent);
    LevelGenerator::IsBonusLevelSpawnedEvent.Add(&ColorChanger::IsBonusLevelSpawnedEvent);
    _colorDatas = ColorSettings::GetColorDatas();
    for (std::size_t i = 0; i < _colorDatas.size(); ++i)
        CheckTheme(_colorDatas[i], "ColorDatas[" + std::to_string(i) + "]");
    if (_colorDatas.empty())
        Log::Error(
            "ColorSettings has no colour themes (ColorDatas is empty): levels keep the "
            "colours they have");
    _predefineColorDatas = ColorSettings::GetPredefineColorDatas();
    // Needs _colorDatas filled already, because entries are checked against its size.
    Cash();
    _platformMaterial = ColorSettings::GetPlatformMaterial();
    _backgroundMaterial = ColorSettings::GetBackgroundMaterial();
    _movingPlatform = ColorSettings::GetMovingPlatformMaterial();
    _checkPointPlatform = ColorSettings::GetCheckPointPlatform();
    _backWalls = ColorSettings::GetBackWalls();
    // Comes last because SetColor skips materials that are still null, which would leave them
    // unpainted.
    ChangeColor(false);
}

void ColorChanger::Cash() {
    _predefineColor.clear();
    const int count = static_cast<int>(_colorDatas.size());
    for (std::size_t i = 0; i < _predefineColorDatas.size(); ++i) {
        const PredefineColorData& entry = _predefineColorDatas[i];
        // The first accepted entry for a level wins. A refused entry is not stored, so a later
        // valid one for the same level can still take its place. With 3 themes, indices 0 to 2 are
        // stored and 3 is refused.
        if (_predefineColor.count(entry.LevelNumber)) {
            Log::Error("Ошибка в конфиге цветов (добавлены 2 цвета для одного уровня)");
        } else if (entry.ColorDataIndex < 0) {
            Log::Error(std::to_string(i) + " " + std::to_string(entry.ColorDataIndex) +
                       " WTF индекс должен быть больше 0");
        } else if (entry.ColorDataIndex < count) {
            _predefineColor.emplace(entry.LevelNumber, entry.ColorDataIndex);
        } else {
            Log::Error("Ошибка в конфиге цветов (Выход за пределы количества цветов)");
            Log::Error(" " + std::to_string(i) + " Всего цветов " + std::to_string(count) +
                       " попытка получить " + std::to_string(entry.ColorDataIndex));
        }
    }
}

void ColorChanger::ChangeColor(bool isRandom) {
    // Without themes there is nothing to choose from (reported once, at Init).
    if (_colorDatas.empty()) return;
    // -1 means no fixed theme, either because a random one was asked for or because the level has
    // no entry; index 0 is a valid fixed theme.
    const int fixed = isRandom ? -1 : PredefinedIndex(PlayerData::CurrentLevel());
    // A random draw may repeat the previous theme.
    SetActive(fixed >= 0 ? fixed : Random::Range(0, static_cast<int>(_colorDatas.size())));
}

void ColorChanger::IsBonusLevelSpawnedEvent(bool isBonusLevel) {
    if (isBonusLevel) SetActive(kBonus);
}

void ColorChanger::ChangeNextColor() {
    if (_activeColorData == kNone) Log::Error("WTF");
    if (_colorDatas.empty()) return;
    // With 3 themes, 0 goes to 1 and 2 wraps to 0. The bonus theme and the unset state both read
    // as -1, so the step from them lands on theme 0.
    const int k = CurrentIndex();
    const int last = static_cast<int>(_colorDatas.size()) - 1;
    SetActive(k < last ? k + 1 : 0);
}

int ColorChanger::CurrentIndex() {
    return _activeColorData >= 0 ? _activeColorData : -1;
}

// The result points into static storage that Init and Reset rewrite, so it must not be kept across
// them. The bonus theme is available even when the theme list is empty.
const ColorData* ColorChanger::ActiveColorData() {
    if (_activeColorData == kBonus) return &_bonusColorData;
    if (_activeColorData >= 0 && _activeColorData < static_cast<int>(_colorDatas.size()))
        return &_colorDatas[static_cast<std::size_t>(_activeColorData)];
    return nullptr;
}

int ColorChanger::PredefinedIndex(int levelNumber) {
    const auto it = _predefineColor.find(levelNumber);
    return it == _predefineColor.end() ? -1 : it->second;
}

void ColorChanger::SetActive(int index) {
    _activeColorData = index;
    SetColor();
}

void ColorChanger::SetColor() {
    const ColorData* theme = ActiveColorData();
    // With no theme chosen, the materials and the fog keep the colours they have.
    if (!theme) return;
    for (const auto& material : {_platformMaterial, _movingPlatform, _checkPointPlatform})
        if (material) material->SetColor(theme->PlatformColor);
    if (_backWalls) _backWalls->SetColor(theme->BackWalls);
    if (_backgroundMaterial) {
        // Crossed over on purpose: the stored themes are made for this mapping.
        _backgroundMaterial->SetColor(ColorBot, theme->TopGradient);
        _backgroundMaterial->SetColor(ColorTop, theme->BottomGradient);
    }
    eng::RenderSettings::FogColor = theme->Fog;
}

// Drops the references and the choice without repainting: the materials and the fog keep the last
// colours applied.
void ColorChanger::Reset() {
    LevelGenerator::IsBonusLevelSpawnedEvent.Remove(&ColorChanger::IsBonusLevelSpawnedEvent);
    _colorDatas.clear();
    _predefineColorDatas.clear();
    _platformMaterial.reset();
    _backgroundMaterial.reset();
    _movingPlatform.reset();
    _checkPointPlatform.reset();
    _backWalls.reset();
    _bonusColorData = ColorData{};
    _activeColorData = kNone;
    _predefineColor.clear();
}
