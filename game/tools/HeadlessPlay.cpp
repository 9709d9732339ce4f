#include "game/tools/HeadlessPlay.h"

#include <cstdio>
#include <string_view>

#include "engine/app/FrameLoop.h"
#include "engine/platform/Input.h"
#include "game/core/PointerSource.h"
#include "game/progression/BoxRewardController.h"
#include "game/progression/RewardManager.h"
#include "game/screens/FinishPage.h"
#include "game/screens/PageManager.h"
#include "game/tools/RaceWatcher.h"
#include "game/tools/ScreenBot.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;      // seconds
constexpr std::int64_t kReadyBudget = 600;  // frames to wait for a level to be ready
constexpr int kAnswerBudget =
    1200;  // frames to get from an end screen to the next race (a box claim takes 9 s)

}  // namespace

std::string RaceResult::ToJson() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "{\"level\":%d,\"bonus\":%s,\"winner\":\"%s\",\"seconds\":%.2f,\"deaths\":%d,"
                  "\"apples\":%d,\"boosts\":%d,\"crystals\":%d,\"keys\":%d,\"start_taps\":%d,"
                  "\"shop_draws\":[",
                  level, bonus ? "true" : "false", playerWon ? "player" : "ai", seconds, deaths,
                  apples, boosts, crystals, keys, startTaps);
    std::string out = line;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const ShopDraw& d = draws[i];
        std::snprintf(line, sizeof line,
                      "%s{\"cost\":%d,\"before\":%d,\"after\":%d,\"prize\":\"%s\",\"unlocked\":%s}",
                      i ? "," : "", d.cost, d.before, d.after, RewardKeyName(d.prize).c_str(),
                      d.unlocked ? "true" : "false");
        out += line;
    }
    return out + "]}";
}

std::vector<RaceResult> HeadlessPlay::Run(int count, bool bot, std::int64_t raceFrameBudget,
                                          const std::function<void(const RaceResult&)>& onRace) {
    std::vector<RaceResult> results;
    // The hub reads the engine's pointer, which the screen bot presses where a person would.
    PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
    ScreenBot player(bot);
    auto frame = [&player] {
        player.BeforeFrame();
        eng::FrameLoop::RunFrame(kFrame);
    };
    // Each race's statistics, for this run only.
    // The shop draws come from the bot, which made them while the race waited.
    std::size_t drawsBefore = 0;
    RaceWatcher watcher([&](const RaceResult& race) {
        results.push_back(race);
        results.back().draws.assign(
            player.Draws().begin() + static_cast<std::ptrdiff_t>(drawsBefore),
            player.Draws().end());
        if (onRace) onRace(results.back());
    });
    std::string boxReward;
    Subscription claimed = RewardManager::RewardUnlocked.Listen([&boxReward](RewardKey key) {
        const BasePage* page = PageManager::OpenedPage();
        if (page && std::string_view(page->TypeName()) == FinishPage::kTypeName)
            boxReward = RewardKeyName(key);
    });

    // The first level is started by the race flow a moment after the scene starts.
    for (std::int64_t f = 0; f < kReadyBudget && !RaceWatcher::Waiting(); ++f) frame();

    for (int race = 0; race < count && RaceWatcher::Waiting(); ++race) {
        const int told = watcher.Races();
        drawsBefore = player.Draws().size();
        for (std::int64_t f = 0; watcher.Races() == told && f < raceFrameBudget; ++f) frame();
        if (watcher.Races() == told) RaceWatcher::GiveUp();  // out of time
        boxReward.clear();
        // The end screen's button leads to the next race's waiting screen.
        for (int f = 0; f < kAnswerBudget && !RaceWatcher::Waiting(); ++f) frame();
        results.back().boxProgress = BoxRewardController::CurrentProgress();
        results.back().boxReward = boxReward;
    }
    eng::Input::InjectPointer(false, eng::Input::PointerPosition(), true);
    PointerSource::Reset();
    return results;
}

std::string RaceResult::Summary() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "Level %d%s: %s in %.1f s; the player ate %d apples (%d boosts), picked up %d "
                  "keys, died %d times; %d crystals picked up on the level",
                  level, bonus ? " (bonus)" : "",
                  playerWon ? "the player won" : "a computer walker won", seconds, apples, boosts,
                  keys, deaths, crystals);
    std::string out = line;
    for (const ShopDraw& d : draws)
        out += "; before it the shop drew " + RewardKeyName(d.prize) + " for " +
               std::to_string(d.cost) + " crystals (" + std::to_string(d.before) + " -> " +
               std::to_string(d.after) + ")";
    return out;
}
