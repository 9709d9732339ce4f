#include "game/core/LevelCasher.h"

void LevelCasher::Init() {
    if (_isInit) return;
    for (const LevelConfig& config : LevelStorage::LevelConfig()) {
        if (Levels.count(config.LevelComplexity)) {
            Log::Error("Одинковая сложность в конфиге левелов " + ToString(config.LevelComplexity));
            continue;
        }
        Levels.emplace(config.LevelComplexity, config.Levels);
    }
    _isInit = true;
}

const std::vector<LevelRef>& LevelCasher::GetLevels(LevelComplexity complexity) {
    Init();
    if (auto it = Levels.find(complexity); it != Levels.end()) return it->second;
    Log::Error("уравни со сложностью не найдены " + ToString(complexity));
    if (auto easy = Levels.find(LevelComplexity::Easy); easy != Levels.end()) return easy->second;
    // Without an Easy list there is nothing to play; callers see an empty list.
    static const std::vector<LevelRef> kNone;
    return kNone;
}

void LevelCasher::Reset() {
    Levels.clear();
    _isInit = false;
}
