/*
 * Builds a map of Reward objects from the authored records and unlocks them in two halves:
 * CommitUnlock changes and stores the state, AnnounceUnlock raises the events. UnlockReward runs
 * both in a row. Init has to come first, because a lookup in the empty map logs an error and finds
 * nothing.
 */
#include "game/progression/RewardManager.h"

#include "game/config/RewardsConfig.h"
#include "game/core/PlayerData.h"

void RewardManager::Init() {
    CashRewards();
}

void RewardManager::CashRewards() {
    // Destroys the old Reward objects, so pointers from GetReward do not outlive a rebuild.
    _rewards.clear();
    for (const RewardConfig& config : RewardsConfig::Instance().GetAllRewardsConfig()) {
        // The first record of a repeated key wins. The test comes before construction because
        // Reward's constructor already writes to the store.
        if (_rewards.contains(config.Key)) {
            Log::Error("Награды содержат одинаковые ключи " + RewardKeyName(config.Key));
            continue;
        }
        _rewards.emplace(config.Key, std::make_unique<Reward>(config));
    }
    // Every reward's state in one commit (a first start writes them all).
    Prefs::Save();
}

Reward* RewardManager::Find(RewardKey key) {
    if (auto it = _rewards.find(key); it != _rewards.end()) return it->second.get();
    Log::Error("Награда с ключом " + RewardKeyName(key) + " не найдена");
    return nullptr;
}

void RewardManager::UnlockReward(RewardKey key) {
    if (const std::optional<Unlock> unlock = CommitUnlock(key)) AnnounceUnlock(*unlock);
}

std::optional<RewardManager::Unlock> RewardManager::CommitUnlock(RewardKey key) {
    Reward* reward = Find(key);
    if (!reward) return std::nullopt;
    if (reward->IsUnlock()) {
        // The preposition is a Latin c here, unlike the not-found line.
        Log::Error("Награда c ключем " + RewardKeyName(key) + " уже была разблокирована");
        return std::nullopt;
    }
    // Owned and worn reach the store together.
    Prefs::Batch batch;
    reward->SetIsUnlock(true);
    // Crystal prizes never reach StoreSelection, so their Worn is false.
    const bool worn = !IsCrystalRewardKey(key) && PlayerData::StoreSelection(key);
    return Unlock{key, worn};
}

void RewardManager::AnnounceUnlock(const Unlock& unlock) {
    RewardUnlocked.Raise(unlock.Key);
    if (unlock.Worn) PlayerData::AnnounceSelection(unlock.Key);
}

bool RewardManager::IsRewardUnlocked(RewardKey key) {
    // An unknown key reads as locked, with Find's error line.
    const Reward* reward = Find(key);
    return reward && reward->IsUnlock();
}

Reward* RewardManager::GetReward(RewardKey key) {
    return Find(key);
}

void RewardManager::Reset() {
    _rewards.clear();
    RewardUnlocked.Clear();
}
