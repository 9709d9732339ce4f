#pragma once
// The level catalogue asset (configs/LevelStorage.json):
//   { "_levelConfig": [ { "LevelComplexity": "Easy", "Levels": ["Easy01", "Easy02"] } ],
//     "_bonusLevels": ["Bonus01"], "_xBonusLevel": 5, "_complexity": "Easy",
//     "_levelIndexRegenerated": 1 }
// Level names are files of assets/levels/. A level that cannot be loaded, or that
// fails its checks, is left out of its list with one error line naming the file.
#include <memory>
#include <string>
#include <vector>

#include "game/core/EngineTypes.h"
#include "game/core/LevelComplexity.h"

/// A level template by name, loaded and checked when read.
struct LevelRef {
    std::string name;
    std::shared_ptr<const Template> tmpl;
    explicit operator bool() const { return tmpl != nullptr; }
};
/// Reads a level name; false (with the reason logged) when the level is unusable.
bool ReadValue(const Json& j, LevelRef& out, eng::ReadContext& ctx);

/// The bonus period as authored: a whole number from 0 (0: no bonus levels). A negative
/// one is refused with an error line naming the file and field, and the default kept.
struct BonusPeriod {
    int value = 5;
};
bool ReadValue(const Json& j, BonusPeriod& out, eng::ReadContext& ctx);

/// One difficulty group.
struct LevelConfig {
    ::LevelComplexity LevelComplexity = ::LevelComplexity::Easy;
    std::vector<LevelRef> Levels;

    static void Reflect(FieldList<LevelConfig>& f);
};

class LevelStorage {
public:
    /// The loaded asset (empty lists when it cannot be read).
    static const LevelStorage& Instance();

    /// The normal levels, one entry per difficulty.
    static const std::vector<::LevelConfig>& LevelConfig() { return Instance()._levelConfig; }
    /// The bonus levels, in play order.
    static const std::vector<LevelRef>& BonusLevels() { return Instance()._bonusLevels; }
    /// A bonus level comes at every level number divisible by this.
    static int XBonusLevel() { return Instance()._xBonusLevel.value; }
    /// Authored, not read by the game.
    static ::LevelComplexity Complexity() { return Instance()._complexity; }
    /// Where play continues in a difficulty's list after its last level.
    static int LevelIndexRegenerated() { return Instance()._levelIndexRegenerated; }

    static void Reflect(FieldList<LevelStorage>& f);

private:
    std::vector<::LevelConfig> _levelConfig;
    std::vector<LevelRef> _bonusLevels;
    BonusPeriod _xBonusLevel;
    ::LevelComplexity _complexity = ::LevelComplexity::Easy;
    int _levelIndexRegenerated = 1;
    bool _checked = false;  // unusable levels dropped
};
