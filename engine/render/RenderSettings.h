#pragma once
// Scene-wide render state: fog, the sky material, the light, the full-screen overlay.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace eng {

struct RenderSettings {
    /// Linear fog between FogStart and FogEnd (world units from the camera).
    static inline bool Fog = false;
    static inline Color FogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float FogStartDistance = 0.0f;
    static inline float FogEndDistance = 300.0f;
    /// The background material: a vertical gradient from "_ColorBot" (bottom of the
    /// screen) to "_ColorTop" (top). Null: cameras that clear to the sky use their
    /// background colour.
    static inline std::shared_ptr<Material> Skybox;
    /// Direction the key light travels (world), normalised when used.
    static inline Vector3 LightDirection{0.5f, -1.0f, -0.3f};
    /// A colour laid over the whole frame after the UI (alpha 0: none), for flashes.
    static inline Color Overlay{1, 1, 1, 0};

    /// Back to the defaults (tests, scene loads).
    static void Reset() {
        Fog = false;
        FogColor = {0.5f, 0.5f, 0.5f, 1};
        FogStartDistance = 0.0f;
        FogEndDistance = 300.0f;
        Skybox.reset();
        LightDirection = {0.5f, -1.0f, -0.3f};
        Overlay = {1, 1, 1, 0};
    }
};

}  // namespace eng
