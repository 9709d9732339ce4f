#pragma once
// Moments the player hears (and may feel) that no other event tells: raised where they
// happen, in the world and on the screens, heard by the game's sounds. Raising one
// changes nothing in the race.
#include "engine/core/Event.h"
#include "engine/core/Vector.h"

struct FeedbackEvents {
    /// An obstacle's warning shake begins (its shaken part's position).
    static inline eng::Event<eng::Vector3> ObstacleShook;
    /// A cannon fires (the cannon's position), and its ball lands (the ball's).
    static inline eng::Event<eng::Vector3> CannonFired;
    static inline eng::Event<eng::Vector3> CannonBallLanded;
    /// A crumbling platform cracks under a first step, then collapses.
    static inline eng::Event<eng::Vector3> PlatformCracked;
    static inline eng::Event<eng::Vector3> PlatformCollapsed;
    /// A checkpoint platform becomes active (its position).
    static inline eng::Event<eng::Vector3> CheckpointReached;
    /// A screen's button is pressed (a click that counts).
    static inline eng::Event<> ButtonPressed;
    /// A flying gem reaches its counter (how many are still in flight).
    static inline eng::Event<int> GemLanded;
    /// The shop's draw moves its highlight, and lands on the prize.
    static inline eng::Event<> ShopDrawTicked;
    static inline eng::Event<> ShopPrizeShown;
    /// A chest of the chest room opens.
    static inline eng::Event<> ChestOpened;

    /// Ends every listening (a test's listener must not reach the next test).
    static void Reset() {
        ObstacleShook.Clear();
        CannonFired.Clear();
        CannonBallLanded.Clear();
        PlatformCracked.Clear();
        PlatformCollapsed.Clear();
        CheckpointReached.Clear();
        ButtonPressed.Clear();
        GemLanded.Clear();
        ShopDrawTicked.Clear();
        ShopPrizeShown.Clear();
        ChestOpened.Clear();
    }
};
