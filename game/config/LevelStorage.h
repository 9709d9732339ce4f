#pragma once
// The level catalogue asset (configs/LevelStorage.json):
//   { "_levelConfig": [ { "LevelComplexity": "Easy", "Levels": ["Easy01", "Easy02"] } ],
//     "_bonusLevels": ["Bonus01"], "_xBonusLevel": 5, "_complexity": "Easy",
//     "_levelIndexRegenerated": 1 }
// Level names are files of assets/levels/. A name that is refused, or whose file is not
// there, is left out of its list at once with one error line. The file itself is read and
// checked only when the level is first asked for: a level that cannot be read or fails its
// checks is reported then, once, with one error line naming the file, and the game moves
// on to the next level of its list.
#include <memory>
#include <string>
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/config/LevelComplexity.h"

/// A level template by name, read and checked the first time it is asked for. Copies share
/// that one reading, so a level listed twice, or a list copied, costs one read and one report.
struct LevelRef {
    std::string name;

    LevelRef() = default;
    /// A level of the catalogue, read when first asked for.
    explicit LevelRef(std::string levelName);
    /// A level read already (tools): it is used as given.
    LevelRef(std::string levelName, std::shared_ptr<const Template> loaded);

    /// The checked template; null when the level cannot be played (reported the first time).
    const std::shared_ptr<const Template>& Get() const;
    /// Whether the level can be played; reads it when it has not been read.
    explicit operator bool() const { return Get() != nullptr; }
    /// Whether the level has been read and checked yet.
    bool Read() const;
    /// Lets go of the reading of a catalogue level, so it is read (and checked) again when
    /// next asked for; copies of it in the scene keep their own. A level given read
    /// (tools) and one that could not be played stay as they are. True when let go.
    bool Release() const;

    /// What a level must pass before it is played: true when usable, else where in the
    /// level and why not. The check knows the platform kinds, which sit above the
    /// catalogue, so the game's start-up sets it (Services). Until it is set no level is
    /// usable: a level never plays unchecked.
    using Check = bool (*)(const Template& level, std::string& where, std::string& reason);
    static void SetCheck(Check check);

private:
    struct Slot;
    std::shared_ptr<Slot> _slot;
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
    bool _checked = false;  // refused and missing names dropped
};
