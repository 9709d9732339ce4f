#pragma once
// The game's version, written into records so a replay can tell which build made them.
// Raise it with every release.
constexpr const char* kGameVersion = "0.1.0";
