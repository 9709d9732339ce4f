// hoplane: the game. Headless runs (--headless) use a fixed 1/60 s frame and print
// one JSON line of frame statistics at exit.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/app/CommandLine.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"

namespace {

struct FrameStats {
    std::int64_t frames = 0;
    double wallSeconds = 0, sumUs = 0, maxUs = 0;
};

// Data directory, log, store and analytics, in that order (the log reports the rest).
bool OpenDataDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        eng::Log::Error("Cannot create the data directory " + dir + ": " + ec.message());
        eng::Prefs::OpenInMemory();
        return false;
    }
    eng::Log::SetFile(dir + "/hoplane.log");
    eng::Prefs::Open(dir + "/progress.db");
    eng::Analytics::SetSink(std::make_shared<eng::FileAnalytics>(dir + "/analytics.jsonl"));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto startup = Clock::now();
    eng::CommandLine cl = eng::CommandLine::Parse(argc, argv);
    if (cl.help) {
        std::fputs(eng::CommandLine::Usage(), stdout);
        return 0;
    }
    if (!cl.errors.empty()) {
        for (const auto& e : cl.errors) std::fprintf(stderr, "hoplane: %s\n", e.c_str());
        std::fputs(eng::CommandLine::Usage(), stderr);
        return 2;
    }
    if (cl.seed) eng::Random::InitState(*cl.seed);
    OpenDataDir(cl.dataDir.empty() ? eng::DefaultDataDir() : cl.dataDir);
    eng::Time::SetTargetFrameRate(60);

    const float headlessDt = 1.0f / 60.0f;
    FrameStats stats;
    const auto loopStart = Clock::now();
    while (cl.frames < 0 || stats.frames < cl.frames) {
        const auto t0 = Clock::now();
        eng::FrameLoop::RunFrame(headlessDt);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        stats.sumUs += us;
        if (us > stats.maxUs) stats.maxUs = us;
        ++stats.frames;
        if (cl.frames < 0 && cl.headless && stats.frames >= 600) break;  // a bounded demo
    }
    stats.wallSeconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
    eng::Prefs::Save();
    eng::FrameLoop::ResetWorld();
    eng::Prefs::Close();
    if (cl.headless) {
        std::printf("{\"frames\":%lld,\"sim_seconds\":%.4f,\"wall_seconds\":%.4f,\"frame_us_mean\":%.2f,"
                    "\"frame_us_max\":%.2f,\"startup_ms\":%.2f}\n",
                    static_cast<long long>(stats.frames), stats.frames * static_cast<double>(headlessDt),
                    stats.wallSeconds, stats.frames ? stats.sumUs / stats.frames : 0.0, stats.maxUs,
                    std::chrono::duration<double, std::milli>(loopStart - startup).count());
    }
    return 0;
}
