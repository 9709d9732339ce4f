#pragma once
// The crystal balance's one owner. Every payout and every price goes through here, with
// one saturating rule (a balance near the limit stays at it rather than wrapping round),
// and is written to the store at once: inside the caller's Prefs::Batch when it is part
// of a bigger outcome (a price with its prize, a key with its chest's crystals).
//
// The crystal counters on screen may lag behind the balance. A payout that a flight of
// gems shows is in the balance, and in the store, from the moment it is decided
// (PayShownLater); the gems then move it onto the counters one by one (Reveal). Shown()
// is what every crystal counter displays, again at each change of the balance
// (PlayerData::CountСrystalsChanged) and at each Revealed.
#include <cstdint>

#include "game/config/EngineTypes.h"

class Wallet {
public:
    /// Held-back crystals moved onto the counters; the argument is the new Shown().
    static inline Event<int> Revealed;

    /// Nothing held back from the counters (the balance itself is the progress store's).
    static void Init();

    /// The crystals the player owns (stored under the progress store's crystal key).
    static int Balance();
    /// What the crystal counters show: the balance less what is still on its way.
    static int Shown();
    /// Paid but not shown yet.
    static int Held() { return _held; }

    /// A sum as a balance: held at the limits of a 32-bit integer.
    static int Saturated(std::int64_t value);

    /// Pays amount (a negative one pays nothing), shown at once. Returns what was added.
    static int Pay(std::int64_t amount);
    /// Pays amount now; the counters show it only as Reveal releases it.
    static int PayShownLater(std::int64_t amount);
    /// Moves up to amount of what is held back onto the counters.
    static void Reveal(int amount);
    /// Everything paid shows.
    static void RevealAll();
    /// Takes price from the balance when it is there (false, and nothing changes, when not).
    static bool Spend(int price);

    /// Nothing held, no subscribers (tests).
    static void Reset();

private:
    static void SetBalance(int value);

    static inline int _held = 0;
};
