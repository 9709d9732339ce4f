#pragma once
// The player's progress: level number, positions in the level lists, crystal
// balance, selected sneaker and skin, and the analytics level counter. Loaded once
// at start-up; every change rewrites all seven keys and flushes the store.
#include <optional>

#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"

class PlayerData {
public:
    // Persisted keys, spelled as stored progress expects them: the crystal key starts
    // with the Cyrillic capital Es (U+0421), the bonus key with one space.
    static constexpr const char* KeyCurrentLevel = "levelIndex";
    static constexpr const char* KeyCurrentLevelIndexGenerator = "indexGenerator";
    static constexpr const char* KeyCountСrystals = "\u0421rystal";
    static constexpr const char* KeySneakerSelected = "SneakerSelected";
    static constexpr const char* KeySkinSelected = "SkinSelected";
    static constexpr const char* KeyBonusLevelIndexGenerated = " BonusLevelIndexGenerated";
    static constexpr const char* KeyAnalyticsLevelIndex = "AnalyticsLevelIndex";

    /// New level number, after the write.
    static inline Event<int> CurrentLevelChanged;
    /// New crystal balance, before the write.
    static inline Event<int> CountСrystalsChanged;
    /// New sneaker, after the write.
    static inline Event<RewardKey> SneakerSelectedChanged;
    /// New skin, after the write.
    static inline Event<RewardKey> SkinSelectedChanged;

    /// Loads every value (correcting out-of-range indices), announces them, writes them back.
    static void Init();

    /// The level number shown to the player, from 1.
    static int CurrentLevel() { return _currentLevel; }
    static void SetCurrentLevel(int value);
    /// Position in the level list of the difficulty in use; wraps to the replay index.
    static int CurrentLevelIndexGenerator() { return _currentLevelIndexGenerator; }
    static void SetCurrentLevelIndexGenerator(int value);
    /// The crystal balance. The game pays and prices only through the Wallet, which owns it;
    /// the setter is its store (and a test's way to lay out a balance).
    static int CountСrystals() { return _countСrystals; }
    static void SetCountСrystals(int value);
    /// The sneaker the player wears.
    static RewardKey SneakerSelected() { return static_cast<RewardKey>(_sneakerSelected); }
    static void SetSneakerSelected(RewardKey value);
    /// The body skin the player wears.
    static RewardKey SkinSelected() { return static_cast<RewardKey>(_skinSelected); }
    static void SetSkinSelected(RewardKey value);
    /// Position in the bonus level list; out of range becomes 0.
    static int BonusLevelIndexGenerated() { return _bonusLevelIndexGenerated; }
    static void SetBonusLevelIndexGenerated(int value);
    /// Levels played, from 1 (the analytics "levelIndex").
    static int AnalyticsLevelIndex() { return _analyticsLevelIndex; }
    static void SetAnalyticsLevelIndex(int value);

    /// Wears a sneaker or skin (stored at once) without raising its selection event; false
    /// when it was worn already. A shop draw shows its prize later (AnnounceSelection).
    static bool StoreSelection(RewardKey key);
    /// Raises the selection event of key's kind with the value worn now.
    static void AnnounceSelection(RewardKey key);

    /// Stores the level counters as moving on from the level in play will leave them (a
    /// bonus level moves its own index, any other the level number and the list position;
    /// the analytics count moves either way), while the values here stay until MoveOn.
    /// A finished level's outcome is saved with it, so a kill on its end screen does not
    /// play and pay the level again. Nothing when already stored.
    static void CommitMoveOn(bool fromBonus);
    /// Moves the counters on (to what CommitMoveOn stored, if it ran), in one commit.
    static void MoveOn(bool fromBonus);
    /// Forgets a stored move-on: the store holds the values here again.
    static void DropMoveOn();
    static bool IsMoveOnCommitted() { return _ahead.has_value(); }

    /// A counter as loaded, within [lo, hi]: a value outside (a hand-edited or damaged
    /// store) is clamped with one error line naming its key.
    static int ClampLoaded(const char* key, int value, int lo, int hi);
    /// The same for an index whose list starts again when it is left: a value outside
    /// [lo, hi] becomes `instead`, with the line.
    static int ResetLoaded(const char* key, int value, int lo, int hi, int instead);

    /// Writes all seven keys and flushes the store.
    static void Save();
    /// Values back to before loading, subscribers dropped (tests).
    static void Reset();

private:
    struct Counters {
        int level, generator, bonus, analytics;
    };
    static Counters MovedOn(bool fromBonus);
    static int WrapGeneratorIndex(int value);
    static int WrapBonusIndex(int value);

    static inline int _currentLevel = 1;
    static inline int _currentLevelIndexGenerator = 0;
    static inline int _countСrystals = 0;
    static inline int _sneakerSelected = static_cast<int>(RewardKey::Boots1);
    static inline int _skinSelected = static_cast<int>(RewardKey::SkinNone);
    static inline int _bonusLevelIndexGenerated = 0;
    static inline int _analyticsLevelIndex = 0;
    static inline std::optional<Counters> _ahead;  // the store's counters, when moved on
};
