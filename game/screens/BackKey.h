#pragma once
// The way back: Esc on the desktop, the back key on phones. It leaves a screen that has a
// way back (the shop, the settings panel), pauses a race and resumes a paused one, and on
// the waiting screen tells the platform that
// there is nothing left to leave (it quits).
//
//   eng::Platform::OnBackPressed = [] { return BackKey::Press(); };
namespace BackKey {

/// Handles one press; false when there is nothing to leave (the waiting screen, or no
/// screen yet).
bool Press();

}  // namespace BackKey
