#pragma once

#include <cstdint>

#include "platform/math/Geometry.h"

// Pulls a map point toward its identity position (256·row, 256·column): weight in 1/4096,
// 0 leaves it, 4096 (or more) puts it at the identity position. Integer arithmetic for
// displacements under 64 pixels.
void PinPoint(int row, int column, Fixed24Point& point, int weight);
