#include "game/progression/BoxRewardController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/PlayerData.h"
#include "game/progression/RewardManager.h"

namespace {

// A stored progress may be anything a damaged store holds: the sums stay in range.
int Clamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Progress grows by 10 a level, saturating; a skip with no box left sets 999989.
constexpr int kMaxProgress = std::numeric_limits<int>::max();

}  // namespace

void BoxRewardController::Init() {
    _boxRewards = RewardsConfig::Instance().GetBoxRewards();
    SetCurrentProgress(PlayerData::ClampLoaded(
        KeyBoxRewardProgress, Prefs::GetInt(KeyBoxRewardProgress, 0), 0, kMaxProgress));
}

void BoxRewardController::SetCurrentProgress(int value) {
    _currentProgress = value;
    Prefs::SetInt(KeyBoxRewardProgress, value);
    Prefs::Save();
    BoxRewardProgressChanged.Raise(value);
}

int BoxRewardController::GetNextProgress() {
    return Clamped(std::int64_t{_currentProgress} + StepAddProgress);
}

// The pointer leads into _boxRewards and holds only until Init or Reset replaces that list.
const BoxRewards* BoxRewardController::FindReward() {
    for (const BoxRewards& entry : _boxRewards)
        if (!RewardManager::IsRewardUnlocked(entry.Key)) return &entry;
    return nullptr;
}

bool BoxRewardController::HasNextReward() {
    return FindReward() != nullptr;
}

int BoxRewardController::GetCountGemsToNextReward() {
    const BoxRewards* next = FindReward();
    if (!next) return kNoReward;
    // Subtracts in 64 bits: 10 levels minus a stored -2147483648 gives 2147483658, which is
    // clamped to 2147483647 instead of overflowing.
    return Clamped(std::int64_t{next->CountLevelsToOpen} - _currentProgress);
}

bool BoxRewardController::IsRewardReady() {
    return HasNextReward() && GetNextProgress() >= GetCountGemsToNextReward();
}

void BoxRewardController::ClaimReward() {
    const BoxRewards* next = FindReward();
    if (!next) {
        Log::Error("Награда не найдена нечего получать");
        return;
    }
    // The prize and the progress reset are one commit: never a prize with the progress
    // kept (the next box would come early), nor the reset without the prize.
    Prefs::Batch batch;
    RewardManager::UnlockReward(next->Key);
    ResetProgress();
}

void BoxRewardController::ResetProgress() {
    SetCurrentProgress(0);
}

void BoxRewardController::UpdateProgress() {
    SetCurrentProgress(GetNextProgress());
}

void BoxRewardController::CommitProgressStep() {
    Prefs::SetInt(KeyBoxRewardProgress, GetNextProgress());
    Prefs::Save();
}

void BoxRewardController::UpdateProgressSkipButton() {
    const int toNext = GetCountGemsToNextReward();
    if (_currentProgress < toNext)
        SetCurrentProgress(Clamped(std::int64_t{toNext} - StepAddProgress));
    else
        UpdateProgress();
}

void BoxRewardController::Reset() {
    _currentProgress = 0;
    _boxRewards.clear();
    BoxRewardProgressChanged.Clear();
}
