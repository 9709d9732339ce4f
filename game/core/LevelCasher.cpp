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

const LevelRef* LevelCasher::Playable(const std::vector<LevelRef>& list, int (*place)(),
                                      void (*moveTo)(int)) {
    // The place wraps as the progress store keeps it, so the list is walked at most once.
    for (std::size_t tries = 0; tries < list.size(); ++tries) {
        const int at = place();
        if (at < 0 || at >= static_cast<int>(list.size())) return nullptr;
        const LevelRef& ref = list[static_cast<std::size_t>(at)];
        if (ref) return &ref;
        moveTo(at + 1);
    }
    if (!list.empty())
        Log::Error("None of the " + std::to_string(list.size()) +
                   " levels of the list can be played");
    return nullptr;
}

void LevelCasher::Reset() {
    Levels.clear();
    _isInit = false;
}
