#pragma once
// The game's version, written into records so a replay can tell which build made them.
// The build gives it from the project's version (CMakeLists.txt); raise that with every
// release and note it in CHANGELOG.md.
#ifdef HOPLANE_VERSION
constexpr const char* kGameVersion = HOPLANE_VERSION;
#else
constexpr const char* kGameVersion = "0.0.0";
#endif
