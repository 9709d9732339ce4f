// The vibration seam: pulses reach the installed backend, cut to the longest pulse; a
// pulse of no length, or with no backend (headless), does nothing.
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(HapticsTest, PulsesReachTheBackendWithinTheirBounds) {
    eng::Haptics::Pulse(50);  // no backend: nothing, and nothing breaks
    auto* rec = static_cast<eng::RecordingHaptics*>(
        eng::Haptics::SetBackend(std::make_unique<eng::RecordingHaptics>()));
    for (int ms : {12, 0, -5, 300, eng::Haptics::kLongestPulseMs + 1, INT_MAX, INT_MIN})
        eng::Haptics::Pulse(ms);
    EXPECT_EQ(rec->Pulses, (std::vector<int>{12, 300, eng::Haptics::kLongestPulseMs,
                                             eng::Haptics::kLongestPulseMs}));
    eng::Haptics::Reset();
    EXPECT_EQ(eng::Haptics::Backend(), nullptr);
}

}  // namespace
