// Light sweep rows eight pixels at a time (float build, AVX2): the pixel loop's arithmetic in
// the same order and precision, lane by lane, so the results are bit-identical to it.
#pragma once

#include <cstdint>
#include <vector>

#include "image/BuildPixel.h"
#include "image/ImageView.h"

class KRVLightSweepParams;

namespace lightsweep {

// What every row of a block shares per column, and the row's own parts: the signed distance
// across the band is float(across(x) + across(y)); the edge sample sits at (edge column(x),
// edge row(y)) in 256ths of a pixel, clamped into the source.
struct SweepColumns {
  SweepColumns(const KRVLightSweepParams& p, long sourceWidth, long width);

  // double(float(x) - centre x) x normal x, and the same for y with the normal's y.
  static double AcrossOfColumn(const KRVLightSweepParams& p, long x);
  static double AcrossOfRow(const KRVLightSweepParams& p, long y);
  // float(x - edge step x) kept in 0 .. sourceWidth - 1 (not a number: 0), in 256ths.
  static int32_t EdgeColumn(const KRVLightSweepParams& p, long sourceWidth, long x);
  static int32_t EdgeRow(const KRVLightSweepParams& p, long sourceHeight, long y);

  std::vector<double> across;
  std::vector<int32_t> edge;
};

struct SweepRow {
  const KRVLightSweepParams* params;
  const ImageView* source;  // the whole source, row 0 at the top: the edge samples read other rows
  const SweepColumns* columns;
  long y;
  long width;  // destination pixels in the row
  Pix* dest;   // the row's first destination pixel
  // Stores go past the caches: for frames larger than the caches, where what is written would
  // be evicted before anything reads it.
  bool bypassCache;
};

// Frames of more bytes than this bypass the caches.
inline constexpr long kSweepBypassCacheBytes = 32L << 20;

// Lights the first pixels of a row, as many as the kernel takes, and answers how many; the
// pixel loop lights the rest.
using SweepRowKernel = long (*)(const SweepRow& row);

// The whole eights of the row; only where the processor has AVX2, and only in the float build
// (elsewhere it lights nothing).
long SweepRowAvx2(const SweepRow& row);

// SweepRowAvx2 where it lights anything, else null.
SweepRowKernel ChooseSweepRowKernel();

}  // namespace lightsweep
