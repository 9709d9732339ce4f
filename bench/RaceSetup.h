#pragma once
// The start of the walker benchmarks: a clean world, the hub, the longest shipped
// level (Easy10) spawned and one frame run, the store in memory.
namespace bench {
void OpenLongestLevel();
}
