#include <utility>

#include "resample/displace/PixelDisplacer.h"

#if !defined(KRV_BUILD_FLOAT)

// The line operations of the displacers. Row pointers are taken once per call; a missing row
// (outside the source) and the columns -1 and width read as the transparent pixel.
namespace {

using M = displace::Mixer<Pix>;

inline Pix Tap(const Pix* row, int column, int width) {
  return row && column >= 0 && column < width ? row[column] : M::Transparent();
}

}  // namespace

template <typename Filter>
void RollCrawlDisplacer::MixFilteredColumns(Filter filter, Pix* dst, int x, int count) const {
  const int width = SourceWidth();
  auto filtered = [&](int k) { return k >= 0 && k < width ? filter(k) : M::Transparent(); };
  Pix left = filtered(x);
  for (int i = 0; i < count; ++i) {
    const int column = x + i;
    Pix right = filtered(column + 1);
    if (column + 1 >= width || !mOpaque) {
      // The right-edge pixel keeps a soft edge even on an opaque layer.
      Lay2(left, right, dst + i);
    } else {
      // Filtered columns are partly transparent at the top and bottom rows, so equal columns
      // are not copied: the opaque rule gives their colour at full alpha.
      dst[i] = M::OpaqueMix2(left, right, mFraction);
    }
    left = right;
  }
}

void InPlaceMixer::MixPixels(Pix* dst, int line, int x, int count) {
  if (!mDeflicker) {
    const Pix* row = Row(line) + x;
    if (mOpaque || mCompositeType == displace::kPixelDisplacerMix) {
      for (int i = 0; i < count; ++i) dst[i] = row[i];
    } else {
      for (int i = 0; i < count; ++i) Lay(row[i], dst + i);
    }
    return;
  }
  const int width = SourceWidth();
  const Pix* upper = Row(line - 1);
  const Pix* middle = Row(line);
  const Pix* lower = Row(line + 1);
  for (int i = 0; i < count; ++i) {
    const int c = x + i;
    Pix u = Tap(upper, c, width), m = Tap(middle, c, width), l = Tap(lower, c, width);
    if (mOpaque) {
      dst[i] = M::Equal(u, m) && M::Equal(m, l) ? m : M::OpaqueDeflicker(u, m, l);
    } else {
      Lay(M::MixDeflicker(u, m, l), dst + i);
    }
  }
}

void RollDisplacer::MixPixels(Pix* dst, int line, int x, int count) {
  const int width = SourceWidth();
  if (mDeflicker) {
    const Pix* rows[4] = {Row(line - 1), Row(line), Row(line + 1), Row(line + 2)};
    for (int i = 0; i < count; ++i) {
      const int c = x + i;
      const Pix taps[4] = {Tap(rows[0], c, width), Tap(rows[1], c, width), Tap(rows[2], c, width),
                           Tap(rows[3], c, width)};
      if (mOpaque) dst[i] = M::OpaqueMixN(mWeight, taps, 4);
      else Lay4(taps, dst + i);
    }
    return;
  }
  if (line >= 0 && line + 1 < mSourceHeight) {
    const Pix* upper = Row(line) + x;
    const Pix* lower = Row(line + 1) + x;
    for (int i = 0; i < count; ++i) {
      if (mOpaque) {
        dst[i] = M::Equal(upper[i], lower[i]) ? upper[i] : M::OpaqueMix2(upper[i], lower[i], mFraction);
      } else {
        Lay2(upper[i], lower[i], dst + i);
      }
    }
    return;
  }
  // One row missing: the present row is the first tap. Above the source the weights trade
  // places so that the present row keeps the weight of the line below.
  if (line < 0) std::swap(mFraction, mFractionComplement);
  const Pix* present = Row(line < 0 ? line + 1 : line) + x;
  for (int i = 0; i < count; ++i) Lay2(present[i], M::Transparent(), dst + i);
}

void CrawlDisplacer::MixPixels(Pix* dst, int line, int x, int count) {
  const int width = SourceWidth();
  if (mDeflicker) {
    const Pix* upper = Row(line - 1);
    const Pix* middle = Row(line);
    const Pix* lower = Row(line + 1);
    MixFilteredColumns(
        [&](int k) { return M::MixDeflicker(Tap(upper, k, width), Tap(middle, k, width), Tap(lower, k, width)); },
        dst, x, count);
    return;
  }
  const Pix* row = Row(line);
  auto edgePixel = [&](int i) { Lay2(Tap(row, x + i, width), Tap(row, x + i + 1, width), dst + i); };
  // Only the first and last pixels can reach past the source's columns.
  const int begin = x < 0 ? 1 : 0;
  const int end = x + count >= width ? count - 1 : count;
  if (begin == 1) edgePixel(0);
  for (int i = begin; i < end; ++i) {
    const Pix& left = row[x + i];
    const Pix& right = row[x + i + 1];
    if (!mOpaque) Lay2(left, right, dst + i);
    else dst[i] = M::Equal(left, right) ? left : M::OpaqueMix2(left, right, mFraction);
  }
  if (end == count - 1 && end >= begin) edgePixel(count - 1);
}

void DiagonalDisplacer::MixPixels(Pix* dst, int line, int x, int count) {
  const int width = SourceWidth();
  const bool edgeRows = line < 0 || line + 1 >= mSourceHeight;
  const Pix* upper = Row(line);
  const Pix* lower = Row(line + 1);
  if (line < 0) {
    // Above the source the present row takes the upper positions with the lower weights.
    std::swap(mWeight[0], mWeight[2]);
    std::swap(mWeight[1], mWeight[3]);
    upper = lower;
    lower = nullptr;
  }
  auto edgePixel = [&](int i) {
    const int c = x + i;
    const Pix taps[4] = {Tap(upper, c, width), Tap(upper, c + 1, width), Tap(lower, c, width),
                         Tap(lower, c + 1, width)};
    Lay4(taps, dst + i);
  };
  if (edgeRows) {
    for (int i = 0; i < count; ++i) edgePixel(i);
    return;
  }
  // Interior rows: only the first and last pixels can reach past the source's columns.
  const int begin = x < 0 ? 1 : 0;
  const int end = x + count >= width ? count - 1 : count;
  if (begin == 1) edgePixel(0);
  for (int i = begin; i < end; ++i) {
    const int c = x + i;
    const Pix taps[4] = {upper[c], upper[c + 1], lower[c], lower[c + 1]};
    if (mOpaque) dst[i] = M::OpaqueMixN(mWeight, taps, 4);
    else Lay4(taps, dst + i);
  }
  if (end == count - 1 && end >= begin) edgePixel(count - 1);
}

void DiagonalDeflickerDisplacer::MixPixels(Pix* dst, int line, int x, int count) {
  const int width = SourceWidth();
  const Pix* rows[4] = {Row(line - 1), Row(line), Row(line + 1), Row(line + 2)};
  MixFilteredColumns(
      [&](int k) {
        const Pix taps[4] = {Tap(rows[0], k, width), Tap(rows[1], k, width), Tap(rows[2], k, width),
                             Tap(rows[3], k, width)};
        return M::MixN(mWeight, taps, 4);
      },
      dst, x, count);
}

#endif
