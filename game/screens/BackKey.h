#pragma once
// The way back: Esc on the desktop, the back key on phones. It leaves a screen that has a
// way back (the shop), pauses a race, and on the waiting screen tells the platform that
// there is nothing left to leave (it quits).
//
//   eng::Platform::OnBackPressed = [] { return BackKey::Press(); };
#include <functional>

namespace BackKey {

/// What pauses the race (whoever owns the race pause sets it); unset, the back key does
/// nothing in a race.
inline std::function<void()> PauseRace;

/// Handles one press; false when there is nothing to leave (the waiting screen, or no
/// screen yet).
bool Press();

}  // namespace BackKey
