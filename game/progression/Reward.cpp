#include "game/progression/Reward.h"

Reward::Reward(const RewardConfig& config) : _rewardConfig(config) {
    if (_rewardConfig.IsUnlock) {
        SetIsUnlock(true);
        return;
    }
    // Anything but 1 is locked and is written back as 0.
    SetIsUnlock(Prefs::GetInt(RewardKeyName(Key()), 0) == 1);
    IsUnlockChanged.Raise(_isUnlock);
}

void Reward::SetIsUnlock(bool value) {
    _isUnlock = value;
    Prefs::SetInt(RewardKeyName(Key()), value ? 1 : 0);
    Prefs::Save();
    IsUnlockChanged.Raise(value);
}
