/*
 * Turns the parameters into knot positions and strengths once, then moves each pixel's sample
 * point by the sum of two knot displacements. Distances are measured in full-resolution pixels
 * with the pixel aspect applied, and the result is converted back to a source column and row
 * before folding and sampling. Render reads the undistort fraction before the rows start, because
 * ShiftImage uses it for each pixel.
 */
#include "filters/distort/flomotion/FloMotionRenderer.h"

#include <cmath>

#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/flomotion/FloMotionFilter.h"
#include "filters/distort/flomotion/FloMotionFold.h"
#include "params/BaseKeyFrame.h"

namespace {
using namespace FloMotionFilterNS;
// The anti-aliasing box's size is capped here, before it is halved.
constexpr float kLargestBox = 64.0f;
}  // namespace

FloMotionRenderer::FloMotionRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                     ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  const float amount1 = keyFrame.GetParamValue(kKnot1AmountID).Float();
  const float amount2 = keyFrame.GetParamValue(kKnot2AmountID).Float();
  mWrapEdges = keyFrame.GetParamValue(kWrapEdgesID).Int();
  const int32_t antiAlias = keyFrame.GetParamValue(kAntiAliasingID).Int();
  const float falloff = keyFrame.GetParamValue(kFalloffID).Float();
  const bool fine = keyFrame.GetParamValue(kFineControlsID).Int() != 0;
  const float knot1X = keyFrame.GetParamValue(kKnot1ID).Float();
  const float knot1Y = keyFrame.GetParamValue(kKnot1ID + 1).Float();
  const float knot2X = keyFrame.GetParamValue(kKnot2ID).Float();
  const float knot2Y = keyFrame.GetParamValue(kKnot2ID + 1).Float();

  mMaxColumn = mDstWidth - 1;
  mMaxRow = mDstHeight - 1;
  mDownsampleX = mHostDownsampleX;
  mDownsampleY = mHostDownsampleY;
  mInvDownsampleX = 1.0f / mDownsampleX;
  mInvDownsampleY = 1.0f / mDownsampleY;
  // The squares as whole numbers, then in full-resolution pixels.
  const float columns2 = static_cast<float>(int64_t(mMaxColumn) * mMaxColumn);
  // Squaring in 64 bits matters for large layers: 50000 squared is 2.5 billion, beyond a 32-bit
  // int.
  const float rows2 = static_cast<float>(int64_t(mMaxRow) * mMaxRow);
  // With last column 400, last row 300 and both downsample factors 0.5, the sides count as 800 and
  // 600 and the diagonal is 1000, so strength doesn't depend on the preview resolution.
  mDiagonal = std::sqrt(columns2 * mInvDownsampleX * mInvDownsampleX + rows2 * mInvDownsampleY * mInvDownsampleY);
  // Falloff 1 gives 1024. This is added to the squared distance, so the factor halves 32 pixels
  // from the knot (32 squared is 1024), and the divisor stays above zero at the knot itself.
  mFalloffConstant = static_cast<float>(std::pow(2.0, 10.0 * static_cast<double>(falloff)));

  const float aspect = mPixelAspect;
  mKnot1X = static_cast<float>(mDstWidth) * knot1X * aspect;
  mKnot1Y = static_cast<float>(mDstHeight) * knot1Y;
  mKnot2X = static_cast<float>(mDstWidth) * knot2X * aspect;
  mKnot2Y = static_cast<float>(mDstHeight) * knot2Y;

  const double k = 2.0 * static_cast<double>(falloff) + 1.0;
  double a1 = static_cast<double>(40.0f * amount1);
  double a2 = static_cast<double>(40.0f * amount2);
  if (fine) {
    a1 /= 20.0;
    a2 /= 20.0;
  }
  // With diagonal 1000, amount 1 and falloff 1, the strength is 1000 * 40 * 3 = 120000; fine
  // controls divide it by 20, giving 6000.
  mKnot1Strength = static_cast<float>(static_cast<double>(mDiagonal) * (a1 * k));
  mKnot2Strength = static_cast<float>(static_cast<double>(mDiagonal) * (k * a2));
  // Formed in float: an item beyond the popup's (a damaged project) cannot overflow.
  mAntiAliasFactor = (static_cast<float>(antiAlias) + 1.0f) * 0.25f;
}

void FloMotionRenderer::Render() {
  distort::ReadUndistortFraction(*this);
  distort::RenderRows(*this);
}

// A row without an output pointer is skipped. The column is scaled by the pixel aspect to match
// the knots' horizontal positions; ShiftImage divides it out again.
void FloMotionRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;
  const float y = static_cast<float>(line);
  float c = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, c += 1.0f)
    ShiftImage(c * mPixelAspect, y, &row.out[column], mMap != nullptr ? row.weights.At(column) : 1.0f);
}

void FloMotionRenderer::ShiftImage(float x, float y, Pix* out, float weight) const {
  // A weight of 0 leaves the pixel where it is; between 0 and 1 it raises the undistort.
  const bool still = weight == 0.0f;
  const float t = weight == 1.0f || still ? mMix : distort::RaiseFraction(mMix, weight);
  const float e1x = (x - mKnot1X) * mInvDownsampleX, e1y = (y - mKnot1Y) * mInvDownsampleY;
  const float e2x = (x - mKnot2X) * mInvDownsampleX, e2y = (y - mKnot2Y) * mInvDownsampleY;
  float s1 = 0.0f, s2 = 0.0f;
  if (!still) {
    s1 = distort::ScaleDisplacement(mKnot1Strength / (e1x * e1x + mFalloffConstant + e1y * e1y), t);
    s2 = distort::ScaleDisplacement(mKnot2Strength / (mFalloffConstant + e2x * e2x + e2y * e2y), t);
  }
  // Each offset times its factor is scaled back to destination pixels and added to the pixel's
  // position. A positive factor therefore moves the sample point away from the knot, a negative
  // one toward it or past it.
  float px = ((e2x * s2) * mDownsampleX + ((e1x * s1) * mDownsampleX + x)) / mPixelAspect;
  float py = (s2 * e2y) * mDownsampleY + ((e1y * s1) * mDownsampleY + y);

  float box = 0.0f, periodX = static_cast<float>(mMaxColumn), periodY = static_cast<float>(mMaxRow);
  if (mHighQuality) {
    // The box grows with the displacement factors: none gives 0.25, and a sum of 8 at "Low" gives
    // 8 * 0.25 + 0.25 = 2.25.
    box = (std::fabs(s1) + std::fabs(s2)) * mAntiAliasFactor + 0.25f;
    if (box > kLargestBox) box = kLargestBox;
    periodX -= 2.0f * box;
    periodY -= 2.0f * box;
  }
  // The period was shortened by two boxes and the fold adds one back, so the centre lands between
  // box and last - box. With last column 99 and box 2, the period is 95: point 100 becomes 5, then
  // 7, and the reversed copy gives 99 - 7 = 92.
  if (mWrapEdges != 0) {
    px = flomotion::Fold(px, periodX, box, static_cast<float>(mMaxColumn));
    py = flomotion::Fold(py, periodY, box, static_cast<float>(mMaxRow));
  }
  // Without best quality or a resampler a single pixel is read, and a point outside the source
  // gives transparent.
  if (mHighQuality && mResampler != nullptr) {
    const float half = box * 0.5f;
    mResampler->ResamplePix(px + 0.5f, py + 0.5f, half, half, *out);
  } else {
    *out = distort::TruncatedSourcePixel(*this, px, py);
  }
}
