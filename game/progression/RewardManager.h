#pragma once
// The reward catalogue: every reward by key, built from the RewardsConfig asset at
// start-up, with unlocking. A newly unlocked sneaker or skin is worn at once.
#include <map>
#include <memory>

#include "game/core/EngineTypes.h"
#include "game/progression/Reward.h"
#include "game/progression/RewardKey.h"

class RewardManager {
public:
    /// Raised with the key when a reward becomes unlocked, before it is worn.
    static inline Event<RewardKey> RewardUnlocked;

    /// Builds the catalogue (the progress store must be loaded).
    static void Init();

    /// Unlocks a locked reward and wears it if it is a sneaker or a skin.
    static void UnlockReward(RewardKey key);
    /// Whether the key is in the catalogue and unlocked.
    static bool IsRewardUnlocked(RewardKey key);
    /// The reward, or null (with an error line) when the key is not in the catalogue.
    static Reward* GetReward(RewardKey key);
    /// Every reward by key.
    static const std::map<RewardKey, std::unique_ptr<Reward>>& Rewards() { return _rewards; }

    /// Empty catalogue, subscribers dropped (tests).
    static void Reset();

private:
    static void CashRewards();
    static Reward* Find(RewardKey key);
    static void Activate(RewardKey key);

    static inline std::map<RewardKey, std::unique_ptr<Reward>> _rewards;
};
