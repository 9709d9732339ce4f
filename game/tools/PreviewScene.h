#pragma once
// Preview scenes for looking at the level art without playing:
//   "preview"         the first Easy level at its start: sky, fog, platforms, edibles and
//                     one dressed walker standing on each lane's start platform
//   "preview-finish"  the same level seen near its end: checkpoint flag and finish arch
//   "preview-models"  every model side by side on a row of platforms (nine sneakers,
//                     goose, boy, edibles, markers)
//
//   hoplane --scene preview [--frames N] [--screenshot out.png]
#include <string>

#include "game/config/EngineTypes.h"

namespace preview {

struct PreviewOptions {
    std::string scene = "preview";  // one of the scenes above
    int frames = 0;                 // 0: run until the window is closed
    std::string screenshot;         // written after the last frame when not empty
    int width = 540, height = 960;
    bool headless = false;  // build and run the scene without drawing (checks, timing)
};

/// Registers both preview scenes with the scene loader (once).
void RegisterPreviewScenes();
/// Whether name is one of the preview scenes.
bool IsPreviewScene(const std::string& name);
/// The main camera of a look scene, at position looking at lookAt (world units) with the
/// given vertical field of view (degrees). It keeps that pose: the race's follower that
/// the camera template carries is taken off.
GameObject* AddLookCamera(Vector3 position, Vector3 lookAt, float fieldOfView);
/// Opens a window, loads the preview scene and runs it; returns the process exit code.
int RunPreview(const PreviewOptions& options);

}  // namespace preview
