#include "game/tools/HeadlessPlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/FrameLoop.h"
#include "game/core/GameController.h"
#include "game/core/Level.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PointerSource.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;      // seconds
constexpr std::int64_t kReadyBudget = 600;  // frames to wait for a level to be ready
constexpr int kSettleFrames = 10;           // the bot lets go after its start tap
constexpr int kStallFrames = 30;            // standing still this long under a press: press anew
constexpr int kRespawnShift = 10;  // frames waited after a respawn, per death, in rounds of 6

// Whether both sneakers of the player's walker stand (no step under way).
bool PlayerStanding() {
    const auto& players = GameController::PlayerSneakerParents();
    const SneakersParent* w = players.empty() ? nullptr : players.front().Get();
    if (!w || w->WaitDead) return false;
    const Sneaker* l = w->_leftSneaker.Get();
    const Sneaker* r = w->_rightSneaker.Get();
    return l && r && l->SneakerMover && r->SneakerMover && l->SneakerMover->IsCanMove() &&
           r->SneakerMover->IsCanMove();
}

BoosterController* PlayerBooster() {
    const auto& players = GameController::PlayerSneakerParents();
    if (players.empty() || !players.front()) return nullptr;
    return players.front()->MyBoosterController.get();
}

bool RaceOver(RaceScreen s) {
    return s == RaceScreen::Finish || s == RaceScreen::BonusFinish || s == RaceScreen::Defeat;
}

}  // namespace

std::string RaceResult::ToJson() const {
    char line[384];
    std::snprintf(line, sizeof line,
                  "{\"name\":\"%s\",\"level\":%d,\"bonus\":%s,\"winner\":\"%s\",\"seconds\":%.2f,"
                  "\"deaths\":%d,"
                  "\"portals\":%d,\"apples\":%d,\"boosts\":%d,\"crystals\":%d,\"keys\":%d}",
                  name.c_str(), level, bonus ? "true" : "false", playerWon ? "player" : "ai",
                  seconds, deaths, portals, apples, boosts, crystals, keys);
    return line;
}

std::vector<RaceResult> HeadlessPlay::Run(int count, bool bot, std::int64_t raceFrameBudget,
                                          const std::function<void(const RaceResult&)>& onRace,
                                          const std::function<bool()>& playOn) {
    std::vector<RaceResult> results;
    // The bot taps to start, lets go while the walkers settle, then holds; a press
    // under which the walker stands still for a while is let go for one frame.
    bool held = false;
    PointerSource::IsHeld = [&held] { return held; };
    RaceResult current;
    // After a death the bot waits a little longer each time before it walks again, so it
    // meets the killer that got it at another moment of its cycle.
    int holdOff = 0;
    // The statistics handlers, for this run only.
    Subscription deaths = Reviver::WalkerDied.Listen([&current](SneakersParent* w) {
        if (w && !w->IsAI) ++current.deaths;
    });
    Subscription portals = Reviver::WalkerPortaled.Listen([&current](SneakersParent* w) {
        if (w && !w->IsAI) ++current.portals;
    });
    Subscription respawns = Reviver::PlayerRespawned.Listen([&current, &holdOff](SneakersParent*) {
        holdOff = ((current.deaths + 5) % 6) * kRespawnShift;
    });
    Subscription picks = CollisionController::Picked.Listen([&current](SneakersParent* w, Eat eat) {
        if (!w || w->IsAI) return;
        if (eat == Eat::Apple) ++current.apples;
        if (eat == Eat::Key) ++current.keys;
    });

    // The first level is started by the race flow a moment after the scene starts.
    for (std::int64_t f = 0;
         f < kReadyBudget && GameController::CurrentScreen() != RaceScreen::Game; ++f)
        eng::FrameLoop::RunFrame(kFrame);

    for (int race = 0; race < count && GameController::CurrentScreen() == RaceScreen::Game;
         ++race) {
        current = RaceResult{};
        if (const Level* level = LevelGenerator::CurrentLevel.Get())
            current.name = level->GetGameObject()->Name();
        current.level = PlayerData::CurrentLevel();
        current.bonus = LevelGenerator::IsBonusLevelSpawned;
        bool boosted = false;
        std::int64_t runningFrames = 0, frames = 0;
        int standing = 0;
        while (!RaceOver(GameController::CurrentScreen()) && frames < raceFrameBudget) {
            if (!bot) {
                held = false;
            } else if (!GameController::IsGameStarted()) {
                held = true;
            } else if (runningFrames < kSettleFrames || holdOff > 0) {
                held = false;
                holdOff = std::max(0, holdOff - 1);
            } else if (standing >= kStallFrames) {
                held = false;
                standing = 0;
            } else {
                held = true;
            }
            eng::FrameLoop::RunFrame(kFrame);
            ++frames;
            if (GameController::IsGameStarted()) ++runningFrames;
            standing = held && PlayerStanding() ? standing + 1 : 0;
            const BoosterController* booster = PlayerBooster();
            const bool now = booster && booster->IsBoostEnable();
            if (now && !boosted) ++current.boosts;
            boosted = now;
            if (GameController::CurrentScreen() == RaceScreen::Revive) {
                // The revival offer is taken: its reward is granted at once.
                GameController::OpenScreen(RaceScreen::Game);
                Reviver::RespawnPlayer(Reviver::RevivePending.Get(), false);
            }
        }
        if (!RaceOver(GameController::CurrentScreen())) {
            // Out of time: as if the player gave up.
            LevelGenerator::Save();
            GameController::AIFinished(false);
        }
        const RaceScreen end = GameController::CurrentScreen();
        current.playerWon = end == RaceScreen::Finish || end == RaceScreen::BonusFinish;
        current.seconds = static_cast<double>(runningFrames) * kFrame;
        current.crystals = CrystalPickaper::CountGemsPickaped();
        results.push_back(current);
        if (onRace) onRace(current);
        const bool goOn = !playOn || playOn();
        // The finish screens pay the crystals out; their buttons move on.
        eng::FrameLoop::RunFrame(kFrame);
        if (end == RaceScreen::BonusFinish) LevelGenerator::Save();
        if (current.playerWon) CrystalPickaper::PickupGems();
        if (current.playerWon || current.bonus)
            GameController::NextLevelButtonCLick();
        else
            GameController::RestartLevel();
        if (!goOn) break;
    }
    PointerSource::IsHeld = [] { return false; };  // held points into this frame
    deaths.Reset();
    portals.Reset();
    respawns.Reset();
    picks.Reset();
    return results;
}
