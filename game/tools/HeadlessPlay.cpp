#include "game/tools/HeadlessPlay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include <unistd.h>

#include "engine/app/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/store/Prefs.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PointerSource.h"
#include "game/flow/GameStartup.h"
#include "game/progression/BoxRewardController.h"
#include "game/progression/ChestRoomController.h"
#include "game/progression/RewardManager.h"
#include "game/screens/ChestRoomPage.h"
#include "game/screens/FinishBonusLevelPage.h"
#include "game/screens/FinishPage.h"
#include "game/screens/GamePage.h"
#include "game/screens/LoosePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/PlaceholderPages.h"
#include "game/screens/RevivePage.h"
#include "game/screens/RewardPage.h"
#include "game/screens/ShopPage.h"
#include "game/tools/RaceWatcher.h"
#include "game/tools/ScreenBot.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/CollisionController.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Reviver.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;      // seconds
constexpr std::int64_t kReadyBudget = 600;  // frames to wait for a level to be ready
constexpr int kAnswerBudget =
    1800;  // frames from an end screen (and the chest room) to the next race
constexpr int kRespawnShift = 10;  // frames waited after a respawn, per death, in rounds of 6

// Null while there is no player walker, which the boost count in Run takes as no boost.
BoosterController* PlayerBooster() {
    const auto& players = GameController::PlayerSneakerParents();
    if (players.empty() || !players.front()) return nullptr;
    return players.front()->MyBoosterController.get();
}

bool IsPage(const char* typeName) {
    const BasePage* page = PageManager::OpenedPage();
    return page && std::string_view(page->TypeName()) == typeName;
}

// The race is over: one of the end screens is open.
bool RaceOver() {
    return IsPage(FinishPage::kTypeName) || IsPage(FinishBonusLevelPage::kTypeName) ||
           IsPage(LoosePage::kTypeName);
}

// The next race waits: the game screen is open and no race runs.
bool Waiting() {
    return IsPage(GamePage::kTypeName) && !GameController::IsGameStarted();
}

// A test hook for the economy's kill test: HOPLANE_KILL_AT="<moment>:<K>[:<us>[:settle]]"
// makes the process SIGKILL itself us microseconds (default 0) after the K-th frame (from 1)
// of the moment: "frame" (any frame), "shop-draw" (a bought draw runs), "bonus-finish" (the
// bonus finish screen is shown), "chest-room" (the chest room is shown), "finish" (the
// finish or reward screen is shown: the level's payout and the box claim). With settle, the
// store's writer ends each frame's saves before the next frame runs (headless frames take
// microseconds; on a phone a frame's 16 ms are time enough for the commits), so the kill
// lands among the commits of its own frame; a negative us lets those end too.
class KillSwitch {
public:
    KillSwitch() {
        const char* at = std::getenv("HOPLANE_KILL_AT");
        if (!at || !*at) return;
        const std::string request = at;
        const std::size_t colon = request.find(':');
        if (colon == std::string::npos) return;
        _moment = request.substr(0, colon);
        char* end = nullptr;
        _at = std::strtoll(request.c_str() + colon + 1, &end, 10);
        if (end && *end == ':') _delayUs = std::strtol(end + 1, &end, 10);
        _settle = end && std::string_view(end) == ":settle";
    }
    /// The moments on after this frame ("frame" left out), space-separated.
    static std::string Moments(bool shopDraw) {
        std::string out;
        if (shopDraw) out += " shop-draw";
        if (IsPage(FinishBonusLevelPage::kTypeName)) out += " bonus-finish";
        if (IsPage(ChestRoomPage::kTypeName)) out += " chest-room";
        if (IsPage(FinishPage::kTypeName) || IsPage(RewardPage::kTypeName)) out += " finish";
        return out;
    }
    /// Whether a kill was asked for.
    bool Armed() const { return _at > 0; }
    /// After a frame: counts it if the moment is on, and ends the process at the K-th.
    void AfterFrame(const std::string& moments) {
        if (!Armed()) return;  // not asked for: nothing waits
        const bool on =
            _moment == "frame" || (moments + " ").find(" " + _moment + " ") != std::string::npos;
        if (!on || ++_seen < _at) {
            if (_settle) eng::Prefs::WaitForWriter();
            return;
        }
        if (_delayUs < 0) eng::Prefs::WaitForWriter();
        if (_delayUs > 0) ::usleep(static_cast<useconds_t>(_delayUs));
        std::raise(SIGKILL);
    }

private:
    std::string _moment;
    std::int64_t _at = 0, _seen = 0;
    long _delayUs = 0;
    bool _settle = false;
};

}  // namespace

std::vector<RaceResult> HeadlessPlay::Run(int count, bool bot, std::int64_t raceFrameBudget,
                                          const std::function<void(const RaceResult&)>& onRace,
                                          const std::function<bool()>& playOn, bool mistakes,
                                          BotProfile profile, std::uint32_t botSeed) {
    std::vector<RaceResult> results;
    // The hub reads the engine's pointer, which the screen bot presses where a person would.
    GameStartup::UseEnginePointer();
    ScreenBot player(bot, profile, botSeed);
    StrandWatch strands;
    RaceResult current;
    bool reviveOpen = false;
    std::string framePage;  // the screen shown as the frame began
    // The save trace (Prefs), when on: the frames, and the frames at which the player
    // decided something or the game did on its own (a press or a let-go, a screen
    // opened, a pickup or a death): the kill test's moments of decision.
    const bool tracing = eng::Prefs::Tracing();
    std::int64_t frameNo = 0;
    bool decided = false;
    KillSwitch kill;
    auto frame = [&] {
        const BasePage* shown = PageManager::OpenedPage();
        framePage = shown ? shown->TypeName() : "";
        const bool held = eng::Input::IsPointerHeld();
        player.BeforeFrame();
        ++frameNo;
        eng::FrameLoop::RunFrame(kFrame);
        // Only the save trace and an armed kill read the moments; a plain run skips them.
        const std::string moments =
            tracing || kill.Armed() ? KillSwitch::Moments(player.Drawing()) : std::string();
        if (tracing) {
            // "after N [decide] [moments]": what the frame was.
            const BasePage* after = PageManager::OpenedPage();
            const bool decide = decided || held != eng::Input::IsPointerHeld() || after != shown;
            eng::Prefs::Trace("after " + std::to_string(frameNo) + (decide ? " decide" : "") +
                              moments);
        }
        decided = false;
        kill.AfterFrame(moments);
        // A revive offer ends in the race going on (taken) or in the defeat screen.
        const bool now = IsPage(RevivePage::kTypeName);
        if (now && !reviveOpen) ++current.reviveOffers;
        if (reviveOpen && !now) {
            if (IsPage(GamePage::kTypeName)) ++current.revived;
            if (IsPage(LoosePage::kTypeName)) ++current.reviveDeclined;
        }
        reviveOpen = now;
    };
    bool won = false;
    // The statistics handlers, for this run only.
    Subscription deaths = Reviver::WalkerDied.Listen([&current, &decided](SneakersParent* w) {
        if (!w || w->IsAI) return;
        decided = true;
        ++current.deaths;
        const Sneaker* l = w->_leftSneaker.Get();
        const Sneaker* r = w->_rightSneaker.Get();
        if (l && r) current.deathSpots.push_back((l->Position() + r->Position()) * 0.5f);
    });
    Subscription portals = Reviver::WalkerPortaled.Listen([&current](SneakersParent* w) {
        if (w && !w->IsAI) ++current.portals;
    });
    Subscription respawns = Reviver::PlayerRespawned.Listen([&current, &player](SneakersParent*) {
        player.HoldOff(((current.deaths + 5) % 6) * kRespawnShift);
    });
    Subscription picks = CollisionController::Picked.Listen([&](SneakersParent* w, Eat eat) {
        if (!w || w->IsAI) return;
        decided = true;
        if (eat == Eat::Apple) ++current.apples;
        if (eat == Eat::Key) ++current.keys;
    });
    Subscription finished =
        FinishController::GameFinished.Listen([&won, &decided](SneakersParent*) {
            won = true;
            decided = true;
        });
    // The race flow's own turns, moments of decision too (keys kept or given back, levels).
    Subscription flowEvents[] = {
        GameController::GameStarted.Listen([&decided] { decided = true; }),
        GameController::GameStopped.Listen([&decided] { decided = true; }),
        GameController::PlayerDead.Listen([&decided] { decided = true; }),
        LevelGenerator::LevelRestart.Listen([&decided] { decided = true; }),
        LevelGenerator::LevelChanged.Listen([&decided](Level*) { decided = true; }),
    };
    Subscription aiFinished =
        FinishController::AIFinished.Listen([&current](SneakersParent*) { current.aiWon = true; });
    // Every change of the balance, booked by the screen shown as its frame began.
    int lastBalance = PlayerData::CountСrystals();
    Subscription balance = PlayerData::CountСrystalsChanged.Listen([&](int value) {
        const int delta = value - lastBalance;
        lastBalance = value;
        CrystalLedger& l = current.ledger;
        const std::string_view on = framePage;
        // A bonus level's haul is paid as the level ends, still in the game screen's frame.
        if (on == GamePage::kTypeName && LevelGenerator::IsBonusLevelSpawned)
            l.bonus += delta;
        else if (on == GamePage::kTypeName)
            l.level += delta;
        else if (on == FinishBonusLevelPage::kTypeName)
            l.bonus += delta;
        else if (on == RevivePage::kTypeName)
            l.revive += delta;
        else if (on == ChestRoomPage::kTypeName)
            l.chestRoom += delta;
        else if (on == FinishPage::kTypeName || on == RewardPage::kTypeName)
            l.box += delta;
        else if (on == ShopPage::kTypeName && delta < 0)
            l.shopPrices -= delta;
        else if (on == ShopPage::kTypeName)
            l.shopPrize += delta;
        else
            l.other += delta;
    });
    std::string boxReward;
    Subscription claimed = RewardManager::RewardUnlocked.Listen([&boxReward](RewardKey key) {
        if (IsPage(FinishPage::kTypeName)) boxReward = RewardKeyName(key);
    });

    // The first level is started by the race flow a moment after the scene starts (its
    // game screen may wait before the level stands: what the race is, is read after).
    for (std::int64_t f = 0; f < kReadyBudget && !(Waiting() && LevelGenerator::CurrentLevel); ++f)
        frame();

    std::set<int> tried;  // normal levels raced once already
    int bonusRaces = 0;
    for (int race = 0; race < count && Waiting(); ++race) {
        current = RaceResult{};
        current.level = PlayerData::CurrentLevel();
        current.bonus = LevelGenerator::IsBonusLevelSpawned;
        current.balanceAtStart = PlayerData::CountСrystals();
        // The bot's mistakes, so a run meets the defeat and the revive screens: it lets go
        // of the first try of levels 3, 13, 23, ... (a rival wins), and on every other
        // bonus level, the first one included, it is greedy for the crystals and never
        // lets go, so the level's traps may catch it.
        const bool firstTry = current.bonus || tried.insert(current.level).second;
        const bool dawdle =
            bot && mistakes && !current.bonus && firstTry && current.level % 10 == 3;
        const bool greedy = bot && mistakes && current.bonus && bonusRaces++ % 2 == 0;
        player.SetProfile(greedy ? BotProfile::Hold : profile);
        player.SetWalk(bot && !dawdle);
        won = false;
        strands.Clear();
        bool boosted = false;
        std::int64_t runningFrames = 0, frames = 0;
        const int taps = player.StartTaps();
        const std::size_t drawsBefore = player.Draws().size();
        while (!RaceOver() && frames < raceFrameBudget) {
            frame();
            ++frames;
            if (GameController::IsGameStarted()) ++runningFrames;
            const BoosterController* booster = PlayerBooster();
            const bool now = booster && booster->IsBoostEnable();
            if (now && !boosted) ++current.boosts;
            boosted = now;
        }
        if (!RaceOver()) RaceWatcher::GiveUp();  // out of time: as if the player gave up
        current.playerWon = won;
        if (const Level* level = LevelGenerator::CurrentLevel.Get())
            current.name = level->GetGameObject()->Name();
        current.startTaps = player.StartTaps() - taps;
        current.draws.assign(player.Draws().begin() + static_cast<std::ptrdiff_t>(drawsBefore),
                             player.Draws().end());
        current.seconds = static_cast<double>(runningFrames) * kFrame;
        current.crystals = CrystalPickaper::CountGemsPickaped();
        current.keysHeld = ChestRoomController::CountKeys();
        current.strands = strands.Strands();
        current.longestOnNothing = strands.Longest();
        boxReward.clear();
        results.push_back(current);
        // The end screen's button leads to the next race's waiting screen, through the
        // chest room when three keys are held.
        const int chests = player.ChestsOpened();
        int before = -1;
        for (int f = 0; f < kAnswerBudget && !Waiting(); ++f) {
            if (before < 0 && IsPage(ChestRoomPage::kTypeName))
                before = PlayerData::CountСrystals();
            frame();
        }
        if (before >= 0) {
            results.back().chestsOpened = player.ChestsOpened() - chests;
            results.back().crystalsBefore = before;
            results.back().crystalsAfter = PlayerData::CountСrystals();
        }
        current.boxProgress = BoxRewardController::CurrentProgress();
        current.boxReward = boxReward;
        results.back().boxProgress = current.boxProgress;
        results.back().boxReward = current.boxReward;
        results.back().ledger = current.ledger;
        results.back().balanceAtEnd = PlayerData::CountСrystals();
        if (onRace) onRace(results.back());
        if (playOn && !playOn()) break;
    }
    eng::Input::InjectPointer(false, eng::Input::PointerPosition(), true);
    PointerSource::Reset();
    deaths.Reset();
    portals.Reset();
    respawns.Reset();
    picks.Reset();
    finished.Reset();
    for (Subscription& e : flowEvents) e.Reset();
    aiFinished.Reset();
    claimed.Reset();
    balance.Reset();
    return results;
}
