/*
 * Turns each pixel's distance from the spot shape into a weight, and the weight into either a blur
 * radius or a preview colour. RenderBlock picks the path by mode, and both paths take a row of
 * weights at a time and poll the host for a stop. The blur path reads the pass state in the shared
 * record (tables, scale, matte flag), so that state must be set before the pass runs. When the
 * record has a weight plane, one pass fills it and later passes copy from it.
 */
#include "filters/spots/vovaziza/SpotBlurPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/image/common/VariableBlurPreview.h"
#include "filters/image/common/VariableBlurRow.h"
#include "filters/spots/common/SpotWeight.h"
#include "filters/spots/vovaziza/SpotBlurIds.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "ui/spot/SpotShape.h"

namespace SpotBlurFilterNS {

namespace {
// The smallest radius the matte divides by: 2^-23.
constexpr float kLeastRadius = 1.1920929e-07f;
}  // namespace

void SpotBlurPass::RenderBlock(ShortRect& block, int32_t group) {
  if (mMode == kBlur) RenderSNQBlur(block, group);
  if (mMode == kPreview) RenderPreview(block, group);
}

// The row counts from the top of the image, not of the band, so a band starting at row 5 first
// asks at row 16. Without a host the pass runs to its end.
bool SpotBlurPass::Stopped(int y) const {
  return mHost != nullptr && y % 16 == 0 && mHost->ProgressReport(0, 0, true);
}

void SpotBlurPass::RowWeights(int y, int width, float* weights) const {
  const SpotShape& shape = *mParams->mSpotShape;
  // The shape is measured in full-resolution units: with an inverse scale of 2, output row 10 is
  // measured at 20.
  const float fy = float(y) * mParams->mInverseScaleY;
  for (int x = 0; x < width; ++x) {
    const float d = shape.GetSpotDistanceRoundedSimple(float(x) * mParams->mInverseScaleX, fy);
    weights[x] = SpotWeight(d, shape.mBorderWidth, shape.mBorderPosition);
  }
}

void SpotBlurPass::RenderSNQBlur(ShortRect& block, int32_t) {
  const SpotBlurParams& p = *mParams;
  const int width = int(mDestination->GetWidth());
  // Keeps the division 1.0f / r below finite when the radius is zero.
  const float r = p.mRadius < kLeastRadius ? kLeastRadius : p.mRadius;
  VariableBlurRowSettings settings;
  settings.blur = p.mBlur;
  settings.scaleX = p.mPassScale * p.mScaleX;
  settings.scaleY = p.mPassScale * p.mScaleY;
  settings.limitX = r * settings.scaleX;
  settings.limitY = r * settings.scaleY;
  settings.inverseMax = 1.0f / r;
  settings.blurAlpha = p.mBlurAlpha;
  settings.matte = !p.mApplyMatte ? VariableBlurMatte::kNone
                   : p.mKey       ? VariableBlurMatte::kKey
                                  : VariableBlurMatte::kMatte;
  std::vector<float> radii(size_t(std::max(width, 0)));
  for (int y = block.top; y < block.bottom; ++y) {
    if (Stopped(y)) return;
    float* kept = p.mWeightPlane ? p.mWeightPlane + size_t(y) * size_t(width) : nullptr;
    // The plane holds the weights before the radius and the inversion are applied, so one copy
    // serves every pass whatever its scale.
    if (kept && p.mWeightsKnown) {
      std::copy(kept, kept + width, radii.begin());
    } else {
      RowWeights(y, width, radii.data());
      if (kept) std::copy(radii.begin(), radii.end(), kept);
    }
    for (float& D : radii) {
      // With r = 20, a weight of 0.25 gives a radius of 5, or 15 when inverted.
      D *= r;
      if (p.mInverse) D = r - D;
    }
    VariableBlurRow(settings, y, width, radii.data(), mSource->Line(y).pixels, mDestination->Line(y).pixels);
  }
}

void SpotBlurPass::RenderPreview(ShortRect& block, int32_t) {
  const int width = int(mDestination->GetWidth());
  // Off would leave the rows unwritten; the renderer starts this pass only when a preview is
  // chosen.
  const int32_t mode = EffectivePreviewMode(mParams->mPreviewMode);
  std::vector<float> weights(size_t(std::max(width, 0)));
  for (int y = block.top; y < block.bottom; ++y) {
    if (Stopped(y)) return;
    RowWeights(y, width, weights.data());
    const Pix* source = mSource->Line(y).pixels;
    Pix* out = mDestination->Line(y).pixels;
    for (int x = 0; x < width; ++x) {
      const float w = weights[x];
      if (mode == kPreviewViewGradient) out[x] = VariableBlurPreviewGrey(w);
      if (mode == kPreviewMaskGradient) out[x] = VariableBlurPreviewTowardRed(source[x], w);
    }
  }
}

}  // namespace SpotBlurFilterNS
