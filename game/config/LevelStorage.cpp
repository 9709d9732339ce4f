#include "game/config/LevelStorage.h"

#include <map>

namespace {

LevelRef::Check g_check = nullptr;

// A level listed twice (say, as a normal and a bonus level) is checked, and
// reported, once.
bool Usable(const std::shared_ptr<const Template>& tmpl) {
    static std::map<const Template*, std::pair<std::weak_ptr<const Template>, bool>> checked;
    if (auto it = checked.find(tmpl.get()); it != checked.end() && !it->second.first.expired())
        return it->second.second;
    std::string where, reason = "no level check is set up";
    const bool ok = g_check && g_check(*tmpl, where, reason);
    if (!ok) {
        eng::ReadContext at;
        at.file = tmpl->file;
        at.where = where;
        at.Error(reason + "; level skipped");
    }
    // Levels let go and read again are new templates: the old ones' entries go.
    std::erase_if(checked, [](const auto& entry) { return entry.second.first.expired(); });
    checked[tmpl.get()] = {tmpl, ok};
    return ok;
}
}  // namespace

struct LevelRef::Slot {
    bool read = false;
    bool fromFile = false;                 // read from its file by name (may be read again)
    std::shared_ptr<const Template> tmpl;  // null once read: the level cannot be played
};

LevelRef::LevelRef(std::string levelName)
    : name(std::move(levelName)), _slot(std::make_shared<Slot>()) {
    _slot->fromFile = true;
}

LevelRef::LevelRef(std::string levelName, std::shared_ptr<const Template> loaded)
    : name(std::move(levelName)), _slot(std::make_shared<Slot>()) {
    _slot->read = true;
    _slot->tmpl = std::move(loaded);
}

const std::shared_ptr<const Template>& LevelRef::Get() const {
    static const std::shared_ptr<const Template> kNone;
    if (!_slot) return kNone;
    if (!_slot->read) {
        _slot->read = true;
        // A failed read is remembered by the template cache and here: one error line.
        auto tmpl = Templates::LoadLevel(name);  // logs why when it cannot be read
        if (tmpl && Usable(tmpl)) _slot->tmpl = std::move(tmpl);
    }
    return _slot->tmpl;
}

void LevelRef::SetCheck(Check check) {
    g_check = check;
}

bool LevelRef::Read() const {
    return _slot && _slot->read;
}

bool LevelRef::Release() const {
    if (!_slot || !_slot->fromFile || !_slot->read || !_slot->tmpl) return false;
    _slot->tmpl.reset();
    _slot->read = false;
    Templates::ForgetLevel(name);
    return true;
}

bool ReadValue(const Json& j, LevelRef& out, eng::ReadContext& ctx) {
    if (!j.IsString()) return false;
    (void)ctx;
    out = LevelRef(j.AsString());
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
        // A refused name or a missing file is known without reading the level: such an
        // entry leaves its lists now, with one error line however often it is listed.
        std::map<std::string, bool> there;
        auto drop = [&there](std::vector<LevelRef>& list) {
            std::erase_if(list, [&there](const LevelRef& r) {
                auto [it, fresh] = there.try_emplace(r.name, false);
                if (fresh) it->second = Assets::Exists("levels", r.name);
                return !it->second;
            });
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
