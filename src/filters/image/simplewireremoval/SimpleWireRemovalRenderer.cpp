/*
 * Turns the key frame's settings into pixel units once, in the constructor, and then either copies
 * the source or runs a row-block pass over the destination. The pass reads the same snapshot the
 * constructor filled. That snapshot belongs to the caller and is held by reference, as are both
 * images, so they must outlive the renderer.
 */
#include "filters/image/simplewireremoval/SimpleWireRemovalRenderer.h"

#include <cmath>

#include "filters/image/simplewireremoval/SimpleWireRemovalPass.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"

namespace SimpleWireRemovalFilterNS {

namespace {
// A thickness at or below this, negative ones included, counts as no band.
constexpr double kLeastThickness = 0.00001;
constexpr double kLeastLength = 0.001;
}  // namespace

SimpleWireRemovalRenderer::SimpleWireRemovalRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                     const PixWorld& dest, SimpleWireRemovalParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  BaseKeyFrame& keys = GetKeyFrame();
  // The points arrive as fractions of the frame: an x of 0.25 on a destination 1920 wide becomes
  // 480. The thickness is not scaled.
  const float w = float(dest.GetWidth()), h = float(dest.GetHeight());
  mParams.mRemovalStyle = keys.GetParamValue(kRemovalStyleID).Int();
  mParams.mPointAX = keys.GetParamValue(kPointAXID).Float() * w;
  mParams.mPointAY = keys.GetParamValue(kPointAYID).Float() * h;
  mParams.mPointBX = keys.GetParamValue(kPointBXID).Float() * w;
  mParams.mPointBY = keys.GetParamValue(kPointBYID).Float() * h;
  mParams.mThickness = keys.GetParamValue(kThicknessID).Float();
  mParams.mSlope = LimitedUnitSetting(keys.GetParamValue(kSlopeID).Float());
  mParams.mMirrorBlending = LimitedUnitSetting(keys.GetParamValue(kMirrorBlendingID).Float());
  mParams.mFramesToOffset = RoundedFramesToOffset(keys.GetParamValue(kFramesToOffsetID).Float());
}

bool SimpleWireRemovalRenderer::CopiesSource() const {
  const SimpleWireRemovalParams& p = mParams;
  if (p.mRemovalStyle < kStyleFade || p.mRemovalStyle > kStyleDisplaceHorizontal) return true;
  // Comparisons with NaN are false: a point or thickness that is not finite would pass every
  // test of the pass and let Fade clear the whole frame.
  if (!std::isfinite(p.mPointAX) || !std::isfinite(p.mPointAY) || !std::isfinite(p.mPointBX) ||
      !std::isfinite(p.mPointBY) || !std::isfinite(p.mThickness))
    return true;
  if (!(double(p.mThickness) > kLeastThickness)) return true;
  const double dx = double(p.mPointAX) - p.mPointBX, dy = double(p.mPointAY) - p.mPointBY;
  // Points this close together give the segment no usable direction. The length is taken in
  // double, so A (3, 4) and B (0, 0) give 5 and pass.
  if (std::hypot(dx, dy) < kLeastLength) return true;
  // The frame count matters to this one style; the others go on to the pass whatever it is.
  return p.mRemovalStyle == kStyleFrameOffset && p.mFramesToOffset == 0;
}

void SimpleWireRemovalRenderer::Render() {
  if (CopiesSource()) {
    mSource.CopyTo(mDest);
    return;
  }
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  SimpleWireRemovalPass pass(host, &mSource, &mDest, mParams);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace SimpleWireRemovalFilterNS
