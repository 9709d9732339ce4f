/*
 * Registers the tap-area graphic, whose whole behaviour is inline in its header.
 */
#include "game/screens/ImageTarget.h"

HOPLANE_REGISTER_COMPONENT(ImageTarget)
