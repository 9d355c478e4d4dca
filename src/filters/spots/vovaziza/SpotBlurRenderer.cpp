/*
 * Turns the key frame into a prepared record, then runs the blur as a sequence of passes over the
 * whole image. The constructor installs the spot shape, decodes the composite option and computes
 * the radius; Render then previews, copies or blurs. In a blur, the first pass reads the source
 * and later ones rework the destination in place, with the matte or key written by the last. The
 * passes communicate through the record, whose scale, matte flag and weight state are changed
 * between them, so they must run one after another.
 */
#include "filters/spots/vovaziza/SpotBlurRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "filters/image/common/VariableBlurPlan.h"
#include "filters/spots/vovaziza/SpotBlurIds.h"
#include "filters/spots/vovaziza/SpotBlurPass.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "pixelops/varblur/VariablePWBlur.h"
#include "ui/spot/SpotShape.h"

namespace SpotBlurFilterNS {

namespace {

// The frame the radius is relative to: 648 x 486.
constexpr double kReferenceArea = 314928.0;

// A damaged amount is held to the valid range, NaN read as the default.
float ValidBlurAmount(float v) {
  // std::clamp would let NaN through, since each comparison with it is false, so it is caught
  // first.
  if (std::isnan(v)) return kBlurAmountDefault;
  return std::clamp(v, 0.0f, kBlurAmountMost);
}

float QualityFactor(int32_t quality) {
  if (quality == 1) return 2.0f;       // Standard
  if (quality == 2) return 0.869576f;  // Best
  return 1.3f;                         // Fast, and any other value
}

VariableBlurPlan PlanFor(int32_t quality) {
  if (quality == 0) return VariableBlurPlan::kOneBox;
  if (quality == 1) return VariableBlurPlan::kOneTent;
  return VariableBlurPlan::kThreeBoxes;
}

}  // namespace

SpotBlurRenderer::SpotBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                   const PixWorld& destination, SpotBlurParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  // The record takes ownership. The passes use the shape without a null check, so it has to be in
  // place before Render.
  params.InstallSpotShape(new SpotShape(keyFrame, destination, params));
  params.mSpotShape->InitSpotShape();

  const int32_t composite = keyFrame.GetParamValue(kCompositeOptions).Int();
  const bool known = composite >= 0 && composite <= 5;
  // Odd options are the inverse ones: 3 is the matte inverted and 5 the key inverted. A value
  // outside 0 to 5 sets none of the three flags.
  params.mInverse = known && composite % 2 == 1;
  params.mMatte = composite == 2 || composite == 3;
  params.mKey = composite == 4 || composite == 5;
  params.mQuality = keyFrame.GetParamValue(kBlurQuality).Int();
  params.mBlurAlpha = keyFrame.GetParamValue(kBlurAlpha).Int() != 0;

  // A destination without pixels counts as area 0, which makes the radius 0 instead of relying on
  // its dimensions.
  const bool stored = destination.GetBaseAddress() != nullptr;
  const double w = stored ? double(destination.GetWidth()) : 0.0;
  const double h = stored ? double(destination.Height()) : 0.0;
  const double area = w * h * double(params.mInverseScaleX) * double(params.mInverseScaleY);
  // The area is taken at full resolution, so a reduced-resolution render keeps the same look. A
  // 324 x 243 image with inverse scales of 2 counts as 648 x 486, the square root is 1, and an
  // amount of 20 gives 10 before the quality factor; Standard then makes it 20.
  params.mRadius = float(double(ValidBlurAmount(keyFrame.GetParamValue(kBlurAmount).Float())) * 0.5 *
                         std::sqrt(area / kReferenceArea));
  params.mRadius *= QualityFactor(params.mQuality);
  // A zero amount still makes the matte.
  if ((params.mMatte || params.mKey) && params.mRadius < 0.0001f) params.mRadius = 0.00001f;
  params.mPreviewMode = EffectivePreviewMode(keyFrame.GetParamValue(kPreviewMode).Int());
}

bool SpotBlurRenderer::Render() {
  SpotBlurParams& p = mParams;
  if (p.mPreviewMode != kPreviewOff) {
    SpotBlurPass pass(&mSource, &mDestination, GetHost(), &p, SpotBlurPass::kPreview);
    // Process returns true for a stop, the opposite of what Render reports, hence the negation.
    return !GenericXYProcess(GetHost(), &mSource, &mDestination, false, 0).Process(pass, kModeRowBlocks);
  }
  // Written as a negated comparison so that a NaN radius is copied too. A matte or key goes on
  // even with a tiny radius, because its ramp is still needed.
  if (!(p.mRadius > 0.01f) && !p.mMatte && !p.mKey) {
    mSource.CopyTo(mDestination);
    return true;
  }
  const float rx = p.mRadius * p.mScaleX, ry = p.mRadius * p.mScaleY;
  const bool writesMatte = p.mMatte || p.mKey;
  const VariableBlurPlan plan = PlanFor(p.mQuality);
  // With a single step nothing would read the weights again, so the plane is only made for longer
  // plans.
  if (VariableBlurSteps(plan).size() > 1) KeepWeights();
  const bool done = RunVariableBlurPlan(GetHost(), plan, [&](const VariableBlurStep& step, bool first) {
    p.mPassScale = step.scale;
    // Only the last step writes the matte, as a later step would blur it again.
    p.mApplyMatte = step.last && writesMatte;
    const bool passDone = VariableSNQBlurAndMatte(first ? mSource : mDestination, mDestination,
                                                  step.tent ? 1 : 0, step.scale * rx, step.scale * ry);
    // A stopped pass may have left rows of the plane unfilled, so the weights count as known only
    // after a complete one.
    p.mWeightsKnown = p.mWeightPlane != nullptr && passDone;
    return passDone;
  });
  // The record is the caller's and may outlive this renderer, so it must not keep a pointer into
  // the renderer's plane.
  p.mWeightPlane = nullptr;
  p.mWeightsKnown = false;
  return done;
}

void SpotBlurRenderer::KeepWeights() {
  const size_t pixels = size_t(std::max(0L, mDestination.GetWidth())) * size_t(std::max(0L, mDestination.Height()));
  try {
    mWeightPlane.resize(pixels);
  } catch (const std::bad_alloc&) {
    return;  // every pass measures the weights itself
  }
  mParams.mWeightPlane = mWeightPlane.data();
  mParams.mWeightsKnown = false;
}

bool SpotBlurRenderer::VariableSNQBlurAndMatte(const PixWorld& source, const PixWorld& destination, int triangle,
                                               float maxX, float maxY) {
  // The pass holds a pointer to the record, not a copy, so its rows see the tables through the
  // same mBlur that is handed to the runner.
  SpotBlurPass pass(&source, &destination, GetHost(), &mParams, SpotBlurPass::kBlur);
  return RunVariableBlurPass(GetHost(), pass, source, destination, mParams.mBlur, triangle != 0, maxX, maxY, 0,
                             &mTableSpace);
}

}  // namespace SpotBlurFilterNS
