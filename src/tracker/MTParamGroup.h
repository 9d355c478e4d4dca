#pragma once

#include <cstdint>

// A point parameter a tracker drives: its X identifier and Y = X + 1.
struct MTParamGroup {
  uint32_t mX = 0;
  uint32_t mY = 0;
  friend bool operator==(const MTParamGroup&, const MTParamGroup&) = default;
};
