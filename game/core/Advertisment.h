#pragma once
// The ad placement keys the rewarded and interstitial offers are named by, and the
// level and death reports. No ad service runs in this game: the operations that would
// show an ad do nothing, and the level and death reports go to analytics as app events.
class Advertisment {
public:
    // Placement keys (names only).
    static constexpr const char* KeyLevelComplete = "ad_interstitial_level_completed";
    static constexpr const char* KeyLevelFailed = "ad_interstitial_level_failed";
    static constexpr const char* KeyChestRoomKey = "ad_rewarded_chestRoom";
    static constexpr const char* KeyRevive = "ad_rewarded_revive";
    static constexpr const char* KeySkip = "ad_rewarded_skip";
    static constexpr const char* KeyPickupBonusCrystals = "ad_rewarded_claim_bonus_crystals";
    static constexpr const char* KeyBootsReward = "ad_rewarded_bootsReward";
    static constexpr const char* EventReviveSkip = "revive_skip";
    static constexpr const char* KeyNotPickupBonusCrystals =
        "ad_interstitial_not_claim_bonus_crystals";

    // App event names and their one parameter.
    static constexpr const char* EventLevelFailed = "LevelFailed";
    static constexpr const char* EventLevelComplete = "LevelComplete";
    static constexpr const char* EventPlayerDead = "PlayerDeadEvent";
    static constexpr const char* ParamLevelIndex = "levelIndex";

    /// A level starts (number: the analytics level index). Nothing is reported.
    static void LevelStarted(int number);
    /// A normal level lost: "LevelFailed", then the failure death counter goes to 0.
    static void LevelFailed(int number);
    /// A level won (or a bonus level lost): "LevelComplete", then both death counters go to 0.
    static void LevelComplete(int number);
    /// The player's walker died (not a portal): "PlayerDeadEvent", then the death counters count
    /// it.
    static void PlayerDeadEvent(int levelNumber);
    /// Revival declined. Nothing is reported.
    static void ReviveSkip(int levelNumber);
    /// Would ask for a rating; nothing.
    static void ShowRateUs();
    /// Would show a banner; nothing.
    static void ShowBanner();
};
