// Random draws that belong to the image's rows, not to the band that renders them: rows are
// grouped in tiles of 32 from the top, tile t is seeded with (seed, t), and a fixed number of
// draws is taken per row. A band that starts inside a tile seeds at the tile's first row and
// discards the draws of the rows before its own, so any split gives the same numbers.
#pragma once

#include <cstdint>

#include "platform/math/random/KRVRandomAdvanced.h"

namespace BurnEdgesFilterNS {

class RowTileDraws {
 public:
  static constexpr uint32_t kTileRows = 32;

  RowTileDraws(uint32_t seed, uint32_t drawsPerRow) : mSeed(seed), mDrawsPerRow(drawsPerRow) {}

  // Makes the next draws those of the row; rows are visited top to bottom within a band.
  void StartRow(uint32_t row) {
    if (row % kTileRows != 0 && row == mNextRow) {
      ++mNextRow;
      return;
    }
    const uint32_t tile = row / kTileRows;
    mRandom.RandInitUnSync(mSeed, tile);
    const uint64_t skipped = uint64_t(row - tile * kTileRows) * mDrawsPerRow;
    for (uint64_t i = 0; i < skipped; ++i) mRandom.DrawLagged();
    mNextRow = row + 1;
  }

  uint32_t Draw() { return mRandom.DrawLagged(); }

  // A draw as a fraction in [0, 1) of 23 bits.
  static float Fraction(uint32_t draw) { return float(draw & 0x7FFFFFu) * (1.0f / 8388608.0f); }

 private:
  KRVRandomAdvanced mRandom;
  uint32_t mSeed;
  uint32_t mDrawsPerRow;
  uint32_t mNextRow = UINT32_MAX;
};

}  // namespace BurnEdgesFilterNS
