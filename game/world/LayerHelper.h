#pragma once
// Physics layers of the level world. Every platform collider, and every "Killer"
// collider the computer walkers' probes must see, lies on layer 8.

class LayerHelper {
public:
    static constexpr int kPlatformLayer = 8;
    /// The layer mask of the platform layer alone (256).
    static constexpr int GetPlatformLayer() { return 1 << kPlatformLayer; }
};
