#pragma once

#include <cstdint>

// The three pixel types of the suite. Every image stores its channels alpha first with
// straight (unpremultiplied) colour; row 0 is the top row.

struct PixFloat {
  float alpha, red, green, blue;
};

struct Pix32 {
  uint8_t alpha, red, green, blue;
};

struct Pix64 {
  uint16_t alpha, red, green, blue;
};

static_assert(sizeof(PixFloat) == 16 && sizeof(Pix32) == 4 && sizeof(Pix64) == 8);
