/*
 * Registers two pooled components whose code is all in the header.
 */
#include "game/world/PusherProjector.h"

HOPLANE_REGISTER_COMPONENT(PusherProjector)
HOPLANE_REGISTER_COMPONENT(DeadCollider)
