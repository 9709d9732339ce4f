#include "game/config/LevelStorage.h"

bool ReadValue(const Json& j, LevelRef& out, eng::ReadContext& ctx) {
    if (!j.IsString()) return false;
    std::string name = j.AsString();
    auto tmpl = Templates::LoadLevel(name);
    if (!tmpl) {
        ctx.Error("level not loaded: " + name);
        return false;
    }
    out.name = std::move(name);
    out.tmpl = std::move(tmpl);
    return true;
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
