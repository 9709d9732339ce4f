#pragma once
// The race flow: starts a level (spawn it, one walker on every lane, the race
// game screen), switches the race on and off, ends it when the player or a computer
// walker finishes, and moves on to the next level or restarts the current one.
// One scene component carries the two containers; everything else is static. The
// screens, the finish effect and the colour themes hear their turns (ScreenDue,
// PlayerFinished, LevelStarting) through the race's screen switching (game/flow).
#include <vector>

#include "game/config/EngineTypes.h"

class Road;
class Sneaker;
class SneakersParent;
class BoosterController;
class Portal;

/// The screens a turn of the race opens.
enum class RaceScreen { Game, Finish, BonusFinish, Defeat };

class GameController final : public Component {
public:
    const char* TypeName() const override { return "GameController"; }
    static void Reflect(FieldList<GameController>& f);

    /// Raised when the race flag is set to true (also when it already was).
    static inline Event<> GameStarted;
    /// Raised when the race flag is set to false (also when it already was).
    static inline Event<> GameStopped;
    /// All walkers of a level have been placed.
    static inline Event<> BootsSpawned;
    /// Right before BootsSpawned, with the first player walker's booster.
    static inline Event<BoosterController*> PlayerBoosterController;
    /// The race is lost: a computer walker finished first.
    static inline Event<> PlayerDead;
    /// A player death that shakes the camera.
    static inline Event<> PlayerDeadShake;
    /// A level is about to be generated (its colour theme applies first).
    static inline Event<> LevelStarting;
    /// The player's walker finished, before the race stops (the finish effect shows).
    static inline Event<> PlayerFinished;
    /// The turn opens a screen here: the game screen at a level's start and restart, the
    /// finish or bonus finish screen when the player wins, the defeat screen when not.
    static inline Event<RaceScreen> ScreenDue;

    /// Whether a race is running.
    static bool IsGameStarted() { return _isGameStarted; }
    /// Stores the flag, then raises GameStarted or GameStopped on every call.
    static void SetIsGameStarted(bool value);

    /// The walkers on player lanes and on computer lanes, in lane order.
    static std::vector<Ref<SneakersParent>>& PlayerSneakerParents() {
        return _playerSneakerParents;
    }
    static std::vector<Ref<SneakersParent>>& AiSneakerParents() { return _aiSneakerParents; }
    /// The sneaker the first player walker steps next, or null.
    static Sneaker* GetNextSneakerToStep();
    /// Reports the start, spawns the next level and its walkers, opens the game screen;
    /// starts the race at once when startGameplay.
    static void GameStart(bool startGameplay);
    /// The start tap: the race runs.
    static void StartGameplay();
    /// The player's walker finished: the race stops and the finish screen opens.
    static void GameFinished(SneakersParent* sneakersParent);
    /// The race is lost (isShake: a computer walker finished, not a declined revival).
    static void AIFinished(bool isShake);
    /// Fresh walkers on the start markers of the same level copy, which resets itself.
    static void RestartLevel();
    static void RestartButtonCLick() { RestartLevel(); }
    static void ForceRestartLevel() { RestartLevel(); }
    void RestartButtonCLickUI() { RestartLevel(); }
    /// Advances the stored counters and starts the next level.
    static void NextLevelButtonCLick();
    /// Stores the move to the next level that the continue buttons will make, at the moment
    /// the level's outcome is decided (its end screen opens with its payout), so a kill on
    /// the end screen does not play the level again.
    static void CommitNextLevel();
    static void ForceNextLevel() { NextLevelButtonCLick(); }
    /// Removes the walkers and the level copy.
    static void DestroyLevel();
    /// Returns every walker and empties both lists.
    static void DeatroyAllBoots();

    /// A sneaker of the player's / of a computer walker died (obstacles call these).
    static void Dead(Sneaker* sneaker, bool isPortal, Portal* portal);
    static void AiDead(Sneaker* sneaker, bool isPortal, Portal* portal);
    /// Raises PlayerDeadShake.
    static void PlayerDeadShakeInvoke() { PlayerDeadShake.Raise(); }

    /// A new walker under the walkers' container at a local position (not yet on a road).
    static SneakersParent* TakeWalker(Road* road, Vector3 localPosition);

    /// The editor-set containers of the instance (null without one).
    static Transform* BootsContainer();
    static Transform* LevelContainer();
    static GameController* Instance() { return _instance.Get(); }

    /// Takes the race flow out of the scene at once: for scenes and tools that spawn
    /// their own level and walkers under the hub (demo race, look scenes).
    static void StandDown();

    /// Forgets the instance, the flag, the walkers and every subscriber (tests).
    static void Reset();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static constexpr float kFirstLevelDelay = 0.01f;  // seconds after the first frame
    /// Fresh walkers kept ready per lane for the race's respawns.
    static constexpr int kPreparedRespawnsPerLane = 8;

private:
    static void GetNewBoots();
    static void StopAllSneakerparents();
    static void ReturnWalker(SneakersParent* walker);

    Ref<Transform> _bootsContainer;
    Ref<Transform> _levelContainer;
    Subscription _gameFinished;  // from creation to destruction

    static inline Ref<GameController> _instance;
    static inline bool _isGameStarted = false;
    static inline std::vector<Ref<SneakersParent>> _playerSneakerParents;
    static inline std::vector<Ref<SneakersParent>> _aiSneakerParents;
};
