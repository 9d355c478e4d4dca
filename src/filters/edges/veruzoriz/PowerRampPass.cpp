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
  return mHost != nullptr && y % 16 == 0 && mHost->ProgressReport(0, 0, true);
}

void PowerRampPass::RampRender(ShortRect& block) {
  const PowerRampParams& p = *mParams;
  const EaseInOutCubic ease(p.mEase, p.mEase);
  const int width = int(mDestination->GetWidth());
  const float* s = p.mStops;
  const Pix* c = p.mColors;
  const int32_t style = p.mStyle;
  const Pix first = EndPixel(style, c[0]), last = EndPixel(style, c[3]);
  for (int y = block.top; y < block.bottom; ++y) {
    if (Stopped(y)) return;
    const familychooser::ChooserWeightRow weights(p.mUseChooserMap ? p.mChooserMap : nullptr, y);
    const float Y = float(y) * p.mInverseScaleY - p.mOrigin[1];
    Pix* out = mDestination->Line(y).pixels;
    for (int x = 0; x < width; ++x) {
      float d;
      if (p.mUseChooserMap) {
        d = p.mSpan * weights.At(x);
      } else {
        const float X = float(x) * p.mInverseScaleX - p.mOrigin[0];
        d = p.mGeometry == 0 ? X * p.mDirCos + Y * p.mDirSin : std::sqrt(X * X + Y * Y);
      }
      d = edgeramp::FoldRampCoordinate(d, p.mCycle != kCycleNone, p.mCycle == kCycleMirror, p.mPhase, p.mStretch,
                                         p.mSpan, p.mSpanScale);
      if (d >= s[3]) {
        out[x] = last;
        continue;
      }
      if (!(d >= s[0])) {  // before the first stop, or not a number
        out[x] = first;
        continue;
      }
      const int i = d < s[1] ? 0 : d < s[2] ? 1 : 2;
      const float u = std::clamp((s[i + 1] - d) * p.mSegmentScales[i], 0.0f, 1.0f);
      const float t = std::clamp(ease.k0 + ease.k1 * u + ease.k2 * u * u + ease.k3 * u * u * u, 0.0f, 1.0f);
      out[x] = RampPixel(style, c[i], c[i + 1], t);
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
      D.alpha = AlphaProduct(S.alpha, D.alpha);
      if (style == kStyleA) D.red = S.red, D.green = S.green, D.blue = S.blue;
    }
  }
}

}  // namespace PowerRampFilterNS
