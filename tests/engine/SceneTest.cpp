/*
 * Checks that the scene header compiles; the test itself always succeeds.
 */
#include <gtest/gtest.h>
#include "engine/scene/Scene.h"
TEST(Smoke, Builds) { SUCCEED(); }
