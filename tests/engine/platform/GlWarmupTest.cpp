#include <gtest/gtest.h>

#include "engine/platform/GlWarmup.h"
#include "engine/platform/Platform.h"

using namespace eng;

namespace {

// The worker must always end: a std::thread still running at exit ends the process.
TEST(GlWarmup, StartsOnceEndsOnFinishAndStartsAgain) {
    GlWarmup::Release();  // nothing started: nothing to release or wait for
    GlWarmup::Finish();
    EXPECT_FALSE(GlWarmup::Running());
#if defined(__linux__) && !defined(__ANDROID__)
    GlWarmup::Start();
    GlWarmup::Start();  // a second start keeps the one worker
    EXPECT_TRUE(GlWarmup::Running());
    GlWarmup::Release();  // lets go without waiting: the worker is still to be joined
    GlWarmup::Release();
    EXPECT_TRUE(GlWarmup::Running());
    GlWarmup::Finish();
    EXPECT_FALSE(GlWarmup::Running());
    GlWarmup::Finish();  // twice is safe
    GlWarmup::Start();   // a later window may warm again
    EXPECT_TRUE(GlWarmup::Running());
    GlWarmup::Finish();
#endif
    EXPECT_FALSE(GlWarmup::Running());
}

// A run whose window never opens (headless fallback, a failed Init) still ends the worker
// when the platform shuts down, whether or not the driver could be reached.
TEST(GlWarmup, PlatformShutdownEndsTheWorker) {
    GlWarmup::Start();
    Platform::Shutdown();
    EXPECT_FALSE(GlWarmup::Running());
}

}  // namespace
