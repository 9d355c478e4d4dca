#include "filters/distort/lens/LensRenderer.h"

#include <cmath>
#include <cstdint>

#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "params/BaseKeyFrame.h"

namespace {
constexpr uint32_t kCenterID = 0x8E000F;
constexpr uint32_t kSizeID = 0x8E0011;
constexpr uint32_t kConvergenceID = 0x8E0012;
// A shrinking lens averages over a box growing with the displacement, up to this half-size.
constexpr float kLargestBoxHalfSize = 127.0f;

// The width in square pixels, truncated; a width the aspect makes unrepresentable gives 0.
int64_t SquareWidth(int32_t width, float aspect) {
  const float w = static_cast<float>(width) * aspect;
  return w > -2147483648.0f && w < 2147483648.0f ? static_cast<int64_t>(w) : 0;
}

// The rim-softened alpha: the integer builds truncate the product.
template <class Channel>
Channel SoftenedAlpha(Channel alpha, float factor) {
  return static_cast<Channel>(static_cast<float>(alpha) * factor);
}
}  // namespace

LensRenderer::LensRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                           ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  const float sizePercent = keyFrame.GetParamValue(kSizeID).Float();
  const float convergence = keyFrame.GetParamValue(kConvergenceID).Float();
  const float centerX = keyFrame.GetParamValue(kCenterID).Float();
  const float centerY = keyFrame.GetParamValue(kCenterID + 1).Float();

  const float a = mPixelAspect;
  const float size = static_cast<float>(static_cast<double>(sizePercent) * 0.01);
  mConvergenceFactor = static_cast<float>(static_cast<double>(convergence) * 0.01);
  mLensCenterX = static_cast<float>(mDstWidth) * centerX * a;
  mLensCenterY = static_cast<float>(mDstHeight) * centerY;
  // The diagonal in square pixels; the squares are summed as whole numbers.
  const int64_t wa = SquareWidth(mDstWidth, a), h = mDstHeight;
  const float diagonal = std::sqrt(static_cast<float>(wa * wa + h * h));
  const float r = diagonal * size * 0.5f;
  mLensRadiusSquared = r * r;
  mBoxScale = 4.0f / r;
  mRimWeightX = 1.0f / a;
  mRimWeightY = 1.0f;
  mConvergenceFactor = mConvergenceFactor / mLensRadiusSquared;
  mNegativeConvergence = mConvergenceFactor < 0.0f ? 1 : 0;
  mLensRadius = r;
}

void LensRenderer::Render() {
  distort::ReadUndistortFraction(*this);
  distort::RenderRows(*this);
}

void LensRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;

  const float r = mLensRadius, r2 = mLensRadiusSquared, k = mConvergenceFactor;
  const float a = mPixelAspect;
  const float y = static_cast<float>(line);
  const float dy = y - mLensCenterY;
  // A lens of size 0 shows nothing, not even the pixel on its centre.
  const bool empty = r2 == 0.0f;
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    const float xs = x * a;
    const float dx = xs - mLensCenterX;
    const float d2 = dx * dx + dy * dy;
    if (d2 > r2 || empty) {
      row.out[column] = Pix::Transparent;
      continue;
    }
    const float s = d2 * k;
    float ox = s * dx, oy = s * dy;
    float t = mMix;
    const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
    if (w == 0.0f) {
      ox = oy = 0.0f;
    } else {
      if (w != 1.0f) t = distort::RaiseFractionSingle(t, w);
      ox = distort::ScaleDisplacement(ox, t);
      oy = distort::ScaleDisplacement(oy, t);
    }
    const float sx = (xs - ox) * mInversePixelAspect;
    const float sy = y - oy;
    float hx = 0.5f, hy = 0.5f;
    if (mNegativeConvergence != 0) {
      hx = distort::GrowingBoxHalfSize(ox, mBoxScale, kLargestBoxHalfSize);
      hy = distort::GrowingBoxHalfSize(oy, mBoxScale, kLargestBoxHalfSize);
    }
    Pix& p = row.out[column];
    distort::SampleSource(*this, sx, sy, hx, hy, p);
    if (!mHighQuality || p.alpha == 0) continue;
    // About three pixels inside the rim the alpha falls to 0 at the rim; at the centre the
    // quotient is not a number and nothing is softened.
    const float e = r - 3.0f * (dx * dx * mRimWeightX + dy * dy * mRimWeightY) * (1.0f / d2);
    if (d2 > e * e) p.alpha = SoftenedAlpha(p.alpha, (r2 - d2) / (r2 - e * e));
  }
}
