// Where a pixel falls in the endless grid of tiles: the position inside its tile, plain or
// mirrored every other tile, and the checkerboard parity of the tile.
#pragma once

#include <cmath>
#include <cstdint>

namespace tiler {

// The position inside the tile, 0 to 1, of tile coordinate u (whole tiles from the grid's
// origin). Plain: the fraction of u, where a negative whole u gives 1 (the far edge of the
// tile before). Mirrored: every odd tile runs backwards, so neighbouring tiles meet seamlessly.
// A coordinate that is not finite gives a position that is not a number.
inline float TileFraction(float u, bool mirrored) {
  if (mirrored) {
    const float r = u >= 0.0f ? std::fmod(u, 2.0f) : 2.0f - std::fmod(-u, 2.0f);
    return r < 1.0f ? r : 2.0f - r;
  }
  return u >= 0.0f ? std::fmod(u, 1.0f) : 1.0f - std::fmod(-u, 1.0f);
}

// 1 when the tile index floor(u) is odd, else 0. A coordinate that is not finite or whose
// index lies beyond the 32-bit range counts as even (a zero scale makes it infinite or not a
// number); it is tested as a float before any conversion.
inline int TileIndexParity(float u) {
  const float index = std::floor(u);
  if (!(index >= -2147483648.0f && index < 2147483648.0f)) return 0;
  return static_cast<int>(static_cast<int64_t>(index) & 1);
}

// Whether the tile of coordinates (u, v) is an odd square of the checkerboard: the sum of the
// two tile indices is odd. The tile on the grid's origin, indices (0, 0), is even.
inline bool OddChecker(float u, float v) { return (TileIndexParity(u) ^ TileIndexParity(v)) != 0; }

}  // namespace tiler
