/*
 * Feeds a record back through the engine's frame loop. Prepare sets the global state the run
 * started from, and Play walks the events with a single cursor: it applies those due before a
 * frame, runs the frame, then handles those due after it. This relies on the events being in frame
 * order, with a frame's "before" events ahead of its "after" ones. A differing hash or a stop
 * request ends the replay early, and ReplayOutcome carries the result.
 */
#include "game/tools/RaceReplay.h"

#include <cinttypes>
#include <cstdio>

#include "engine/app/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"
#include "game/core/LevelGenerator.h"
#include "game/level/QuillConfigLoader.h"
#include "game/tools/RaceHash.h"
#include "game/tools/RaceWatcher.h"
#include "game/world/Level.h"

std::string ReplayOutcome::Verdict() const {
    char line[256];
    if (differsAt >= 0)
        std::snprintf(line, sizeof line,
                      "replay differs from the record at frame %" PRId64
                      ": positions hash 0x%016" PRIx64 " (recorded 0x%016" PRIx64 ")",
                      differsAt, replayed, recorded);
    else if (stopped)
        std::snprintf(line, sizeof line, "replay stopped at frame %" PRId64 " before the end",
                      frames);
    else
        std::snprintf(line, sizeof line, "replay matches the record: %" PRId64 " frames, %d hashes",
                      frames, hashesChecked);
    return line;
}

void RaceReplay::Prepare(const RaceRecord& record) {
    eng::Random::InitState(record.seed);
    // The in-memory store has to be open before the progress is set, or the values would go into
    // whichever store was open before.
    eng::Prefs::OpenInMemory();
    for (const auto& [key, value] : record.progress) eng::Prefs::SetInt(key, value);
    eng::Screen::SetSize(record.screenWidth, record.screenHeight);
    eng::Input::Reset();
    QuillConfigLoader::FixedLevelComplexity = static_cast<LevelComplexity>(record.complexity);
}

ReplayOutcome RaceReplay::Play(const RaceRecord& record, bool verify,
                               const std::function<bool()>& beforeFrame) {
    ReplayOutcome out;
    eng::Subscription level = LevelGenerator::LevelChanged.Listen([&out](Level*) {
        const Level* l = LevelGenerator::CurrentLevel.Get();
        // Keeps the first name only; levels spawned later in the replay do not replace it.
        if (out.levelSpawned.empty() && l) out.levelSpawned = l->GetGameObject()->Name();
    });
    const auto& events = record.events;
    std::size_t next = 0;
    for (std::int64_t f = 1; f <= record.frames; ++f) {
        // Asked before the frame runs, so stopping ahead of frame 10 leaves out.frames at 9.
        if (beforeFrame && !beforeFrame()) {
            out.stopped = true;
            return out;
        }
        // Reset for each frame: a Step event holds for its own frame only, while a screen size or
        // pointer is set once and not repeated.
        float step = RaceRecord::kFixedStep;
        for (; next < events.size() && events[next].frame == f && events[next].BeforeFrame();
             ++next) {
            const RecordEvent& e = events[next];
            if (e.kind == RecordEvent::Kind::Step) step = e.step;
            if (e.kind == RecordEvent::Kind::Screen) eng::Screen::SetSize(e.width, e.height);
            if (e.kind == RecordEvent::Kind::Pointer)
                eng::Input::InjectPointer(e.pointer.held, e.pointer.position, e.pointer.touch);
        }
        eng::FrameLoop::RunFrame(step);
        out.frames = f;
        // Takes everything left for this frame. Hash events are stepped over even when not
        // verifying, since one left behind would hold up the cursor and every event after it.
        for (; next < events.size() && events[next].frame == f; ++next) {
            const RecordEvent& e = events[next];
            if (e.kind == RecordEvent::Kind::GiveUp) RaceWatcher::GiveUp();
            if (e.kind == RecordEvent::Kind::Slip) RaceWatcher::Slip();
            if (e.kind != RecordEvent::Kind::Hash || !verify) continue;
            ++out.hashesChecked;
            const std::uint64_t now = RaceHash::Positions();
            if (now != e.hash) {
                out.differsAt = f;
                out.recorded = e.hash;
                out.replayed = now;
                return out;
            }
        }
    }
    // The final hash counts as one more check: 3600 frames give 120 periodic hashes and this one,
    // 121 in all. A difference here is put down to the last frame.
    if (verify) {
        ++out.hashesChecked;
        const std::uint64_t now = RaceHash::Positions();
        if (now != record.finalHash) {
            out.differsAt = record.frames;
            out.recorded = record.finalHash;
            out.replayed = now;
        }
    }
    return out;
}
