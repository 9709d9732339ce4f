/*
 * Registers RectMask as a component; its Reflect lists no fields.
 */
#include "engine/ui/RectMask.h"

#include "engine/data/Template.h"

using eng::RectMask;
HOPLANE_REGISTER_COMPONENT(RectMask)
