#pragma once
// Refusals that would repeat every frame (a bad value fed to the physics each step, say)
// are written once per source: the first line tells the engineer where to look, and the
// log does not fill with copies of it.
#include <string_view>

namespace eng {

class LogOnce {
public:
    /// Writes text as an error line the first time source is seen; true when it was written.
    static bool Error(std::string_view source, std::string_view text);
    /// Forgets the sources seen (tests).
    static void Reset();
};

}  // namespace eng
