#include "filters/distort/bulge/KRVBulgeRenderer.h"

#include <cmath>

#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "params/BaseKeyFrame.h"

namespace {
constexpr uint32_t kCenterID = 0x8E0059;
constexpr uint32_t kWidthFollowsHeightID = 0x8E005B;
constexpr uint32_t kHeightID = 0x8E005C;
constexpr uint32_t kWidthID = 0x8E005D;
constexpr uint32_t kDepthID = 0x8E005E;
// Stands in for a depth, height or width of exactly 0, so nothing divides by 0.
constexpr float kTiny = 1e-7f;
// The profile's samples: 2121 along about 5.66 heights.
constexpr float kSampleCount = 2121.3203f;
constexpr float kLastEntry = 500.0f;

float NonZero(float v) { return v == 0.0f ? kTiny : v; }

// A quarter of `percent` (as a fraction) of a layer side of `pixels` destination pixels.
float QuarterOfSide(float fraction, int32_t pixels, float inverseScale) {
  const float side = static_cast<float>(pixels) * inverseScale;
  return static_cast<float>(static_cast<double>(fraction) * (static_cast<double>(side) * 0.25));
}

// The centre coordinate relative to the layer centre, in layer space.
float CentreOffset(int32_t pixels, float fraction, float inverseScale) {
  const float p = static_cast<float>(pixels);
  return static_cast<float>(static_cast<double>(p * fraction) + static_cast<double>(p) * -0.5) * inverseScale;
}
}  // namespace

KRVBulgeRenderer::KRVBulgeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                   ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  const float depth = keyFrame.GetParamValue(kDepthID).Float();
  const float height = keyFrame.GetParamValue(kHeightID).Float();
  const bool widthFollowsHeight = keyFrame.GetParamValue(kWidthFollowsHeightID).Int() != 0;
  const float width = widthFollowsHeight ? 0.0f : keyFrame.GetParamValue(kWidthID).Float();
  const float centerX = keyFrame.GetParamValue(kCenterID).Float();
  const float centerY = keyFrame.GetParamValue(kCenterID + 1).Float();

  mNoEffect = false;
  mBulgeDepth = NonZero(depth / 100.0f);
  mBulgeHeight = QuarterOfSide(NonZero(height / 100.0f), mDstHeight, mInverseScaleY);
  const float w = widthFollowsHeight ? mBulgeHeight : QuarterOfSide(NonZero(width / 100.0f), mDstWidth, mInverseScaleX);
  mBulgeWidthRatio = mBulgeHeight > kTiny ? w / mBulgeHeight : w;
  mBulgeCenterX = CentreOffset(mDstWidth, centerX, mInverseScaleX);
  mBulgeCenterY = CentreOffset(mDstHeight, centerY, mInverseScaleY);
  mBulgeAspect = 1.0f / mBulgeWidthRatio;
  mBulgeReach = 4.0f * mBulgeHeight;
  mProfileStepFraction = 0.002f;
  calcT();
  mProfileStep = mBulgeReach * mProfileStepFraction;
}

// The profile of the turned Gaussian: the curve (l, -D l exp(-l^2 / 4H^2)) turned by 45
// degrees gives output radius r and source radius v; entry k holds v / r at r = k e0.
void KRVBulgeRenderer::calcT() {
  const float hgt = mBulgeHeight, depth = mBulgeDepth;
  const float m = hgt * 1.4142135f;
  const float m2 = m * m;
  const float m2d = m2 * depth;
  const float e0 = hgt * 4.0f / 500.0f;
  const float delta = hgt * 5.656854f / kSampleCount;
  const float q = (m * -2.0f) * m;

  float e = e0, f = 0.0f, g = 0.0f;
  int i = 1;
  for (int n = 1; static_cast<float>(n) <= kSampleCount; ++n) {
    const float l = delta * static_cast<float>(n);
    const float o = (-l / m2) * m2d * std::exp(l * l / q);
    const float r = (l - o) * 0.70710677f;
    const float v = (l + o) * 0.70710677f;
    mBulgeProfile[0] = 0.0f;
    mBulgeProfile[500] = 1.0f;
    mBulgeProfile[501] = 1.0f;
    // Beyond the valid depths the samples pass more targets than the table has entries.
    if (r > e && i < kProfileEntries) {
      mBulgeProfile[i] = ((e - f) * v + (r - e) * g) / (r - f) / r;
      ++i;
      e += e0;
      f = r;
      g = v;
    }
  }
}

void KRVBulgeRenderer::Render() {
  distort::ReadUndistortFraction(*this);
  distort::CopyOrRenderRows(*this, mNoEffect);
}

void KRVBulgeRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;

  const float y = static_cast<float>(line);
  const float py = (y - mHalfDstHeight) * mInverseScaleY - mBulgeCenterY;
  const float tableStep = mProfileStep + 0.000001f;
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    const float px = ((x - mHalfDstWidth) * mInverseScaleX - mBulgeCenterX) * mBulgeAspect;
    const float rho = std::sqrt(px * px + py * py);
    // Outside the ellipse (or where the distance is not a number) the source shows.
    if (!(rho <= mBulgeReach)) {
      row.CopySource(column);
      continue;
    }
    float sx = x, sy = y;
    float t = mMix;
    const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
    if (w != 0.0f) {
      if (w != 1.0f) t = distort::RaiseFraction(t, w);
      float tp = rho / tableStep;
      if (!(tp < kLastEntry + 0.5f)) tp = kLastEntry;  // only a degenerate (infinite) reach gets here
      const int i = tp > 0.0f ? static_cast<int>(tp + 0.5f) : static_cast<int>(tp - 0.5f);
      const float phi = tp - static_cast<float>(i);
      const float s = (1.0f - phi) * mBulgeProfile[i] + phi * mBulgeProfile[i + 1];
      sx = distort::BlendToward((s * px * mBulgeWidthRatio + mBulgeCenterX) * mScaleX + mHalfDstWidth, x, t);
      sy = distort::BlendToward((py * s + mBulgeCenterY) * mScaleY + mHalfDstHeight, y, t);
    }
    distort::SampleSource(*this, sx, sy, row.out[column]);
  }
}
