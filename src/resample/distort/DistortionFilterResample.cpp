/*
 * Fills one destination line at a time by averaging the source over the footprint of each pixel's
 * four map corners. The overload taking a row number fetches the two corner rows and passes them
 * to the overload taking points, which clips the range and writes the pixels. Full pixels are
 * mixed by the base class; alpha-only pixels go through AlphaOnlyPixel, where MeanAlpha picks a
 * sampler by the size of the box. Pixels are taken left to right, because the base class carries
 * edge state from one to the next.
 */
#include "resample/distort/DistortionFilterResample.h"

#include <algorithm>
#include <cmath>

#include "image/PixWorld.h"
#include "resample/records/FixedDistortionMap.h"

namespace {
uint32_t DestinationWidth(const PixWorld* dest) {
  return dest != nullptr ? static_cast<uint32_t>(std::max<long>(dest->GetWidth(), 0)) : 0u;
}
}  // namespace

DistortionFilterResample::DistortionFilterResample(Host* host, const PixWorld& source, const PixWorld* dest,
                                                   FixedDistortionMap* map, bool alphaOnly, bool)
    : BaseResample(host, &source, nullptr, true, DestinationWidth(dest)),
      mDest(dest),
      mMap(map),
      mAlphaOnly(alphaOnly) {}

DistortionFilterResample::~DistortionFilterResample() = default;

void DistortionFilterResample::ResampleLine(unsigned row, unsigned first, unsigned end) {
  if (mMap == nullptr || !mMap->HasPoints()) return;
  const unsigned mapRows = static_cast<unsigned>(mMap->Height());
  if (row + 1 >= mapRows) return;
  // Pixel i needs corner columns i and i + 1.
  end = std::min(end, static_cast<unsigned>(std::max(mMap->Width() - 1, 0)));
  ResampleLine(row, first, end, mMap->RowStart(int(row)), mMap->RowStart(int(row) + 1));
}

void DistortionFilterResample::ResampleLine(unsigned row, unsigned first, unsigned end, const Fixed24Point* upper,
                                            const Fixed24Point* lower) {
  if (mDest == nullptr || upper == nullptr || lower == nullptr) return;
  if (row >= static_cast<unsigned>(std::max<long>(mDest->GetHeight(), 0))) return;
  end = std::min(end, LineLength());
  // Has to come before the corners are read: an empty range may start past the last point of the
  // rows.
  if (first >= end) return;
  Pix* out = mDest->Line(int(row)).pixels;
  if (out == nullptr) return;
  // Gives the first pixel the edge state that later pixels inherit from their left neighbour, so
  // it runs once per call and before either loop.
  ComputeFirstRightVSpan(upper[first], lower[first]);
  if (!mAlphaOnly) {
    for (unsigned i = first; i < end; ++i) {
      MixPixelNoMotionBlurComposite(upper[i], upper[i + 1], lower[i], lower[i + 1], out[i]);
    }
    return;
  }
  for (unsigned i = first; i < end; ++i) {
    int32_t x0, x1, y0, y1;
    CellFootprint(upper[i], upper[i + 1], lower[i], lower[i + 1], x0, x1, y0, y1);
    out[i] = AlphaOnlyPixel(int(row), int(i), x0, x1, y0, y1);
  }
}

// x0 … y1 is the part to sample, while w, h and the full edges describe the whole box, so a
// clipped box is still divided by its full area. A side counts as big only when it is longer than
// one subsample unit.
float DistortionFilterResample::MeanAlpha(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1, uint32_t h,
                                          int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                          int32_t fullBottom) const {
  const uint32_t unit = SubsampleUnit();
  const bool wide = w > unit, tall = h > unit;
  if (wide && tall) return MixOneBigBoxAlphaSubSample(x0, x1, w, y0, y1, h, fullLeft, fullRight, fullTop, fullBottom);
  if (wide) return MixOneWideBoxAlphaSubSample(x0, x1, w, y0, y1, h, fullLeft, fullRight, fullTop, fullBottom);
  if (tall) return MixOneTallBoxAlphaSubSample(x0, x1, w, y0, y1, h, fullLeft, fullRight, fullTop, fullBottom);
  WeightedAlpha sum;
  AccumulateAlphaPointsInSource(x0, x1, y0, y1, sum);
  const double area = double(w) * double(h);
  // An empty box or a zero total gives 0 without dividing. Otherwise a total of 32768 over a 256 x
  // 256 box gives 0.5, and the limit of 1 absorbs rounding in the float total.
  if (!(area > 0.0) || sum.total == 0.0f) return 0.0f;
  if (double(sum.total) == area) return 1.0f;
  return static_cast<float>(std::min(double(sum.total) / area, 1.0));
}

Pix DistortionFilterResample::AlphaOnlyPixel(int row, int column, int32_t x0, int32_t x1, int32_t y0,
                                             int32_t y1) const {
  Pix out = row < PixelHeight() && column < PixelWidth() ? Row(row)[column] : Pix::Transparent;
  bool inside = false;
  float alpha = 0.0f;
  if (PrepareFootprint(x0, x1, y0, y1, inside)) {
    const uint32_t w = FootprintSize(x0, x1), h = FootprintSize(y0, y1);
    if (inside) {
      alpha = MeanAlpha(x0, x1, w, y0, y1, h, x0, x1, y0, y1);
    } else {
      // Sampled over the part inside the source, divided by the whole box: the part outside
      // counts as transparent.
      const int32_t cx0 = std::max(x0, BoundLeft()), cx1 = std::min(x1, BoundRight());
      const int32_t cy0 = std::max(y0, BoundTop()), cy1 = std::min(y1, BoundBottom());
      // A box that misses the source altogether keeps alpha 0, so the pixel retains its colour but
      // becomes transparent.
      if (cx0 < cx1 && cy0 < cy1) alpha = MeanAlpha(cx0, cx1, w, cy0, cy1, h, x0, x1, y0, y1);
    }
  }
#if defined(KRV_BUILD_FLOAT)
  out.alpha = alpha;
#else
  // Clamping first keeps the product within 0 … kBuildWhiteLevel before it is narrowed to the
  // channel type; lround takes the nearest level instead of cutting off.
  out.alpha = static_cast<BuildTraits::Channel>(
      std::lround(std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(kBuildWhiteLevel)));
#endif
  return out;
}
