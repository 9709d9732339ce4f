#include "game/progression/Reward.h"

Reward::Reward(const RewardConfig& config) : _rewardConfig(config) {
    // Written, not saved: the catalogue saves all its rewards in one commit.
    if (_rewardConfig.IsUnlock) {
        Write(true);
        return;
    }
    // Anything but 1 is locked and is written back as 0.
    Write(Prefs::GetInt(RewardKeyName(Key()), 0) == 1);
    IsUnlockChanged.Raise(_isUnlock);
}

void Reward::Write(bool value) {
    _isUnlock = value;
    Prefs::SetInt(RewardKeyName(Key()), value ? 1 : 0);
    IsUnlockChanged.Raise(value);
}

void Reward::SetIsUnlock(bool value) {
    Write(value);
    Prefs::Save();
}
