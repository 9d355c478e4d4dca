/*
 * Scans the source for its colour range and, if that leaves 0..1, scales a copy into 0..1 for
 * filtering and later maps the filtered copy back. InitAndNormalize has to run first, because it
 * sets the flag, offset and scale the other members rely on; filtering comes between it and
 * ExpandNormalizedDest.
 */
#include "filters/image/minmax/PixWorldNormalizer.h"

#if defined(KRV_BUILD_FLOAT)

#include <algorithm>
#include <cmath>

namespace MinMaxFilterNS {

PixWorldNormalizer::PixWorldNormalizer(const PixWorld& source, const PixWorld& dest)
    : mSource(source), mDest(dest), mSourceWidth(source.GetWidth()), mDestWidth(dest.GetWidth()) {}

PixWorldNormalizer::~PixWorldNormalizer() = default;

void PixWorldNormalizer::InitAndNormalize() {
  const long height = mSource.GetBaseAddress() != nullptr ? mSource.GetHeight() : 0;
  // Starting at 0 keeps 0 inside the range: colours of 2..5 are mapped from 0..5, so 2 becomes
  // 0.4.
  float low = 0.0f, high = 0.0f;
  // Infinite and NaN samples would make the range useless for every other pixel: they are
  // left to the histograms, which hold them to their ends.
  for (long y = 0; y < height; ++y) {
    const PixFloat* row = mSource.Line(int(y)).pixels;
    for (long x = 0; x < mSourceWidth; ++x)
      for (float v : {row[x].red, row[x].green, row[x].blue}) {
        if (!std::isfinite(v)) continue;
        low = std::min(low, v);
        high = std::max(high, v);
      }
  }
  mMinimum = low;
  mMaximum = high;
  mNeeded = low < 0.0f || high > 1.0f;
  mRange = mMaximum - mMinimum;
  mScale = mRange > 0.0 ? 1.0 / mRange : 0.0;
  if (!mNeeded) return;
  mNormalizedSource.Size(mSource, true);
  mNormalizedDest.Size(mDest, true);
  for (long y = 0; y < height; ++y) {
    const PixFloat* in = mSource.Line(int(y)).pixels;
    PixFloat* out = mNormalizedSource.Line(int(y)).pixels;
    for (long x = 0; x < mSourceWidth; ++x) {
      out[x].alpha = in[x].alpha;
      // With colours of -1..3 the range is 4 and the scale 0.25, so 1 is stored as 0.5 and comes
      // back as 0.5 x 4 - 1 = 1.
      out[x].red = float((double(in[x].red) - mMinimum) * mScale);
      out[x].green = float((double(in[x].green) - mMinimum) * mScale);
      out[x].blue = float((double(in[x].blue) - mMinimum) * mScale);
    }
  }
}

void PixWorldNormalizer::ExpandNormalizedDest() {
  if (!mNeeded) return;
  const long height = std::min(mDest.GetHeight(), mNormalizedDest.GetHeight());
  for (long y = 0; y < height; ++y) {
    const PixFloat* in = mNormalizedDest.Line(int(y)).pixels;
    PixFloat* out = mDest.Line(int(y)).pixels;
    for (long x = 0; x < mDestWidth; ++x) {
      // Alpha was copied unscaled on the way in, so it must not be expanded here.
      out[x].alpha = in[x].alpha;
      out[x].red = float(double(in[x].red) * mRange + mMinimum);
      out[x].green = float(double(in[x].green) * mRange + mMinimum);
      out[x].blue = float(double(in[x].blue) * mRange + mMinimum);
    }
  }
}

}  // namespace MinMaxFilterNS

#endif
