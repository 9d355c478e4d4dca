// Whole counts read from a key frame for renderers that size a loop or an allocation by them.
#pragma once

#include <cstdint>
#include <limits>

class BaseKeyFrame;

// The counts a renderer can serve at all, whatever its parameter's description says: the
// storage a count indexes, or a count that divides.
struct CountBounds {
  int32_t low = 0;
  int32_t high = std::numeric_limits<int32_t>::max();
};

// Parameter `id` of `keyFrame` as a count. A damaged project or preset can hold any float
// there (a hole count of 1e30 spins a render for minutes), so the value is held to the valid
// range of the parameter's description, one that is not a number reads as the description's
// default, and the result is rounded to the nearest whole number (halves away from zero) and
// held within `serves`. An identifier without a description has no range of its own; only
// `serves` holds it, and a value that is not a number reads as 0.
int32_t ValidCount(BaseKeyFrame& keyFrame, uint32_t id, CountBounds serves = {});
