/*
 * Turns one key frame into a ready snapshot and then runs the pass over the output. The
 * constructor does all the preparation: it limits the slider values, builds the distance model,
 * loads the profile and finally adjusts the stretch if cycles are to be snapped. Render relies on
 * that work and only sets up the process and the pass. The snapshot and both images are held by
 * reference, so they must outlive the renderer.
 */
#include "filters/spots/spottatter/SpotTatterRenderer.h"

#include <cmath>
#include <memory>

#include "filters/spots/spottatter/SpotTatterParams.h"
#include "filters/spots/spottatter/SpotTatterPass.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

namespace SpotTatterFilterNS {

namespace {

// A slider's value within its valid range; a value that is not a number takes the default.
float Valid(float value, float low, float high, float fallback) {
  // Comparisons with NaN are false, so without this test it would slip through both limits.
  if (std::isnan(value)) return fallback;
  return value < low ? low : (value > high ? high : value);
}

}  // namespace

SpotTatterRenderer::SpotTatterRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                       const PixWorld& destination, SpotTatterParams& params)
    : BaseRenderer(host, keyFrame),
      mSource(source),
      mDestination(destination),
      mParams(params) {
  const float w = float(destination.GetWidth()), h = float(destination.Height());
  // The geometric mean of the full-resolution width and height. At 640 × 480 it is about 554.3,
  // which makes frameFactor 1; at 1280 × 960 the factor is 2 and the border twice as wide.
  const float root = std::sqrt(w * params.mInverseScaleX * (h * params.mInverseScaleY));
  const float frameFactor = root * 0.00180422f;  // relative to a 640 × 480 frame

  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  params.mCompositeOption = value(kCompositeOptionsID).Int();
  params.mEdgeColor = EdgeColorOfBuild(value(kEdgeColorID).Colour());
  params.mEdgeColorAmount = Valid(value(kEdgeColorAmpID).Float(), 0.0f, 1000.0f, 100.0f) / 100.0f;
  params.mTatterStyle = value(kTatterStyleID).Int();
  // A style from a damaged project renders as "Frame".
  if (params.mTatterStyle < 0 || params.mTatterStyle >= kTatterStyleCount) params.mTatterStyle = 0;
  params.mAmplitude = Valid(value(kTatterAmplitudeID).Float(), 0.0f, 1000.0f, 50.0f) / 100.0f;
  params.mStretch = Valid(value(kTatterStretchID).Float(), 1.0f, 1000.0f, 100.0f) / 100.0f;
  params.mSnapToCycle = value(kSnapToCycleID).Int() != 0;
  params.mSkew = Valid(value(kTatterSkewID).Float(), -35999.0f, 35999.0f, 0.0f) * kPi180;
  // The angle becomes a distance that grows with the frame: 360 degrees shift the profile by about
  // 174 pixels at 640 × 480.
  params.mPhase = root * (Valid(value(kTatterPhaseID).Float(), -35999.0f, 35999.0f, 0.0f) * kPi180) * 0.05f;
  params.mAddOriginal = Valid(value(kAddOriginalID).Float(), 0.0f, 100.0f, 100.0f) / 100.0f;

  params.mLateral = std::make_unique<SpotShapeLateral>(keyFrame, destination, params);
  SpotShapeLateral& lateral = *params.mLateral;
  lateral.mBorderWidth = Valid(lateral.mBorderWidth, 0.0f, 1000.0f, 25.0f) * frameFactor;
  lateral.InitSpotShapeLateral();
  // Must follow the check of the style and come before the snapping below, which divides by
  // mSegmentCount.
  params.FillTatterTable();

  if (params.mSnapToCycle) {
    const float q = 1.0f / (1e-6f + params.mStretch);
    if (lateral.mDefinition.mType == kLateralEllipse) {
      // A whole number of cycles around the ellipse; none when the perimeter holds less than
      // half a cycle, which leaves the stretch without a finite value (a plain edge).
      const float perimeter = lateral.mArcLength[kArcTableSize - 1];
      const float perStep = perimeter * (1.0f / float(params.mSegmentCount));
      // Rounds to the nearest whole count. A perimeter of 1000 with 100 steps per cycle and a
      // stretch of 3 holds 3.33 cycles; 3 are kept and the stretch becomes 10 / 3, so the profile
      // meets itself where the outline closes.
      const int32_t cycles = TruncateToInt32(double(perimeter) * q * (1.0 / params.mSegmentCount) + 0.5);
      params.mStretch = perStep / float(cycles);
    } else {
      // Other outlines keep their stretch, apart from the tiny term added in q.
      params.mStretch = 1.0f / q;
    }
  }
}

void SpotTatterRenderer::Render() {
  GenericXYProcess process(mHost, &mSource, &mDestination, false, 0);
  SpotTatterPass pass(mHost, mSource, mDestination, mParams);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace SpotTatterFilterNS
