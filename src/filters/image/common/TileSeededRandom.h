// A lagged-Fibonacci random stream seeded by fixed tiles of rows instead of by the worker's
// band: tile t holds rows 32t to 32t + 31 of the image, counted from its top, and its
// generator starts from RandInitUnSync(seed, t). A band that starts inside a tile seeds at
// the tile's first row and draws past the numbers of the tile's rows before its own, so the
// numbers of a row depend on the seed, the row and the image width only, never on how the
// rows are split among workers.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/math/random/KRVRandomAdvanced.h"

class TileSeededRandom {
 public:
  static constexpr long kTileRows = 32;

  // The stream for rows from `firstRow` on, `drawsPerRow` numbers a row.
  TileSeededRandom(uint32_t seed, long firstRow, uint64_t drawsPerRow) : mSeed(seed) {
    const long tile = firstRow / kTileRows;
    mGenerator.RandInitUnSync(mSeed, unsigned(tile));
    for (uint64_t n = uint64_t(firstRow - tile * kTileRows) * drawsPerRow; n != 0; --n) mGenerator.DrawLagged();
  }

  // Called before each row after the first, in order: a tile's first row starts its tile.
  void StartRow(long row) {
    if (row % kTileRows == 0) mGenerator.RandInitUnSync(mSeed, unsigned(row / kTileRows));
  }

  uint32_t Draw() { return mGenerator.DrawLagged(); }

  // A number in [0, 1) from the low 23 bits of a draw: those bits as the mantissa of a float
  // in [1, 2), less 1 (exactly the bits / 2^23).
  static float UnitOf(uint32_t v) { return std::bit_cast<float>(0x3F800000u | (v & 0x7FFFFFu)) - 1.0f; }
  float Unit() { return UnitOf(Draw()); }

 private:
  uint32_t mSeed;
  KRVRandomAdvanced mGenerator;
};
