/*
 * Runs a race from spawning the level to the screen that follows it. GameStart builds the level,
 * has the walkers placed and asks for the race screen; a finish or defeat reports the result,
 * stops the race and asks for the next screen. Walkers and screens are reached mostly by raising
 * events, so the order of the raises is the order of the work. Restarting keeps the level, while
 * moving on tears it down and goes through GameStart again.
 */
#include "game/core/GameController.h"

#include "game/core/Advertisment.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/FinishEvents.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"

HOPLANE_REGISTER_COMPONENT(GameController)

void GameController::Reflect(FieldList<GameController>& f) {
    f.Field("_bootsContainer", &GameController::_bootsContainer)
        .Field("_levelContainer", &GameController::_levelContainer);
}

void GameController::Awake() {
    _instance = this;
    _gameFinished = FinishEvents::GameFinished.Listen(&GameController::GameFinished);
}

void GameController::Start() {
    // By now the hub's start-up has run: creation hooks all come before first frames.
    Routines::Delay(this, kFirstLevelDelay, [] { GameStart(false); });
}

void GameController::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

// The flag is stored before the raise, so listeners read the new state. An unchanged value raises
// again, so listeners must bear repeats: one AIFinished can raise GameStopped twice.
void GameController::SetIsGameStarted(bool value) {
    _isGameStarted = value;
    if (value)
        GameStarted.Raise();
    else
        GameStopped.Raise();
}

Sneaker* GameController::GetNextSneakerToStep() {
    Sneaker* next = nullptr;
    // A question asked by event: a listener writes its answer into next. With no answer the result
    // is null, and with several the last one written stands.
    NextSneakerAsked.Raise(next);
    return next;
}

Transform* GameController::BootsContainer() {
    GameController* gc = _instance.Get();
    return gc ? gc->_bootsContainer.Get() : nullptr;
}

Transform* GameController::LevelContainer() {
    GameController* gc = _instance.Get();
    return gc ? gc->_levelContainer.Get() : nullptr;
}

void GameController::GameStart(bool startGameplay) {
    // A level started some other way than by moving on plays where the game stands.
    PlayerData::DropMoveOn();
    Advertisment::LevelStarted(PlayerData::AnalyticsLevelIndex());
    LevelStarting.Raise();  // before the level: a bonus level recolours again
    LevelGenerator::Generate(LevelContainer());
    if (LevelGenerator::CurrentLevel)
        GetNewBoots();
    else
        Log::Error("No level was spawned, so no walker is placed");
    ScreenDue.Raise(RaceScreen::Game);
    // With false the level stands ready but the race waits for StartGameplay.
    if (startGameplay) SetIsGameStarted(true);
}

void GameController::GetNewBoots() {
    // The walkers must exist before BootsSpawned goes out, because FinishController then reads
    // both walker lists to register them. Swapped, it would find the lists that DeatroyAllBoots
    // emptied.
    WalkersDue.Raise();
    BootsSpawned.Raise();
}

void GameController::StartGameplay() {
    SetIsGameStarted(true);
}

void GameController::GameFinished(SneakersParent* sneakersParent) {
    (void)sneakersParent;
    // The level number is read before PlayerFinished is raised, so a listener that moves progress
    // on cannot change what is reported.
    Advertisment::LevelComplete(PlayerData::AnalyticsLevelIndex());
    PlayerFinished.Raise();
    SetIsGameStarted(false);
    StopAllSneakerparents();
    ScreenDue.Raise(LevelGenerator::IsBonusLevelSpawned ? RaceScreen::BonusFinish
                                                        : RaceScreen::Finish);
}

void GameController::StopAllSneakerparents() {
    WalkersStopping.Raise();
}

void GameController::AIFinished(bool isShake) {
    // A lost bonus level still counts as completed.
    if (LevelGenerator::IsBonusLevelSpawned)
        Advertisment::LevelComplete(PlayerData::AnalyticsLevelIndex());
    else
        Advertisment::LevelFailed(PlayerData::AnalyticsLevelIndex());
    ScreenDue.Raise(RaceScreen::Defeat);
    if (GameController* gc = _instance.Get())
        gc->StartRoutine([]() -> Routine {
            // Stops the race once more at the end of the frame, which also undoes a start made
            // later in this frame. The lambda is a temporary that is gone when the routine
            // resumes, so it must capture nothing.
            co_await EndOfFrame{};
            SetIsGameStarted(false);
        }());
    if (isShake) PlayerDead.Raise();
    SetIsGameStarted(false);
}

void GameController::RestartLevel() {
    SetIsGameStarted(false);
    // The old walkers go back before new ones are asked for, or both sets would share the lists.
    // GameStart is not used, so LevelStarting is not raised for a restart.
    DeatroyAllBoots();
    GetNewBoots();
    LevelGenerator::RestartLevel();
    ScreenDue.Raise(RaceScreen::Game);
}

void GameController::NextLevelButtonCLick() {
    // The bonus flag describes the level just played, so it is read before DestroyLevel takes that
    // level away.
    PlayerData::MoveOn(LevelGenerator::IsBonusLevelSpawned);
    DestroyLevel();
    GameStart(false);
}

void GameController::CommitNextLevel() {
    PlayerData::CommitMoveOn(LevelGenerator::IsBonusLevelSpawned);
}

void GameController::DestroyLevel() {
    DeatroyAllBoots();
    LevelGenerator::Destroy();
}

void GameController::DeatroyAllBoots() {
    // Raised while both lists are still filled, so listeners can go through them to take the
    // walkers back.
    WalkersReturning.Raise();
    _playerSneakerParents.clear();
    _aiSneakerParents.clear();
}

void GameController::Dead(Sneaker* sneaker, bool isPortal, Portal* portal) {
    SneakerDead.Raise(sneaker, isPortal, portal);
}

void GameController::AiDead(Sneaker* sneaker, bool isPortal, Portal* portal) {
    AiSneakerDead.Raise(sneaker, isPortal, portal);
}

void GameController::StandDown() {
    // Destroyed at once, not at the end of the frame as with the hub's DestroyLevel.
    if (GameController* gc = _instance.Get()) Scene::DestroyImmediate(gc->GetGameObject());
}

void GameController::Reset() {
    _instance.Reset();
    // Set directly, so GameStopped is not raised.
    _isGameStarted = false;
    _playerSneakerParents.clear();
    _aiSneakerParents.clear();
    GameStarted.Clear();
    GameStopped.Clear();
    // This also drops FinishController's subscription, so its Init must run again before walkers
    // are registered.
    BootsSpawned.Clear();
    PlayerBoosterController.Clear();
    PlayerDead.Clear();
    PlayerDeadShake.Clear();
    SneakerDead.Clear();
    AiSneakerDead.Clear();
    WalkersDue.Clear();
    WalkersStopping.Clear();
    WalkersReturning.Clear();
    NextSneakerAsked.Clear();
    LevelStarting.Clear();
    PlayerFinished.Clear();
    ScreenDue.Clear();
}
