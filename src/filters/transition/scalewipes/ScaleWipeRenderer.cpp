/*
 * Stretches the layer on one side of a line through the centre and copies the other side. The
 * renderer's constructor turns key-frame values into shared parameters, and Render either copies
 * the layer or runs the pass over blocks of rows. The pass works backwards, computing for each
 * output pixel the source position to sample.
 */
#include "filters/transition/scalewipes/ScaleWipeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/common/ChooserWeight.h"
#include "filters/transition/scalewipes/ScaleWipeIds.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "params/BaseKeyFrame.h"

namespace ScaleWipeFilterNS {

using namespace scalewipe;

ScaleWipeParams::ScaleWipeParams(Host* host, const PixWorld& output) : BaseGenericXYParams(host, &output) {}

ScaleWipeRenderer::ScaleWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                     ScaleWipeParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  params.mAmount = keyFrame.GetParamValue(kScaleAmountID).Float();
  // The centre is stored as a fraction of the size; the inverse scale brings it to the units in
  // which RenderBlock measures dx and dy.
  params.mCenterX = keyFrame.GetParamValue(kScaleCenterID).Float() * float(dest.GetWidth()) * params.mInverseScaleX;
  params.mCenterY =
      keyFrame.GetParamValue(kScaleCenterID + 1).Float() * float(dest.GetHeight()) * params.mInverseScaleY;
  // "Direction" 90 gives angle 0, an axis along +x; 0 points the axis towards smaller y.
  params.mTheta = float((double(keyFrame.GetParamValue(kDirectionID).Float()) - 90.0) * 3.14159265358979323846 / 180.0);
}

bool ScaleWipeRenderer::Render() {
  // Written as a negated comparison so that a NaN amount also ends in a plain copy.
  if (!(std::fabs(mParams.mAmount) >= 0.00001f)) {
    mSource.CopyTo(mDest);
    return false;
  }
  GenericXYProcess process(GetHost(), &mSource, &mDest, false, 0);
  ScaleWipePass pass(GetHost(), &mSource, &mDest, mParams);
  return process.Process(pass, kModeRowBlocks);
}

ScaleWipePass::ScaleWipePass(Host* host, const PixWorld* source, const PixWorld* dest, const ScaleWipeParams& params)
    : BaseGenericXYPass(source, dest, host), mParams(params) {}

void ScaleWipePass::RenderBlock(ShortRect& block, int32_t) {
  const ScaleWipeParams& p = mParams;
  if (mSource == nullptr || mDestination == nullptr || mDestination->GetBaseAddress() == nullptr) return;
  const int32_t height = std::min(int32_t(mSource->GetHeight()), int32_t(mDestination->GetHeight()));
  const int32_t width = std::min(int32_t(mSource->GetWidth()), int32_t(mDestination->GetWidth()));
  const int32_t top = std::max<int32_t>(block.top, 0), bottom = std::min<int32_t>(block.bottom, height);
  const int32_t left = std::max<int32_t>(block.left, 0), right = std::min<int32_t>(block.right, width);
  if (top >= bottom || left >= right) return;
  // Whole units of the layer, the squares summed as integers.
  const auto units = [](float pixels, float inverseScale) {
    // NaN and anything below 1 become 0, and the cap of 1e9 keeps the sum of two squares, at most
    // 2e18, within int64_t.
    const double u = double(pixels * inverseScale);
    return u >= 1.0 ? int64_t(std::min(u, 1.0e9)) : int64_t(0);
  };
  const int64_t W = units(float(mSource->GetWidth()), p.mInverseScaleX);
  const int64_t H = units(float(mSource->GetHeight()), p.mInverseScaleY);
  const float halfDiagonal = 0.5f * std::sqrt(float(W * W + H * H));
  // For an 800 by 600 layer at scale 1 the half diagonal is 500, so an amount of 10 gives k =
  // 0.02.
  const float k = halfDiagonal > 0.0f ? p.mAmount / halfDiagonal : 0.0f;
  const float c = std::isfinite(p.mTheta) ? std::cos(p.mTheta) : 1.0f;
  const float s = std::isfinite(p.mTheta) ? std::sin(p.mTheta) : 0.0f;
  const bool ahead = p.mAmount > 0.0f;
  const PixWorldAccessor sampler(*mSource);
  for (int32_t y = top; y < bottom; ++y) {
    const Pix* in = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    const familychooser::ChooserWeightRow weights(p.mWeightMap, y);
    const float dy = float(y) * p.mInverseScaleY - p.mCenterY;
    for (int32_t x = left; x < right; ++x) {
      const float dx = float(x) * p.mInverseScaleX - p.mCenterX;
      const float g = c * dx + s * dy;
      // Amount and g share a sign past this test, so with weights of zero or more v * g + 1 is at
      // least 1 and the division below cannot hit zero.
      if (ahead ? !(g > 0.0f) : !(g < 0.0f)) {
        out[x] = in[x];
        continue;
      }
      const float v = k * (p.mWeightMap != nullptr ? weights.At(x) : 1.0f);
      // With k = 0.02 and full weight, a pixel 50 from the line shows the layer at 50 / 2 = 25.
      // Weight 0 leaves w = g, the pixel's own position.
      const float w = g / (v * g + 1.0f);
      // The offset along the line is kept unchanged, so the stretch acts only across it; the next
      // two lines rotate back and return to pixels.
      const float e = -s * dx + c * dy;
      const float sx = (p.mCenterX + w * c - e * s) * p.mScaleX;
      const float sy = (p.mCenterY + w * s + e * c) * p.mScaleY;
      out[x] = sampler.Pixel(sx, sy);
    }
  }
}

}  // namespace ScaleWipeFilterNS
