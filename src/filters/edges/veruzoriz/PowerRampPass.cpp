/*
 * Colours bands of whole rows in one of two modes. For the ramp, each row is cut into chunks of up
 * to 256 pixels, whose distances along the ramp are computed, stretched or folded by the cycle,
 * and turned into colours by finding the segment between two sorted stops. The mask correction
 * reads those written pixels back and combines them with the source, so it has to run after the
 * ramp. Both modes only read the prepared params.
 */
#include "filters/edges/veruzoriz/PowerRampPass.h"

#include <algorithm>
#include <cmath>

#include "filters/common/ChooserWeight.h"
#include "filters/edges/common/RampStops.h"
#include "filters/edges/veruzoriz/PowerRampIds.h"
#include "filters/edges/veruzoriz/PowerRampPixel.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "platform/math/Easing.h"

namespace PowerRampFilterNS {

void PowerRampPass::RenderBlock(ShortRect& block, int32_t) {
  if (mMode == kRamp) {
    RampRender(block);
  } else {
    CorrectMask(block);
  }
}

bool PowerRampPass::Stopped(int y) const {
  // The test is on the absolute row number, so a band holding no multiple of 16 runs to its end
  // without asking.
  return mHost != nullptr && y % 16 == 0 && mHost->ProgressReport(0, 0, true);
}

namespace {

// Pixels of a row handled at once: their coordinates are computed, then folded, then coloured.
constexpr int kChunk = 256;

// The ramp coordinates of pixels x0 .. x0 + n - 1 of row y, folded by the cycle.
void Coordinates(const PowerRampParams& p, const familychooser::ChooserWeightRow& weights, int x0, int n, float Y,
                 float* d) {
  if (p.mUseChooserMap) {
    for (int i = 0; i < n; ++i) d[i] = p.mSpan * weights.At(x0 + i);
  } else if (p.mGeometry == 0) {
    const float yPart = Y * p.mDirSin;
    for (int i = 0; i < n; ++i) d[i] = (float(x0 + i) * p.mInverseScaleX - p.mOrigin[0]) * p.mDirCos + yPart;
  } else {
    const float Y2 = Y * Y;
    for (int i = 0; i < n; ++i) {
      const float X = float(x0 + i) * p.mInverseScaleX - p.mOrigin[0];
      d[i] = std::sqrt(X * X + Y2);
    }
  }
  // Without a cycle the phase has no effect; only the stretch scales the distance.
  if (p.mCycle == kCycleNone) {
    for (int i = 0; i < n; ++i) d[i] *= p.mStretch;
    return;
  }
  const bool mirror = p.mCycle == kCycleMirror;
  for (int i = 0; i < n; ++i)
    d[i] = edgeramp::FoldRampCoordinate(d[i], true, mirror, p.mPhase, p.mStretch, p.mSpan, p.mSpanScale);
}

// The pixels of the coordinates d in one style.
template <int32_t Style>
void Colour(const PowerRampParams& p, const EaseInOutCubic& ease, const Pix& first, const Pix& last, const float* d,
            int n, Pix* out) {
  const float* s = p.mStops;
  const Pix* c = p.mColors;
  for (int x = 0; x < n; ++x) {
    const float v = d[x];
    if (v >= s[3]) {
      out[x] = last;
      continue;
    }
    if (!(v >= s[0])) {  // before the first stop, or not a number
      out[x] = first;
      continue;
    }
    // The two tests above leave v at least s[0] and below s[3], so the segment picked here has a
    // length above zero even when other stops coincide.
    const int i = v < s[1] ? 0 : v < s[2] ? 1 : 2;
    // u falls from 1 at the near stop to 0 at the far one: between stops 0 and 100, v = 25 gives
    // 75 x 0.01 = 0.75.
    const float u = std::clamp((s[i + 1] - v) * p.mSegmentScales[i], 0.0f, 1.0f);
    const float t = std::clamp(ease.k0 + ease.k1 * u + ease.k2 * u * u + ease.k3 * u * u * u, 0.0f, 1.0f);
    out[x] = RampPixel(Style, c[i], c[i + 1], t);
  }
}

}  // namespace

void PowerRampPass::RampRender(ShortRect& block) {
  const PowerRampParams& p = *mParams;
  const EaseInOutCubic ease(p.mEase, p.mEase);
  const int width = int(mDestination->GetWidth());
  const int32_t style = p.mStyle;
  const Pix first = EndPixel(style, p.mColors[0]), last = EndPixel(style, p.mColors[3]);
  float d[kChunk];
  for (int y = block.top; y < block.bottom; ++y) {
    if (Stopped(y)) return;
    const familychooser::ChooserWeightRow weights(p.mUseChooserMap ? p.mChooserMap : nullptr, y);
    const float Y = float(y) * p.mInverseScaleY - p.mOrigin[1];
    Pix* row = mDestination->Line(y).pixels;
    for (int x0 = 0; x0 < width; x0 += kChunk) {
      const int n = std::min(kChunk, width - x0);
      Coordinates(p, weights, x0, n, Y, d);
      Pix* out = row + x0;
      switch (style) {
        case kStyleRGBA:
        // Both styles colour alike here; they part in CorrectMask, which leaves the apply-mode
        // style alone.
        case kStyleRGBAWithApplyModes:
          Colour<kStyleRGBA>(p, ease, first, last, d, n, out);
          break;
        case kStyleA:
          Colour<kStyleA>(p, ease, first, last, d, n, out);
          break;
        default:
          Colour<kStyleRGB>(p, ease, first, last, d, n, out);
          break;
      }
      if (p.mSourceAlpha) {
        const Pix* source = mSource->Line(y).pixels + x0;
        for (int i = 0; i < n; ++i) out[i].alpha = source[i].alpha;
      }
    }
  }
}

void PowerRampPass::CorrectMask(ShortRect& block) {
  const int32_t style = mParams->mStyle;
  if (style != kStyleRGBA && style != kStyleA) return;
  const int width = int(mDestination->GetWidth());
  for (int y = block.top; y < block.bottom; ++y) {
    if (Stopped(y)) return;
    const Pix* source = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int x = 0; x < width; ++x) {
      const Pix& S = source[x];
      Pix& D = out[x];
      // The product replaces the ramp's alpha in place, so a second run would multiply the
      // source's alpha in again.
      D.alpha = AlphaProduct(S.alpha, D.alpha);
      // The ramp pass left this style's colours black, so the source's are put back.
      if (style == kStyleA) D.red = S.red, D.green = S.green, D.blue = S.blue;
    }
  }
}

}  // namespace PowerRampFilterNS
