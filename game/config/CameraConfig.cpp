/*
 * Loads the camera values by asset name and ties each JSON key to its member; renaming a key here
 * orphans the authored value.
 */
#include "game/config/CameraConfig.h"

const CameraConfig& CameraConfig::Instance() {
    return Assets::Load<CameraConfig>("CameraConfig");
}

void CameraConfig::Reflect(FieldList<CameraConfig>& f) {
    f.Field("_offseX", &CameraConfig::_offseX)
        .Field("_damping", &CameraConfig::_damping)
        .Field("_rotation", &CameraConfig::_rotation)
        .Field("_cameraYZ", &CameraConfig::_cameraYZ)
        .Field("_fieldOfView", &CameraConfig::_fieldOfView);
}
