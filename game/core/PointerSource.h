#pragma once
// Where the frame hub reads whether the primary pointer (left button or first
// finger) is held. The platform layer installs its reader at start-up; tests
// install their own. Until then nothing is ever held.
#include <functional>

class PointerSource {
public:
    /// The reader of the held state; empty or default reads as not held.
    static inline std::function<bool()> IsHeld = [] { return false; };

    /// Whether the primary pointer is held now.
    static bool Read() { return IsHeld && IsHeld(); }
    /// Back to the never-held reader (tests).
    static void Reset() {
        IsHeld = [] { return false; };
    }
};
