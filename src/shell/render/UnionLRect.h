#pragma once

#include "aesdk/aesdk.h"

// Grows accumulated (left, top, right, bottom) to cover added. An empty rectangle (left >=
// right or top >= bottom) covers nothing: an empty accumulated rectangle becomes a copy of
// added, and an empty added one changes nothing.
void UnionLRect(const PF_LRect* added, PF_LRect* accumulated);
