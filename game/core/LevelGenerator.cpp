#include "game/core/LevelGenerator.h"

#include "game/core/LevelCasher.h"
#include "game/core/PlayerData.h"

void LevelGenerator::Init() {
    _bonusLevels = LevelStorage::BonusLevels();
    _xLevelBonus = LevelStorage::XBonusLevel();
    _lastIndexBonusGenerated = Prefs::GetInt(KeyLastIndexBonusGenerated, -1);
}

// With a period of 5 and level number 10, the remainder is 0, so a bonus is due unless 10 is
// already the recorded number. Level 11 leaves 1 and takes the normal list. A period of 0 makes r
// the level number itself, which avoids dividing by zero and gives no bonus from level 1 up.
bool LevelGenerator::IsBonusLevel() {
    const int n = PlayerData::CurrentLevel();
    // x = -1 is refused by the asset; were it here, INT_MIN % -1 would trap.
    const int r = _xLevelBonus == 0 ? n : _xLevelBonus == -1 ? 0 : n % _xLevelBonus;
    return r == 0 && _lastIndexBonusGenerated != n;
}

const LevelRef* LevelGenerator::GetNextLevel() {
    if (IsBonusLevel()) {
        const int index = PlayerData::BonusLevelIndexGenerated();
        const LevelRef* bonus = nullptr;
        if (index < 0 || index >= static_cast<int>(_bonusLevels.size()))
            Log::Error("No bonus level at index " + std::to_string(index) + " of " +
                       std::to_string(_bonusLevels.size()) + ", the normal level plays");
        else
            bonus = LevelCasher::Playable(_bonusLevels, &PlayerData::BonusLevelIndexGenerated,
                                          &PlayerData::SetBonusLevelIndexGenerated);
        if (bonus) {
            IsBonusLevelSpawned = true;
            _lastIndexBonusGenerated = PlayerData::CurrentLevel();  // stored once the copy stands
            return bonus;
        }
        // No bonus level to play: the level number plays its normal level instead, so play
        // never stands still at it.
    }
    IsBonusLevelSpawned = false;
    const std::vector<LevelRef>& levels = LevelCasher::GetLevels(LevelComplexity);
    const int index = PlayerData::CurrentLevelIndexGenerator();
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        Log::Error("No " + ToString(LevelComplexity) + " level at index " + std::to_string(index) +
                   " of " + std::to_string(levels.size()) + ", nothing spawned");
        return nullptr;
    }
    return LevelCasher::Playable(levels, &PlayerData::CurrentLevelIndexGenerator,
                                 &PlayerData::SetCurrentLevelIndexGenerator);
}

void LevelGenerator::Generate(Transform* levelContainer) {
    _levelContainer = levelContainer;
    Destroy();
    SpawnLevel();
}

void LevelGenerator::SpawnLevel() {
    // Until a copy stands there is no level: the lanes of the old copy, destroyed at the
    // end of this frame, must not be handed out to walkers.
    SpawnStarting.Raise();
    PlayerRoads.clear();
    AIRoads.clear();
    const LevelRef* next = GetNextLevel();
    if (!next || !next->Get()) return;
    LetGoOtherLevels(*next);
    Level* level = nullptr;
    CopyDue.Raise(*next, level);
    if (!level) return;
    LevelChanged.Raise(level);
    IsBonusLevelSpawnedEvent.Raise(IsBonusLevelSpawned);
}

void LevelGenerator::LetGoOtherLevels(const LevelRef& inPlay) {
    // The old copy, destroyed at the end of this frame, keeps its own template until then.
    auto letGo = [&inPlay](const std::vector<LevelRef>& list) {
        for (const LevelRef& ref : list)
            if (ref.name != inPlay.name) ref.Release();
    };
    for (const auto& [complexity, list] : LevelCasher::Levels) letGo(list);
    letGo(_bonusLevels);
}

void LevelGenerator::Destroy() {
    CopyGoing.Raise();
}

void LevelGenerator::RestartLevel() {
    // Every slot lets go of its edible before any slot takes one again: a slot still
    // holding a key or crystal picked up in the race would otherwise park it even after
    // the pool handed it to a slot refilled before it.
    EdiblesGoing.Raise();
    LevelRestart.Raise();
}

void LevelGenerator::Save() {
    // GetNextLevel changes the number only in memory. Until this write, a program restart loads
    // the previous number, and the same level number can be due its bonus again.
    Prefs::SetInt(KeyLastIndexBonusGenerated, _lastIndexBonusGenerated);
    Prefs::Save();
}

// Drops references and subscribers but destroys no scene object. The bonus list is empty
// afterwards, so Init has to run again before a bonus level can be spawned.
void LevelGenerator::Reset() {
    LevelComplexity = ::LevelComplexity::Easy;
    CurrentLevel.Reset();
    PlayerRoads.clear();
    AIRoads.clear();
    IsBonusLevelSpawned = false;
    IsBonusLevelSpawnedEvent.Clear();
    LevelRestart.Clear();
    LevelChanged.Clear();
    StartPlatformChanged.Clear();
    FinishPlatformChanged.Clear();
    _xLevelBonus = 5;
    _bonusLevels.clear();
    _lastIndexBonusGenerated = -1;
    _levelContainer.Reset();
    _startPlatform.Reset();
    _finishPlatform.Reset();
}
