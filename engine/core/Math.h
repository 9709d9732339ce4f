#pragma once
// The math module: scalars, vectors, quaternions, colours and matrices.
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scalar.h"
#include "engine/core/Vector.h"
