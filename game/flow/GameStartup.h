#pragma once
// The start-up every program of the game shares before its first game scene loads: the
// service table wired to the hub and the level catalogue, 60 frames a second, the
// platform (a window, or none), the walkers' pointer read from the engine's, and the
// game's scenes registered. What differs between the programs is in the arguments.
#include <string>

#include "engine/platform/Platform.h"

class GameStartup {
public:
    /// Wires the game and opens the platform with options. When no window can be opened
    /// and fallbackNote is not empty, logs it as an error and opens headless instead
    /// (options.headless then tells so); with an empty note nothing is wired past the
    /// platform and the answer is false. The caller loads the first scene.
    static bool Start(eng::PlatformOptions& options, const std::string& fallbackNote);
    /// The walkers' pointer is the engine's pointer (a person's, or a bot's pressing it).
    static void UseEnginePointer();
};
