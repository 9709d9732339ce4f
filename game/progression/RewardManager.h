#pragma once
// The reward catalogue: every reward by key, built from the RewardsConfig asset at
// start-up, with unlocking. A newly unlocked sneaker or skin is worn at once.
#include <map>
#include <memory>
#include <optional>

#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"
#include "game/progression/Reward.h"

class RewardManager {
public:
    /// Raised with the key when a reward becomes unlocked, before it is worn.
    static inline Event<RewardKey> RewardUnlocked;

    /// Builds the catalogue (the progress store must be loaded).
    static void Init();

    /// Unlocks a locked reward and wears it if it is a sneaker or a skin.
    static void UnlockReward(RewardKey key);

    /// An unlock stored but not yet told (see CommitUnlock).
    struct Unlock {
        RewardKey Key;
        bool Worn;  // the selection changed with it
    };
    /// Unlocks and wears a locked reward in one store commit (with whatever the caller's
    /// batch holds), telling no one yet: a shop draw stores its prize at the press and shows
    /// it when the flashing ends (AnnounceUnlock). Nothing, with UnlockReward's error
    /// lines, when the key is unknown or already owned.
    static std::optional<Unlock> CommitUnlock(RewardKey key);
    /// Raises what UnlockReward raises for a stored unlock: RewardUnlocked, then the
    /// selection's change.
    static void AnnounceUnlock(const Unlock& unlock);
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

    static inline std::map<RewardKey, std::unique_ptr<Reward>> _rewards;
};
