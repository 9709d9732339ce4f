#include "game/flow/Services.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "engine/analytics/Analytics.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/data/Template.h"
#include "engine/physics/Physics.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/camera/CameraMover.h"
#include "game/config/LevelStorage.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/AnalyticsInit.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/GameController.h"
#include "game/core/GlobalTimer.h"
#include "game/core/InputController.h"
#include "game/core/LevelCasher.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerSettings.h"
#include "game/core/PointerSource.h"
#include "game/core/PoolObjects.h"
#include "game/core/QuillsetConfigLoader.h"
#include "game/core/RacePause.h"
#include "game/core/Wallet.h"
#include "game/flow/RaceFlow.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelSpawner.h"
#include "game/level/QuillConfigLoader.h"
#include "game/progression/BoxRewardController.h"
#include "game/progression/ChestRoomController.h"
#include "game/progression/RewardManager.h"
#include "game/screens/ButtonStates.h"
#include "game/screens/ChestRoomPage.h"
#include "game/screens/GamePage.h"
#include "game/screens/LevelProgressUI.h"
#include "game/screens/UITextController.h"
#include "game/sound/GameSounds.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/CheckPointController.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/GouseBodyDeadDetector.h"
#include "game/walkers/MovementAIController.h"
#include "game/walkers/MovementPlayerController.h"
#include "game/walkers/RaceWalkers.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/ColorChanger.h"
#include "game/world/VisibleController.h"

namespace Services {
namespace {

// The catalogue's levels pass the full level check before they play.
bool CheckLevel(const Template& level, std::string& where, std::string& reason) {
    LevelCheck::Problem problem;
    if (LevelCheck::Check(level, problem)) return true;
    where = std::move(problem.where);
    reason = std::move(problem.reason);
    return false;
}

// A walker's step controller: the computer's or the player's.
std::unique_ptr<BaseMovementController> MakeController(bool isAI, Sneaker* left, Sneaker* right,
                                                       std::shared_ptr<BoosterController> booster) {
    if (isAI) return std::make_unique<MovementAIController>(left, right, std::move(booster));
    return std::make_unique<MovementPlayerController>(left, right, std::move(booster));
}

// Subscribes fn to event once, however often the wiring runs.
template <class... Args>
void Hear(eng::Event<Args...>& event, void (*fn)(Args...)) {
    event.Remove(fn);
    event.Add(fn);
}

// The order is binding: later services read what earlier ones loaded (the generator
// reads the progress store and the catalogue's groups). A new service is one row in
// its place, with its Init and its Reset.
constexpr Service kServices[] = {
    // The analytics sink first; a reset puts back the sink that drops everything.
    {"AnalyticsInit", &AnalyticsInit::Init, [] { eng::Analytics::SetSink(nullptr); }},
    // The hub: it stores itself before walking this table; its statics reset here.
    {"ApplicationObserver", nullptr, &ApplicationObserver::Reset},
    {"TargetFrameRate", [] { eng::Time::SetTargetFrameRate(60); }, nullptr},
    {"TweenCapacity", [] { eng::Tweens::SetCapacity(125, 40); }, nullptr},
    // The settings (body model, difficulty, camera profile) come from the intro; a game
    // scene loaded without it applies the same fixed values here.
    {"QuillConfigLoader", &QuillConfigLoader::ApplyIfNotApplied, &QuillConfigLoader::Reset},
    {"QuillsetConfigLoader", nullptr, &QuillsetConfigLoader::Reset},
    {"PoolObjects", [] { PoolObjects::Instance()->Init(); }, &PoolObjects::Reset},
    {"AnalyticsEvents", &AnalyticsEvents::Init, &AnalyticsEvents::Reset},
    {"Reviver", &Reviver::Init, &Reviver::Reset},
    // The race flow's walkers: placed, stopped and returned as GameController turns.
    {"RaceWalkers", &RaceWalkers::Init, nullptr},
    {"PlayerData", &PlayerData::Init, &PlayerData::Reset},
    // Sound, music and vibration on or off, from the same store.
    {"PlayerSettings", &PlayerSettings::Init, &PlayerSettings::Reset},
    // The crystal balance's one owner (every payout and price), on the loaded balance.
    {"Wallet", &Wallet::Init, &Wallet::Reset},
    {"ButtonStates", &ButtonStates::Init, &ButtonStates::Reset},
    {"CrystalPickaper", &CrystalPickaper::Init, &CrystalPickaper::Reset},
    {"LevelCasher", &LevelCasher::Init, &LevelCasher::Reset},
    {"LevelGenerator", &LevelGenerator::Init, &LevelGenerator::Reset},
    {"InputController", &InputController::Init, &InputController::Reset},
    {"GlobalTimer", &GlobalTimer::Init, &GlobalTimer::Reset},
    {"GlobalTimer.StartTimer", &GlobalTimer::StartTimer, nullptr},
    {"ColorChanger", &ColorChanger::Init, &ColorChanger::Reset},
    {"VisibleController", &VisibleController::Init, &VisibleController::Reset},
    {"FinishController", &FinishController::Init, &FinishController::Reset},
    {"ChestRoomController", &ChestRoomController::Init, &ChestRoomController::Reset},
    {"RewardManager", &RewardManager::Init, &RewardManager::Reset},
    // The box progress and the chest room's prize list read the catalogue just built.
    {"BoxRewardController", &BoxRewardController::Init, &BoxRewardController::Reset},
    {"ChestRoomRewardConfigGenerator", &ChestRoomRewardConfigGenerator::Init,
     &ChestRoomRewardConfigGenerator::Reset},
    {"RacePause", &RacePause::Init, &RacePause::Reset},
    {"PressGuard", nullptr, &PressGuard::Reset},
    // The race controller's turns reach the screens, the finish effect and the themes.
    {"RaceFlow", &RaceFlow::Init, &RaceFlow::Reset},
    // Last: it listens to the events of the services above and starts the screens' music.
    {"GameSounds", &GameSounds::Init, &GameSounds::Reset},

    // State with no start-up step: only reset.
    {"GameController", nullptr, &GameController::Reset},
    {"PointerSource", nullptr, &PointerSource::Reset},
    {"BoosterController", nullptr, &BoosterController::Reset},
    {"CheckPointController", nullptr, &CheckPointController::Reset},
    {"CollisionController", nullptr, &CollisionController::Reset},
    {"SneakerMover.Step", nullptr, [] { SneakerMover::Step.Clear(); }},
    // A test's listener here outlived its test and ran in a later one's race.
    {"CameraMover.FinishViewReached", nullptr, [] { CameraMover::FinishViewReached.Clear(); }},
    {"FeedbackEvents", nullptr, &FeedbackEvents::Reset},
    {"GamePage", nullptr, &GamePage::Reset},
    {"ChestRoomPage", nullptr, &ChestRoomPage::Reset},
    {"LevelProgressUI", nullptr, &LevelProgressUI::Reset},
    {"UITextController", nullptr, &UITextController::Reset},
};

}  // namespace

std::span<const Service> All() {
    return kServices;
}

void Wire() {
    ApplicationObserver::StartServices = &InitAll;
    LevelRef::SetCheck(&CheckLevel);
    // The walker's parts tell what they meet; the rules above them decide what follows.
    Hear(Sneaker::ColliderEntered, &CollisionController::BootsTriggerEntered);
    Hear(Sneaker::ColliderLeft, &CollisionController::BootsTriggerLeft);
    Hear(GouseBodyDeadDetector::KillerMet, &Reviver::BodyKilled);
    SneakersParent::MakeController = &MakeController;
    // The level generator's work on the copy itself: wiring, not state, so a reset keeps it.
    LevelSpawner::Init();
}

void InitAll() {
    for (const Service& s : kServices)
        if (s.Init) s.Init();
}

void ResetAll() {
    // The scene goes first: components taken down may still reach the services.
    eng::FrameLoop::ResetWorld();
    for (const Service& s : kServices)
        if (s.Reset) s.Reset();
    eng::Tweens::Reset();
    eng::Physics::Reset();
    eng::Assets::ClearCache();
    eng::Templates::ClearCache();
    eng::Prefs::OpenInMemory();
    // The program's start seed: a run after a reset draws what a fresh run draws.
    eng::Random::InitState(eng::Random::kDefaultSeed);
    // A program after the reset is wired as the game's start-up wires it.
    Wire();
}

}  // namespace Services
