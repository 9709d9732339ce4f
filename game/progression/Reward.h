#pragma once
// One catalogue entry at run time: its authored record and whether the player owns
// it. Ownership is persisted under the key's name ("Boots1") as 1 (owned) or 0.
#include <string>

#include "game/config/EngineTypes.h"
#include "game/config/RewardsConfig.h"

class Reward {
public:
    /// Raised with the value on every set of IsUnlock, after the write.
    Event<bool> IsUnlockChanged;

    /// Takes ownership from the record, or else from the stored value (only 1 owns).
    explicit Reward(const RewardConfig& config);
    Reward(const Reward&) = delete;
    Reward& operator=(const Reward&) = delete;

    /// Whether the player owns it.
    bool IsUnlock() const { return _isUnlock; }
    /// Stores the value, writes its key and flushes the store, then raises IsUnlockChanged.
    /// Sets and saves (one commit).
    void SetIsUnlock(bool value);

    const RewardConfig& Config() const { return _rewardConfig; }
    RewardKey Key() const { return _rewardConfig.Key; }
    ::RewardType RewardType() const { return _rewardConfig.RewardType; }
    const std::string& Mesh() const { return _rewardConfig.Mesh; }
    const std::string& Texture() const { return _rewardConfig.Texture; }
    const std::string& Visualize() const { return _rewardConfig.Visualize; }
    Color LineColor() const { return _rewardConfig.LineColor; }

private:
    void Write(bool value);  // sets and writes, without saving
    RewardConfig _rewardConfig;
    bool _isUnlock = false;
};
