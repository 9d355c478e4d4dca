/*
 * Turns the key frame's settings into four gradient stops with a radius each, then renders the
 * layer as a preview, a matte pass, a plain copy or a chain of variable blur passes. The
 * constructor does all the parameter reading and leaves the result in the shared
 * GradientBlurParams record. Render picks the route from that record and, before each blur step,
 * updates the two fields that differ between steps. Every GradientBlurPass is handed the same
 * record, so it has to be complete before a pass runs.
 */
#include "filters/edges/razidiriruze/GradientBlurRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "aesdk/aesdk.h"
#include "filters/edges/common/RampStops.h"
#include "filters/edges/razidiriruze/GradientBlurIds.h"
#include "filters/edges/razidiriruze/GradientBlurPass.h"
#include "filters/edges/razidiriruze/GradientBlurRadius.h"
#include "filters/image/common/VariableBlurPlan.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/varblur/VariablePWBlur.h"

namespace GradientBlurFilterNS {

namespace {

// The frame the radii are relative to: 648 x 486.
constexpr double kReferenceArea = 314928.0;

// A damaged value (not a number, or beyond the valid range) held to the range, NaN read as `nan`.
float Held(float v, float low, float high, float nan = 0.0f) {
  // NaN has to be caught first: it fails both of clamp's comparisons and would come back
  // unchanged.
  if (std::isnan(v)) return nan;
  return std::clamp(v, low, high);
}

float QualityFactor(int32_t quality) {
  if (quality == 0) return 1.3f;  // Fast
  if (quality == 1) return 1.0f;  // Standard
  return 0.869576f;               // Best, and any other value
}

// Must stay in step with QualityFactor: one box goes with the factor 1.3, two with 1.0 and three
// with 0.869576, so fewer boxes get larger radii.
VariableBlurPlan PlanFor(int32_t quality) {
  if (quality == 0) return VariableBlurPlan::kOneBox;
  if (quality == 1) return VariableBlurPlan::kTwoBoxes;
  return VariableBlurPlan::kThreeBoxes;
}

// Unknown items become kPreviewOff, so Render needs only one comparison.
int32_t EffectivePreviewMode(int32_t value) {
  return value == kPreviewViewGradient || value == kPreviewMaskGradient ? value : kPreviewOff;
}

}  // namespace

GradientBlurRenderer::GradientBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                           const PixWorld& destination, GradientBlurParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  GradientBlurParams& p = params;
  auto number = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  auto item = [&](uint32_t id) { return keyFrame.GetParamValue(id).Int(); };
  // Without pixels both sizes are 0, which also makes the cap below 0 and with it every radius.
  const bool stored = destination.GetBaseAddress() != nullptr;
  const float W = stored ? float(destination.GetWidth()) : 0.0f;
  const float H = stored ? float(destination.Height()) : 0.0f;

  // The offset moves all four points by its distance from the layer's centre.
  const float ox = W * (number(kOffset) - 0.5f) * p.mInverseScaleX;
  // An offset of 0.5 moves nothing; 0.75 on a height of 400 at inverse scale 1 moves the points
  // down by 100. The vertical part of a point has the identifier after its horizontal part.
  const float oy = H * (number(kOffset + 1) - 0.5f) * p.mInverseScaleY;
  float px[4], py[4];
  const uint32_t positions[4] = {kPosition1, kPosition2, kPosition3, kPosition4};
  for (int k = 0; k < 4; ++k) {
    px[k] = W * number(positions[k]) * p.mInverseScaleX + ox;
    py[k] = H * number(positions[k] + 1) * p.mInverseScaleY + oy;
  }
  p.mOrigin[0] = px[0];
  p.mOrigin[1] = py[0];

  p.mGeometry = item(kGradientMode);
  p.mLayerEdge = item(kLayerEdge);
  const int32_t compositing = item(kCompositing);
  const bool known = compositing >= 0 && compositing <= 5;
  // The odd items 1, 3 and 5 are the inverse forms; an unknown item leaves all three flags false.
  p.mInverse = known && compositing % 2 == 1;
  p.mMatte = compositing == 2 || compositing == 3;
  p.mKey = compositing == 4 || compositing == 5;
  p.mQuality = item(kBlurQuality);
  p.mBlurAlpha = item(kBlurAlpha) != 0;

  p.mCycle = item(kGradientCycle);
  const float phase = number(kCyclePhase);
  // Degrees become turns, so 90 gives 0.25; the multiplication by the span further down turns this
  // into stop units.
  p.mPhase = std::isfinite(phase) ? std::clamp(phase, -35999.0f, 35999.0f) / 360.0f : 0.0f;
  // The exponential maps the setting evenly around 1: 0 gives 1, 100 gives about 0.05 and -100
  // about 20.
  p.mStretch = std::exp(3.0f * (-0.01f * Held(number(kGradientStretch), -100.0f, 100.0f)));
  p.mEase = 0.01f * Held(number(kGradientEase), -100.0f, 100.0f);

  // The root of the area ratio makes radii grow in step with the full-resolution frame: 1296 x 972
  // has four times the reference area, so f is 2.
  const double f = std::sqrt(double(H) * double(W) * double(p.mInverseScaleX) * double(p.mInverseScaleY) / kReferenceArea);
  float b = 0.01f * Held(number(kBlurScale), 0.0f, kBlurScaleMost) * QualityFactor(p.mQuality);
  // A zero scale still makes the matte.
  if ((p.mMatte || p.mKey) && b < 0.0001f) b = 0.00001f;
  const uint32_t amounts[4] = {kPos1BlurAmount, kPos2BlurAmount, kPos3BlurAmount, kPos4BlurAmount};
  const float cap = std::min({W, H, kBlurAmountMost});
  float radii[4];
  // An uncapped amount of 40 with f = 2 and b = 1 gives a radius of 40.
  for (int k = 0; k < 4; ++k) radii[k] = float(0.5 * double(Held(number(amounts[k]), 0.0f, cap)) * f * double(b));
  // Points 1 and 4 share a radius so that a wrap from one to the other shows no jump. This comes
  // before the sort, while indices still mean point numbers.
  if (p.mCycle == kCycleRepeat) radii[3] = radii[0];

  float stops[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Radial stops are squared distances from point 1, so a point 3 across and 4 down lies at 25;
  // the span and segment scales are in squared units too.
  if (p.mGeometry != 0) {
    for (int k = 1; k < 4; ++k) {
      const float dx = px[k] - px[0], dy = py[k] - py[0];
      stops[k] = dx * dx + dy * dy;
    }
    p.mDirSin = p.mDirCos = 0.0f;
  } else {
    // The linear axis runs from point 1 to point 4 and the other points are projected onto it. A
    // point behind point 1 gets a negative stop, which is why the stops need sorting.
    const float angle = std::atan2(py[3] - py[0], px[3] - px[0]);
    p.mDirSin = std::sin(angle);
    p.mDirCos = std::cos(angle);
    for (int k = 1; k < 4; ++k) stops[k] = (px[k] - px[0]) * p.mDirCos + (py[k] - py[0]) * p.mDirSin;
  }
  edgeramp::SortStops(stops, radii);
  std::copy(stops, stops + 4, p.mStops);
  std::copy(radii, radii + 4, p.mStopRadii);

  p.mSpan = stops[3] - stops[0];
  p.mSpanScale = 1.0f / p.mSpan;
  p.mPhase *= p.mSpan;
  for (int i = 0; i < 3; ++i) {
    const float length = stops[i + 1] - stops[i];
    // Stops that nearly coincide would divide by almost nothing, so their scale is pinned to the
    // largest float.
    p.mSegmentScales[i] = length < kShortestSpan ? FLT_MAX : 1.0f / length;
  }
  p.mMaxRadius = *std::max_element(radii, radii + 4);
  p.mPreviewMode = EffectivePreviewMode(item(kPreviewMode));
}

bool GradientBlurRenderer::RunPass(const PixWorld& source, int32_t mode) {
  GradientBlurPass pass(&source, &mDestination, GetHost(), &mParams, mode);
  // Process reports a stop as true, hence the negation.
  return !GenericXYProcess(GetHost(), &source, &mDestination, false, 0).Process(pass, kModeRowBlocks);
}

bool GradientBlurRenderer::Render() {
  GradientBlurParams& p = mParams;
  if (p.mPreviewMode != kPreviewOff) return RunPass(mSource, GradientBlurPass::kPreview);
  const bool writesMatte = p.mMatte || p.mKey;
  // Written as a negated test so that a NaN maximum also skips the blur.
  if (!(p.mMaxRadius > 0.01f)) {
    if (writesMatte) return RunPass(mSource, GradientBlurPass::kMatting);
    mSource.CopyTo(mDestination);
    return true;
  }
  const float rx = p.mMaxRadius * p.mScaleX, ry = p.mMaxRadius * p.mScaleY;
  const VariableBlurPlan plan = PlanFor(p.mQuality);
  // All steps are checked before the first one runs, so a refused render has not yet blurred
  // anything into the destination.
  for (const VariableBlurStep& step : VariableBlurSteps(plan)) {
    if (VariableBlurTableBytes(mSource.GetWidth(), mSource.Height(), step.scale * rx, step.scale * ry) >
        kMostTableBytes) {
      throw int32_t(PF_Err_OUT_OF_MEMORY);
    }
  }
  // The first step reads the source and later ones rework the destination in place. The matte
  // waits for the last step, as the following steps would blur it.
  return RunVariableBlurPlan(GetHost(), plan, [&](const VariableBlurStep& step, bool first) {
    p.mPassScale = step.scale;
    p.mApplyMatte = step.last && writesMatte;
    return VariableSNQBlurAndMatte(first ? mSource : mDestination, mDestination, 0, step.scale * rx, step.scale * ry);
  });
}

bool GradientBlurRenderer::VariableSNQBlurAndMatte(const PixWorld& source, const PixWorld& destination, int triangle,
                                                   float maxX, float maxY) {
  GradientBlurPass pass(&source, &destination, GetHost(), &mParams, GradientBlurPass::kBlur);
  return RunVariableBlurPass(GetHost(), pass, source, destination, mParams.mBlur, triangle != 0, maxX, maxY,
                             mParams.mLayerEdge != 0 ? 1 : 0, &mTableSpace);
}

}  // namespace GradientBlurFilterNS
