#pragma once
// Progress towards the gift box of the finish screen: ten points per continued level,
// persisted, and the next reward of the authored box sequence that is still locked.
#include <vector>

#include "game/config/EngineTypes.h"
#include "game/config/RewardsConfig.h"

class BoxRewardController {
public:
    static constexpr int StepAddProgress = 10;  // progress per level
    static constexpr const char* KeyBoxRewardProgress = "BoxRewardProgress";
    static constexpr int kNoReward = 999999;  // the count to the next reward when none is left

    /// Raised with the new progress on every set.
    static inline Event<int> BoxRewardProgressChanged;

    /// Takes the sequence from RewardsConfig and loads the stored progress (the
    /// reward catalogue must be built).
    static void Init();

    /// Progress towards the box, from 0.
    static int CurrentProgress() { return _currentProgress; }
    /// The progress after one more level.
    static int GetNextProgress();
    /// Whether some entry of the sequence still holds a locked reward.
    static bool HasNextReward();
    /// The next entry's CountLevelsToOpen minus the progress; kNoReward when none is left.
    static int GetCountGemsToNextReward();
    /// Whether the box can be claimed on this finish screen.
    static bool IsRewardReady();
    /// Unlocks the next entry's reward and starts the progress again.
    static void ClaimReward();
    static void ResetProgress();
    /// One level's step of progress.
    static void UpdateProgress();
    /// Stores the step UpdateProgress will add while the value here stays as it is, for a
    /// finish screen whose box is not ready (its only way on adds the step): a kill on the
    /// screen keeps the finished level's step. Any later set stores its own value.
    static void CommitProgressStep();
    /// A completed skip: straight to one step before the box, or one step more.
    static void UpdateProgressSkipButton();

    /// The entry the box holds now: the first whose reward is locked (null: none left).
    static const BoxRewards* FindReward();

    /// Empty sequence, progress 0, subscribers dropped (tests).
    static void Reset();

private:
    static void SetCurrentProgress(int value);

    static inline int _currentProgress = 0;
    static inline std::vector<BoxRewards> _boxRewards;
};
