// A lagged-Fibonacci random stream seeded by fixed tiles of rows instead of by the worker's
// band: tile t holds rows 32t to 32t + 31 of the image, counted from its top, and its
// generator starts from RandInitUnSync(seed, t). A band that starts inside a tile seeds at
// the tile's first row and draws past the numbers of the tile's rows before its own, so the
// numbers of a row depend on the seed, the row and the image width only, never on how the
// rows are split among workers.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/math/random/KRVRandomAdvanced.h"

class TileSeededRandom {
 public:
  static constexpr long kTileRows = 32;

  // The stream for rows from `firstRow` on, `drawsPerRow` numbers a row.
  TileSeededRandom(uint32_t seed, long firstRow, uint64_t drawsPerRow) : mSeed(seed) {
    const long tile = firstRow / kTileRows;
    StartTile(tile);
    for (uint64_t n = uint64_t(firstRow - tile * kTileRows) * drawsPerRow; n != 0; --n) Draw();
  }

  // Called before each row after the first, in order: a tile's first row starts its tile.
  void StartRow(long row) {
    if (row % kTileRows == 0) StartTile(row / kTileRows);
  }

  // The generator's lagged draw (KRVRandomAdvanced::DrawLagged), on a copy of its table whose
  // positions are of another type than the words, so that the draws keep them in registers.
  uint32_t Draw() {
    const uint32_t value = mRing[mPartner] + mRing[mWrite];
    mRing[mWrite] = value;
    mWrite = mWrite == mLast ? 0 : mWrite + 1;
    mPartner = mPartner == mLast ? 0 : mPartner + 1;
    return value;
  }

  // The next `count` draws into `out`, as many calls of Draw give them, stepping through the
  // table in runs that need no wrap checks.
  void Fill(uint32_t* out, size_t count) {
    const size_t words = mLast + 1;
    while (count != 0) {
      const size_t run = std::min({count, words - mWrite, words - mPartner});
      uint32_t* write = mRing + mWrite;
      const uint32_t* partner = mRing + mPartner;
      for (size_t i = 0; i < run; ++i) out[i] = write[i] += partner[i];
      out += run;
      count -= run;
      mWrite += run;
      mPartner += run;
      if (mWrite == words) mWrite = 0;
      if (mPartner == words) mPartner = 0;
    }
  }

  // A number in [0, 1) from the low 23 bits of a draw: those bits as the mantissa of a float
  // in [1, 2), less 1 (exactly the bits / 2^23).
  static float UnitOf(uint32_t v) { return std::bit_cast<float>(0x3F800000u | (v & 0x7FFFFFu)) - 1.0f; }
  float Unit() { return UnitOf(Draw()); }

 private:
  void StartTile(long tile) {
    KRVRandomAdvanced generator;
    generator.RandInitUnSync(mSeed, unsigned(tile));
    // The table holds the long lag's words; the rest is never read.
    for (uint32_t k = 0; k <= generator.mLast; ++k) mRing[k] = generator.mRing[k];
    mWrite = generator.mWrite;
    mPartner = generator.mPartner;
    mLast = generator.mLast;
  }

  uint32_t mSeed;
  uint32_t mRing[KRVRandomAdvanced::kRingWords];
  size_t mWrite = 0, mPartner = 0, mLast = 0;
};
