/*
 * Scales each pixel's alpha by where its signed distance to the spot's outline falls against the
 * border band. RenderBlock copies the record into one Band per block, measures every pixel of the
 * block's rows and hands those with a finite distance to Feathered. The record must already hold
 * an initialised shape, since it is dereferenced without a test.
 */
#include "filters/spots/spotfeather/SpotFeatherPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "platform/math/Saturate.h"
#include "ui/spot/SpotShape.h"

namespace SpotFeatherFilterNS {

namespace {

constexpr int kStopCheckRows = 32;

// The band of one frame: it starts at d = -offset and ends at d = upper.
struct Band {
  float offset;
  float upper;
  float inverse;  // 1 / (b + 1e-9)
  float addOriginal;
  bool inverted;  // "Matte Inverse Spot"
};

float Unit(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// The integer builds keep a ramped alpha truncated and limited to the full scale.
template <typename Channel>
Channel Level(float v, long full) {
  return Channel(std::clamp<int32_t>(TruncateToInt32(v), 0, int32_t(full)));
}

template <typename P>
P Feathered(const P& source, float d, const Band& band) {
  using Traits = PixelTraits<P>;
  using Channel = typename Traits::Channel;
  P out = source;
  // The ramp runs from 0 at the band's start to 1 at its end. With b = 50 and an offset of 25, a
  // pixel on the outline (d = 0) gets 25 / 50 = 0.5 and keeps half its alpha.
  const float ramp = (d + band.offset) * band.inverse;
  const bool before = d < -band.offset;
  if constexpr (!Traits::kIsInteger) {
    float a = source.alpha;
    if (!band.inverted) a = before ? a : Unit(a * (1.0f - ramp));
    else a = before ? 0.0f : Unit(d <= band.upper ? a * ramp : a);
    out.alpha = a * band.addOriginal;
  } else {
    constexpr long kFull = Traits::kWhiteLevel;
    const float a = float(source.alpha);
    Channel level = source.alpha;
    if (!band.inverted) {
      // No test for the far side is needed: past the band the ramp exceeds 1, the product turns
      // negative and Level limits it to 0.
      if (!before) level = Level<Channel>(a * (1.0f - ramp), kFull);
    } else if (before) {
      level = 0;
    } else {
      // Beyond the band the ramp would scale alpha above its source value, so the source alpha is
      // taken instead.
      level = d <= band.upper ? Level<Channel>(a * ramp, kFull) : Channel(std::min<long>(source.alpha, kFull));
    }
    out.alpha = Level<Channel>(float(level) * band.addOriginal, kFull);
  }
  return out;
}

}  // namespace

void SpotFeatherPass::RenderBlock(ShortRect& block, int32_t) {
  const SpotFeatherParams& p = *mParams;
  const SpotShape& shape = *p.mSpotShape;
  const int width = int(mDestination->GetWidth());
  const Band band{p.mBandOffset, shape.mBorderWidth - p.mBandOffset, p.mInverseBorder, p.mAddOriginal,
                  p.mCompositeOption != kMatteSpot};
  for (int y = block.top; y < block.bottom; ++y) {
    if (mHost != nullptr && y % kStopCheckRows == 0 && mHost->ProgressReport(0, 0, true)) return;
    const Pix* source = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    const float fy = float(y) * p.mInverseScaleY;
    for (int x = 0; x < width; ++x) {
      const float d = shape.GetSpotDistanceRoundedSimple(float(x) * p.mInverseScaleX, fy);
      // A damaged position leaves no distance to measure: the pixel stays.
      out[x] = std::isfinite(d) ? Feathered(source[x], d, band) : source[x];
    }
  }
}

}  // namespace SpotFeatherFilterNS
