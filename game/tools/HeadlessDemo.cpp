/*
 * Races one level without the normal race flow and returns one result per road, in road order. Run
 * finds and spawns the level, puts a walker on each road it can, then steps fixed frames until
 * every lane is done or the budget is spent. Lane ties a walker to its result, which both the
 * frame loop and the step listeners write until done is set.
 */
#include "game/tools/HeadlessDemo.h"

#include "game/level/LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "game/config/LevelStorage.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PointerSource.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/Level.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds
constexpr float kFallDepth = 5.0f;      // units below the lowest platform: fallen

// Matches the exact name, the level groups before the bonus levels, so a name in both gives the
// group's entry; null when neither has it.
const LevelRef* FindLevel(const std::string& name) {
    for (const LevelConfig& group : LevelStorage::LevelConfig())
        for (const LevelRef& ref : group.Levels)
            if (ref.name == name) return &ref;
    for (const LevelRef& ref : LevelStorage::BonusLevels())
        if (ref.name == name) return &ref;
    return nullptr;
}

struct Lane {
    Ref<SneakersParent> walker;
    float fallY = 0;
    bool done = false;
    DemoLaneResult result;
    std::vector<Subscription> steps;  // the step counters on the two sneakers
};

}  // namespace

std::string DemoLaneResult::ToJson() const {
    // The longest line is 109 characters with both ints and the frame count at full width, so 160
    // leaves room; a new field must be counted in.
    char line[160];
    std::snprintf(
        line, sizeof line,
        "{\"lane\":%d,\"type\":\"%s\",\"frames\":%lld,\"steps\":%d,\"reached_finish\":%s}", lane,
        type == RoadType::AI ? "AI" : "Player", static_cast<long long>(frames), steps,
        reachedFinish ? "true" : "false");
    return line;
}

std::vector<DemoLaneResult> HeadlessDemo::Run(const std::string& levelName, bool bot,
                                              std::int64_t frameBudget) {
    const LevelRef* ref = FindLevel(levelName);
    // Showcase levels are level files outside the catalogue.
    std::shared_ptr<const Template> tmpl = ref ? ref->Get() : nullptr;
    // CheckName runs before the path is built, so a rejected name never reaches the file system.
    if (!ref && eng::Assets::CheckName(levelName) &&
        std::filesystem::exists(eng::Assets::PathOf("levels", levelName))) {
        tmpl = Templates::LoadLevel(levelName);
        // A showcase level is checked as the catalogue checks its levels.
        LevelCheck::Problem problem;
        if (tmpl && !LevelCheck::Check(*tmpl, problem)) {
            eng::ReadContext at;
            at.file = tmpl->file;
            at.where = problem.where;
            at.Error(problem.reason + "; level not raced");
            return {};
        }
    }
    if (!tmpl) {
        Log::Error("Level not found in the catalogue: " + levelName);
        return {};
    }
    // The demo drives its own level and walkers: the race flow stays out of it.
    GameController::StandDown();
    // The flow is stood down before this, and the generator's statics are set by hand below,
    // before the first frame runs.
    GameObject* copy = Templates::Instantiate(tmpl, ApplicationObserver::LevelContainer());
    Level* level = copy ? copy->GetComponent<Level>() : nullptr;
    if (!level) {
        Log::Error("Level " + levelName + " has no Level component, nothing spawned");
        if (copy) Scene::DestroyImmediate(copy);
        return {};
    }
    LevelGenerator::CurrentLevel = level;
    LevelGenerator::PlayerRoads = level->GetRoadWithType(RoadType::Player);
    LevelGenerator::AIRoads = level->GetRoadWithType(RoadType::AI);
    eng::FrameLoop::RunFrame(kFrame);  // first frame: the slots fill

    // Lanes are kept on the heap: the step counters hold their address.
    std::vector<std::unique_ptr<Lane>> lanes;
    for (std::size_t i = 0; i < level->Roads.size(); ++i) {
        Road* road = level->Roads[i].Get();
        auto lane = std::make_unique<Lane>();
        lane->result.lane = static_cast<int>(i);
        lane->result.type = road ? road->Type : RoadType::Player;
        SneakersParent* walker = SneakersParent::SpawnPlain(road);
        if (!walker) {
            // A road without a walker still gets its entry, with 0 frames and no finish, so result
            // i stays road i.
            lane->done = true;
            lanes.push_back(std::move(lane));
            continue;
        }
        // The search starts from 0, so the fall line is never above -5; a lowest slot at -12 puts
        // it at -17.
        float lowest = 0;
        for (const Ref<Platform>& p : road->Platforms)
            if (p) lowest = std::min(lowest, p->SlotPoint().y);
        lane->fallY = lowest - kFallDepth;
        lane->walker = walker;
        FinishController::BootsSpawned(walker);
        // The listeners capture this raw pointer, which stays valid when the unique_ptr moves into
        // the vector.
        Lane* counted = lane.get();
        for (Sneaker* s : {walker->_leftSneaker.Get(), walker->_rightSneaker.Get()})
            counted->steps.push_back(s->SneakerMover->JumpComplete.Listen([counted](SneakerMover*) {
                if (!counted->done) ++counted->result.steps;
            }));
        lanes.push_back(std::move(lane));
    }

    // The flag is captured by value, so the stored function does not refer to this call's locals.
    PointerSource::IsHeld = [bot] { return bot; };
    GameController::SetIsGameStarted(true);
    std::int64_t frame = 0;
    auto allDone = [&] {
        return std::all_of(lanes.begin(), lanes.end(), [](const auto& l) { return l->done; });
    };
    // A budget of 0 or less, or a level where no lane got a walker, runs no race frames.
    while (frame < frameBudget && !allDone()) {
        eng::FrameLoop::RunFrame(kFrame);
        ++frame;
        // Every lane runs to its own end: a computer walker finishing first ends a real
        // race, but not the demo.
        if (!GameController::IsGameStarted()) GameController::SetIsGameStarted(true);
        for (auto& lane : lanes) {
            if (lane->done) continue;
            SneakersParent* walker = lane->walker.Get();
            Sneaker* left = walker ? walker->_leftSneaker.Get() : nullptr;
            Sneaker* right = walker ? walker->_rightSneaker.Get() : nullptr;
            // A walker or sneaker that has gone ends the lane unfinished; this must come first, as
            // the tests below dereference both.
            if (!left || !right) {
                lane->done = true;
            } else if (FinishController::IsFinished(left) && FinishController::IsFinished(right)) {
                lane->done = true;
                // Finishing is tested before falling, so a pair that meets both conditions in one
                // frame counts as finished.
                lane->result.reachedFinish = true;
            } else if (left->Position().y < lane->fallY && right->Position().y < lane->fallY) {
                lane->done = true;
            }
            // Runs once per lane, since done lanes are skipped above: a lane ending in the 90th
            // race frame reports 90, or 1.5 s.
            if (lane->done) lane->result.frames = frame;
        }
    }
    GameController::SetIsGameStarted(false);
    std::vector<DemoLaneResult> results;
    for (auto& lane : lanes) {
        // Lanes still running at the budget report all frames run, with reachedFinish left false.
        if (!lane->done) lane->result.frames = frame;
        lane->done = true;
        // Drops the step listeners while the lanes they point to still exist.
        lane->steps.clear();
        results.push_back(lane->result);
    }
    return results;
}
