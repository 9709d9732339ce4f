#include "game/config/LevelStorage.h"

#include <map>

#include "game/core/LevelCheck.h"

namespace {
// A level listed twice (say, as a normal and a bonus level) is checked, and
// reported, once.
bool Usable(const std::shared_ptr<const Template>& tmpl) {
    static std::map<const Template*, std::pair<std::weak_ptr<const Template>, bool>> checked;
    if (auto it = checked.find(tmpl.get()); it != checked.end() && !it->second.first.expired())
        return it->second.second;
    LevelCheck::Problem problem;
    const bool ok = LevelCheck::Check(*tmpl, problem);
    if (!ok) {
        eng::ReadContext at;
        at.file = tmpl->file;
        at.where = problem.where;
        at.Error(problem.reason + "; level skipped");
    }
    checked[tmpl.get()] = {tmpl, ok};
    return ok;
}
}  // namespace

bool ReadValue(const Json& j, LevelRef& out, eng::ReadContext& ctx) {
    if (!j.IsString()) return false;
    std::string name = j.AsString();
    out.name = name;
    out.tmpl = nullptr;
    // An unusable level is kept as an empty entry and dropped from its list after
    // loading, so its one error line is the only one.
    auto tmpl = Templates::LoadLevel(name);  // logs why when it cannot be read
    if (!tmpl) return true;
    if (!Usable(tmpl)) return true;
    out.tmpl = std::move(tmpl);
    (void)ctx;
    return true;
}

bool ReadValue(const Json& j, BonusPeriod& out, eng::ReadContext& ctx) {
    int period = 0;
    if (!ReadValue(j, period, ctx)) return false;
    if (period < 0) {
        ctx.Error("bonus period " + std::to_string(period) +
                  " refused (a whole number from 0, 0 for no bonus levels); " +
                  std::to_string(out.value) + " kept");
        return true;
    }
    out.value = period;
    return true;
}

const LevelStorage& LevelStorage::Instance() {
    LevelStorage& storage = Assets::Load<LevelStorage>("LevelStorage");
    if (!storage._checked) {
        auto drop = [](std::vector<LevelRef>& list) {
            std::erase_if(list, [](const LevelRef& r) { return !r; });
        };
        for (::LevelConfig& config : storage._levelConfig) drop(config.Levels);
        drop(storage._bonusLevels);
        storage._checked = true;
    }
    return storage;
}

void LevelConfig::Reflect(FieldList<LevelConfig>& f) {
    f.Field("LevelComplexity", &LevelConfig::LevelComplexity).Field("Levels", &LevelConfig::Levels);
}

void LevelStorage::Reflect(FieldList<LevelStorage>& f) {
    f.Field("_levelConfig", &LevelStorage::_levelConfig)
        .Field("_bonusLevels", &LevelStorage::_bonusLevels)
        .Field("_xBonusLevel", &LevelStorage::_xBonusLevel)
        .Field("_complexity", &LevelStorage::_complexity)
        .Field("_levelIndexRegenerated", &LevelStorage::_levelIndexRegenerated);
}
