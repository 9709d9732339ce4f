/*
 * Registers both sliding obstacles, whose own code sits in their headers.
 */
#include "game/world/PusherPlatform.h"
#include "game/world/Spikes.h"

HOPLANE_REGISTER_COMPONENT(Spikes)
HOPLANE_REGISTER_COMPONENT(PusherPlatform)
