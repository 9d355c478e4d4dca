#include "filters/light/lightrays/KRVLightRaysRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/common/ChooserWeight.h"
#include "host/Host.h"
#include "image/PixWorldAccessor.h"
#include "image/PixelConvert.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

namespace LightRaysFilterNS {

namespace {

using Channel = BuildTraits::Channel;
constexpr float kWhite = float(kBuildWhiteLevel);
constexpr int kPollRows = 16;

// The ray alpha k x a x intensity, held inside 0..white before any conversion (a NaN pull
// factor gives a transparent pixel). False for a transparent pixel.
bool RayAlpha(float i, Channel& alpha) {
  if (!(i >= 0.0f)) return false;
  if constexpr (BuildTraits::kIsInteger) alpha = i >= kWhite ? Channel(kBuildWhiteLevel) : Channel(i);
  else alpha = std::min(i, 1.0f);
  return true;
}

}  // namespace

KRVLightRaysRenderer::KRVLightRaysRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                           const PixWorld& dest, LightRaysParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  LightRaysParams& p = mParams;
  const float w = dest.GetImage() ? float(dest.GetWidth()) : 0.0f;
  const float h = dest.GetImage() ? float(dest.GetHeight()) : 0.0f;
  const float radius = value(kRadiusID).Float();
  const float theta = -value(kDirectionID).Float() * kPi180;
  const float cxp = w * value(kCenterID).Float(), cyp = h * value(kCenterYID).Float();
  p.mShape = value(kShapeID).Int();
  p.mUndistort = value(kUndistortID).Float() / 100.0f;
  p.mLayerWidth = TruncateToInt32(double(w * p.mInverseScaleX));
  p.mLayerHeight = TruncateToInt32(double(h * p.mInverseScaleY));
  p.mCenterX = cxp * p.mInverseScaleX;
  p.mCenterY = cyp * p.mInverseScaleY;
  const float c = std::cos(theta), s = std::sin(theta);
  p.mRotation[0] = double(c);
  p.mRotation[1] = -double(s);
  p.mRotation[2] = double(s);
  p.mRotation[3] = double(c);
  // The squares summed in 64 bits: a wide layer at pixel aspect 2 passes 2^31 alone.
  const int64_t wl = p.mLayerWidth, hl = p.mLayerHeight;
  p.mRadius = float(std::sqrt(double(float(hl * hl + wl * wl) * 0.25f)) * double(radius) * 0.125);
  p.mCenterArea = value(kCenterAreaID).Float() * p.mRadius + 0.00001f;
  p.mColour = PixelConvert::Pixel<Pix, Pix32>(value(kColorID).Colour());
  p.mIntensity = value(kIntensityID).Float();
  p.mColourFromSource = value(kColorFromSourceID).Int();
}

void KRVLightRaysRenderer::Render() {
  if (mParams.mRadius == 0.0f) {
    const ShortRect all = mDest.Box();
    mDest.Fill(all, Pix::Transparent);
    return;
  }
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  LightRaysPass pass(host, &mSource, &mDest, &mParams);
  process.Process(pass, kModeRowBlocks);
}

void LightRaysPass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView out = UprightPixels(*mDestination);
  if (!out.HasPixels()) return;
  const long top = std::max<long>(block.top, 0), bottom = std::min<long>(block.bottom, out.height);
  const bool rectangular = mParams->mShape != kShapeRadial;
  const bool chooser = mParams->mChooserOnUndistort || mParams->mChooserOnIntensity;
  if (rectangular) chooser ? RenderRows<true, true>(top, bottom) : RenderRows<true, false>(top, bottom);
  else chooser ? RenderRows<false, true>(top, bottom) : RenderRows<false, false>(top, bottom);
}

template <bool kRectangular, bool kChooser>
void LightRaysPass::RenderRows(long top, long bottom) {
  const LightRaysParams& p = *mParams;
  const ImageView out = UprightPixels(*mDestination);
  const PixWorldAccessor source(*mSource);
  const float ix = p.mInverseScaleX, iy = p.mInverseScaleY, sx = p.mScaleX, sy = p.mScaleY;
  const float cx = p.mCenterX, cy = p.mCenterY, r = p.mRadius, area = p.mCenterArea;
  const double u0 = p.mUndistort;
  const float t0 = float(u0 * u0 * u0);
  const bool fromSource = p.mColourFromSource != 0;
  for (long y = top; y < bottom; ++y) {
    if (mHost != nullptr && y % kPollRows == 0 && mHost->ProgressReport(0, 0, true)) return;
    Pix* row = out.PixelRow<Pix>(y);
    const familychooser::ChooserWeightRow weights(p.mChooserMap, int(y));
    const float py = float(y) * iy - cy;
    for (long x = 0; x < out.width; ++x) {
      float w = 0.0f;
      float t = t0;
      if constexpr (kChooser) {
        if (p.mChooserMap != nullptr) w = weights.At(int(x));
        if (p.mChooserOnUndistort) {
          const double u = u0 + (1.0 - u0) * (1.0 - double(w));
          t = float(u * u * u);
        }
      }
      const float px = float(x) * ix - cx;
      float d;
      if constexpr (kRectangular) {
        const float rx = float(double(px) * p.mRotation[0] + double(py) * p.mRotation[1]);
        const float ry = float(double(px) * p.mRotation[2] + double(py) * p.mRotation[3]);
        d = std::max(std::fabs(rx), std::fabs(ry)) + area;
      } else {
        d = std::sqrt(px * px + py * py) + area;
      }
      const float k = r / d;
      float qx = (k * px + cx) * sx, qy = (k * py + cy) * sy;
      qx = qx + (float(x) - qx) * t;
      qy = qy + (float(y) - qy) * t;
      const Pix s = source.PixelNoAlphaPremult(qx, qy);
      const float a = float(s.alpha);
      float i = k * a * p.mIntensity;
      if constexpr (kChooser) {
        if (p.mChooserOnIntensity) {
          const float c = std::clamp(i, 0.0f, kWhite);
          i = a + (c - a) * w;
        }
      }
      Pix& o = row[x];
      Channel alpha;
      if (a < 0.0f || !RayAlpha(i, alpha)) {
        o = Pix::Transparent;
        continue;
      }
      o = fromSource ? s : p.mColour;
      o.alpha = alpha;
    }
  }
}

}  // namespace LightRaysFilterNS
