/*
 * Holds the progress in static members and mirrors it to Prefs. Init reads, corrects, announces
 * and writes back the values, and after that each setter changes memory and calls Save. The level
 * counters can also advance in two steps: CommitMoveOn puts the next ones in _ahead and in the
 * store while the getters still answer for the level in play, then MoveOn brings memory up to them
 * or DropMoveOn restores the store. Save looks at _ahead first, so an unrelated change in between
 * cannot undo the committed step.
 */
#include "game/core/PlayerData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/config/LevelStorage.h"
#include "game/core/LevelCasher.h"

void PlayerData::Init() {
    _sneakerSelected = Prefs::GetInt(KeySneakerSelected, static_cast<int>(RewardKey::Boots1));
    _currentLevel = Prefs::GetInt(KeyCurrentLevel, 1);
    _currentLevelIndexGenerator = Prefs::GetInt(KeyCurrentLevelIndexGenerator, 0);
    _countСrystals = Prefs::GetInt(KeyCountСrystals, 0);
    _skinSelected = Prefs::GetInt(KeySkinSelected, static_cast<int>(RewardKey::SkinNone));
    _bonusLevelIndexGenerated = Prefs::GetInt(KeyBonusLevelIndexGenerated, 0);
    _analyticsLevelIndex = Prefs::GetInt(KeyAnalyticsLevelIndex, 1);

    // Counts a hand or a damaged store put out of range come back into it. The balance
    // saturates at the int maximum, so only its floor can be crossed.
    constexpr int kMax = std::numeric_limits<int>::max();
    // A stored balance of -5 becomes 0 and a stored level of 0 becomes 1, each with its error
    // line.
    _countСrystals = ClampLoaded(KeyCountСrystals, _countСrystals, 0, kMax);
    _currentLevel = ClampLoaded(KeyCurrentLevel, _currentLevel, 1, kMax);
    _analyticsLevelIndex = ClampLoaded(KeyAnalyticsLevelIndex, _analyticsLevelIndex, 1, kMax);
    // The selections are a sneaker's and a skin's reward keys; anything else is worn as the
    // default.
    _sneakerSelected =
        ResetLoaded(KeySneakerSelected, _sneakerSelected, static_cast<int>(RewardKey::Boots1),
                    static_cast<int>(RewardKey::Boots9), static_cast<int>(RewardKey::Boots1));
    // The check compares enum numbers, so it relies on the order in RewardKey: a key inserted
    // between the two bounds would pass as a skin.
    _skinSelected =
        ResetLoaded(KeySkinSelected, _skinSelected, static_cast<int>(RewardKey::SkinNone),
                    static_cast<int>(RewardKey::FAKE), static_cast<int>(RewardKey::SkinNone));
    // A list may have become shorter since the value was stored (wrapped as on a set); a
    // negative index starts the list again.
    _currentLevelIndexGenerator =
        ClampLoaded(KeyCurrentLevelIndexGenerator, _currentLevelIndexGenerator, 0, kMax);
    // Must follow the clamp, because WrapGeneratorIndex lets a negative value through.
    _currentLevelIndexGenerator = WrapGeneratorIndex(_currentLevelIndexGenerator);
    const int bonusCount = static_cast<int>(LevelStorage::BonusLevels().size());
    // With no bonus levels the upper bound would be -1 and even a stored 0 would be logged as out
    // of range, so the check is skipped and the wrap below yields 0 silently.
    if (bonusCount > 0)
        _bonusLevelIndexGenerated = ResetLoaded(KeyBonusLevelIndexGenerated,
                                                _bonusLevelIndexGenerated, 0, bonusCount - 1, 0);
    _bonusLevelIndexGenerated = WrapBonusIndex(_bonusLevelIndexGenerated);

    // Raised once every value is corrected, so a listener that reads another getter sees its final
    // value.
    SneakerSelectedChanged.Raise(SneakerSelected());
    CurrentLevelChanged.Raise(_currentLevel);
    CountСrystalsChanged.Raise(_countСrystals);
    SkinSelectedChanged.Raise(SkinSelected());
    Save();
}

// Needs lo <= hi, as std::clamp does. The nearer bound is worked out first and used only if the
// range check fails.
int PlayerData::ClampLoaded(const char* key, int value, int lo, int hi) {
    return ResetLoaded(key, value, lo, hi, std::clamp(value, lo, hi));
}

// Both bounds are inclusive. Only the returned value is corrected; writing it back is left to the
// caller.
int PlayerData::ResetLoaded(const char* key, int value, int lo, int hi, int instead) {
    if (value >= lo && value <= hi) return value;
    Log::Error("The stored \"" + std::string(key) + "\" " + std::to_string(value) +
               " is out of its range " + std::to_string(lo) + " to " + std::to_string(hi) + "; " +
               std::to_string(instead) + " is used");
    return instead;
}

// An index past the end goes to the replay index, or to 0 if that is past the end too. With 10
// levels and a replay index of 4, 9 stays 9 and 10 becomes 4; with a replay index of 12, 10
// becomes 0.
int PlayerData::WrapGeneratorIndex(int value) {
    const int n = static_cast<int>(LevelCasher::GetLevels(LevelCasher::PlayedComplexity).size());
    if (value < n) return value;
    const int replay = LevelStorage::LevelIndexRegenerated();
    return replay > n - 1 ? 0 : replay;
}

int PlayerData::WrapBonusIndex(int value) {
    const int n = static_cast<int>(LevelStorage::BonusLevels().size());
    return (value < 0 || value >= n) ? 0 : value;
}

void PlayerData::SetCurrentLevel(int value) {
    if (value == _currentLevel) return;
    _currentLevel = value;
    Save();
    CurrentLevelChanged.Raise(value);
}

void PlayerData::SetCurrentLevelIndexGenerator(int value) {
    _currentLevelIndexGenerator = WrapGeneratorIndex(value);
    Save();
}

// Save writes the member, not the argument, so if a listener sets the balance again during the
// event, this outer write still stores the latest one.
void PlayerData::SetCountСrystals(int value) {
    if (value == _countСrystals) return;
    _countСrystals = value;
    CountСrystalsChanged.Raise(value);
    Save();
}

void PlayerData::SetSneakerSelected(RewardKey value) {
    if (static_cast<int>(value) == _sneakerSelected) return;
    _sneakerSelected = static_cast<int>(value);
    Save();
    SneakerSelectedChanged.Raise(value);
}

void PlayerData::SetSkinSelected(RewardKey value) {
    if (static_cast<int>(value) == _skinSelected) return;
    _skinSelected = static_cast<int>(value);
    Save();
    SkinSelectedChanged.Raise(value);
}

void PlayerData::SetBonusLevelIndexGenerated(int value) {
    _bonusLevelIndexGenerated = WrapBonusIndex(value);
    Save();
}

void PlayerData::SetAnalyticsLevelIndex(int value) {
    _analyticsLevelIndex = value;
    Save();
}

bool PlayerData::StoreSelection(RewardKey key) {
    // Any key that is not a skin lands in the sneaker slot, so callers must pass a sneaker or a
    // skin.
    int& worn = IsSkinRewardKey(key) ? _skinSelected : _sneakerSelected;
    if (worn == static_cast<int>(key)) return false;
    worn = static_cast<int>(key);
    Save();
    return true;
}

// The key only picks the event. If another sneaker was put on since StoreSelection, listeners get
// that later one.
void PlayerData::AnnounceSelection(RewardKey key) {
    if (IsSkinRewardKey(key))
        SkinSelectedChanged.Raise(SkinSelected());
    else
        SneakerSelectedChanged.Raise(SneakerSelected());
}

namespace {
// A counter one up, staying at INT_MAX once there.
int Next(int counter) {
    // Tested before adding, since overflowing a signed int is undefined behaviour.
    return counter < std::numeric_limits<int>::max() ? counter + 1 : counter;
}
}  // namespace

// Computes the next counters without touching the members. From level 7, generator 9, bonus 2 and
// analytics 12, with 10 levels, replay index 4 and 3 bonus levels, a normal level gives 8, 4, 2,
// 13 and a bonus level gives 7, 9, 0, 13.
PlayerData::Counters PlayerData::MovedOn(bool fromBonus) {
    Counters c{_currentLevel, _currentLevelIndexGenerator, _bonusLevelIndexGenerated,
               Next(_analyticsLevelIndex)};
    if (fromBonus) {
        c.bonus = WrapBonusIndex(Next(_bonusLevelIndexGenerated));
    } else {
        c.level = Next(_currentLevel);
        c.generator = WrapGeneratorIndex(Next(_currentLevelIndexGenerator));
    }
    return c;
}

void PlayerData::CommitMoveOn(bool fromBonus) {
    // The first commit stands: a second call, even with the other fromBonus, changes nothing.
    if (_ahead) return;
    _ahead = MovedOn(fromBonus);
    Save();
}

void PlayerData::MoveOn(bool fromBonus) {
    // Copied by value because the reset below destroys the stored one. After a commit fromBonus is
    // ignored, so memory ends up with what the store already holds.
    const Counters next = _ahead ? *_ahead : MovedOn(fromBonus);
    _ahead.reset();
    // One commit, and the setters' own events in their usual order.
    Prefs::Batch batch;
    // After a bonus level the number is normally unchanged and this returns without saving, which
    // is why the explicit Save below is needed.
    SetCurrentLevel(next.level);
    // Assigned directly because MovedOn has already wrapped the indices.
    _bonusLevelIndexGenerated = next.bonus;
    _currentLevelIndexGenerator = next.generator;
    _analyticsLevelIndex = next.analytics;
    Save();
}

void PlayerData::DropMoveOn() {
    if (!_ahead) return;
    // Cleared before Save, which would otherwise write the committed counters again.
    _ahead.reset();
    Save();
}

void PlayerData::Save() {
    // A move-on already stored stays stored whatever else changes meanwhile.
    const Counters stored = _ahead ? *_ahead
                                   : Counters{_currentLevel, _currentLevelIndexGenerator,
                                              _bonusLevelIndexGenerated, _analyticsLevelIndex};
    Prefs::SetInt(KeyCurrentLevel, stored.level);
    Prefs::SetInt(KeyCurrentLevelIndexGenerator, stored.generator);
    // The balance and the selections come from memory even while a move-on is committed, so
    // crystals gained on the end screen are stored as well.
    Prefs::SetInt(KeyCountСrystals, _countСrystals);
    Prefs::SetInt(KeySneakerSelected, _sneakerSelected);
    Prefs::SetInt(KeySkinSelected, _skinSelected);
    Prefs::SetInt(KeyBonusLevelIndexGenerated, stored.bonus);
    Prefs::SetInt(KeyAnalyticsLevelIndex, stored.analytics);
    Prefs::Save();
}

// Touches memory and subscribers only: the store keeps its values and no event is raised.
void PlayerData::Reset() {
    _currentLevel = 1;
    _currentLevelIndexGenerator = 0;
    _countСrystals = 0;
    _sneakerSelected = static_cast<int>(RewardKey::Boots1);
    _skinSelected = static_cast<int>(RewardKey::SkinNone);
    _bonusLevelIndexGenerated = 0;
    _analyticsLevelIndex = 0;
    _ahead.reset();
    CurrentLevelChanged.Clear();
    CountСrystalsChanged.Clear();
    SneakerSelectedChanged.Clear();
    SkinSelectedChanged.Clear();
}
