#pragma once
// Which press belongs to the UI: the frame hub filters the pointer through it, the buttons
// claim their presses, and a resumed race lets the next finger walk again.

/// A press that began on a button is the button's: the walker does not step for it, from
/// the frame it goes down until the pointer is released (a pause button pressed during a
/// race, a gear pressed on the waiting screen).
class PressGuard {
public:
    /// The press now held belongs to the UI until it is released.
    static void ClaimPress() { _claimed = true; }
    /// The held state the walkers see: not held while the press is claimed; a release
    /// ends the claim.
    static bool Filter(bool held) {
        if (!held) _claimed = false;
        return held && !_claimed;
    }
    static bool IsClaimed() { return _claimed; }
    static void Reset() { _claimed = false; }

private:
    static inline bool _claimed = false;
};
