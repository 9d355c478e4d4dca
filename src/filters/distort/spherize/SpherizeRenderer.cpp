/*
 * Maps the inside of an ellipse through an arcsine so that it bulges or pinches. The constructor
 * works out radii, centre offset, depth factor and rim, and RenderLine uses them for each pixel.
 * There a pixel gets a normalised radius, is left as source or cleared when outside, and otherwise
 * samples a rescaled position blended back by the undistort fraction and chooser weight. The rim
 * is applied last, on the sampled pixel.
 */
#include "filters/distort/spherize/SpherizeRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/spherize/SpherizeRim.h"
#include "params/BaseKeyFrame.h"

namespace {
// These six identifiers repeat the values in SpherizeFilter.h and must stay equal to them, or the
// renderer reads other parameters than the filter declares.
constexpr uint32_t kCenterID = 0x8E0022;
constexpr uint32_t kWidthFollowsHeightID = 0x8E0024;
constexpr uint32_t kClipToSphereID = 0x8E0025;
constexpr uint32_t kHeightID = 0x8E0026;
constexpr uint32_t kWidthID = 0x8E0027;
constexpr uint32_t kDepthID = 0x8E0028;
// 1 / (2 pi) as the depth's exponent, to the last bit.
const float kDepthPower = std::bit_cast<float>(0x3E22F96Bu);
constexpr float kTiny = 0.000001f;

// A radius of `percent` of half a side of `pixels`, in full-resolution square units.
float Radius(float percent, int32_t pixels, float inverseScale) {
  // A percent of 50 on a side of 1080 gives 270 at an inverse scale of 1; 100 reaches half the
  // side.
  return static_cast<float>(static_cast<double>(percent) * 0.005 * static_cast<double>(pixels) *
                            static_cast<double>(inverseScale));
}

// The depth fraction with its lower bound and its dead zone about 0 (0 itself pinches
// slightly). A value beyond +1 (or not a number) cannot come from the control; it is held
// where the arcsine stays defined.
float DepthFraction(float percent) {
  // 0.5 becomes 0.01, 0 becomes -0.01 and -100 becomes -0.98. The result is never 0, so mAsinK, a
  // divisor in RenderLine, is not 0 either.
  float d = percent * 0.01f;
  if (std::isnan(d)) d = 0.0f;
  if (d < -0.98f) d = -0.98f;
  if (d > 1.0f) d = 1.0f;
  if (std::fabs(d) < 0.01f) d = d > 0.0f ? 0.01f : -0.01f;
  return d;
}
}  // namespace

SpherizeRenderer::SpherizeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                   ChannelProcessMap* chooserMap, bool wipeMode)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap), mWipeMode(wipeMode) {
  const float width = keyFrame.GetParamValue(kWidthID).Float();
  const float height = keyFrame.GetParamValue(kHeightID).Float();
  const bool widthFollowsHeight = keyFrame.GetParamValue(kWidthFollowsHeightID).Int() != 0;
  const float depth = keyFrame.GetParamValue(kDepthID).Float();
  const float centerX = keyFrame.GetParamValue(kCenterID).Float();
  const float centerY = keyFrame.GetParamValue(kCenterID + 1).Float();
  mClipToSphere = keyFrame.GetParamValue(kClipToSphereID).Int() != 0;

  mRadiusY = Radius(height, mDstHeight, mInverseScaleY);
  mRadiusX = widthFollowsHeight ? mRadiusY : Radius(width, mDstWidth, mInverseScaleX);

  const float d = DepthFraction(depth);
  // A fractional power of a negative number is not a number, so the magnitude is raised and the
  // sign put back. The small exponent lifts weak depths: 0.01 becomes about 0.48 and 0.5 about
  // 0.90.
  mDepthExponent = d > 0.0f ? std::pow(d, kDepthPower) : -std::pow(-d, kDepthPower);
  mDepthK = std::fabs(mDepthExponent);
  mAsinK = std::asin(mDepthK);

  // The halves are cut to whole pixels and the offsets make up the rest: a width of 101 gives 50,
  // and a centre of 0.5 then leaves an offset of 0.5 at an inverse scale of 1.
  mHalfWidth = static_cast<int32_t>(static_cast<float>(mDstWidth) * 0.5f);
  mHalfHeight = static_cast<int32_t>(static_cast<float>(mDstHeight) * 0.5f);
  mOffsetX = (static_cast<float>(mDstWidth) * centerX - static_cast<float>(mHalfWidth)) * mInverseScaleX;
  mOffsetY = (static_cast<float>(mDstHeight) * centerY - static_cast<float>(mHalfHeight)) * mInverseScaleY;

  const float z = mMix;
  if (mWipeMode && z != 0.0f) {
    mOffsetX *= 1.0f - z;
    mOffsetY *= 1.0f - z;
    if (mRadiusX != 0.0f && mRadiusY != 0.0f) {
      const float gy = static_cast<float>(mHalfHeight) * mInverseScaleY;
      const float gx = static_cast<float>(mHalfWidth) * mInverseScaleX;
      const float g = std::sqrt(gy * gy + gx * gx);
      const float q = std::max(g / mRadiusX, g / mRadiusY);
      // At z = 1 the smaller radius equals the half diagonal g. Radii 100 and 200 with g = 500
      // give q = 5, so they grow threefold at z = 0.5 and fivefold at 1.
      const float grow = q * z + 1.0f - z;
      mRadiusX *= grow;
      mRadiusY *= grow;
    }
  }

  // The rim width divides by the radii themselves: with either radius 0 it is not finite,
  // so such a sphere holds no pixel at all.
  mNothingInside = !(mRadiusX != 0.0f && mRadiusY != 0.0f);
  // With radii of 100 and both aspects 1 the rim is 0.01 wide and starts at 1.0025, so the
  // fraction runs from 0.25 at r = 1 to 1 at r = 0.9925.
  mRimWidth = 0.5f * (mInversePixelAspect / mRadiusX + mFieldAspectY / mRadiusY);
  mInverseRimWidth = 1.0f / mRimWidth;
  mRimStart = 1.0f + mRimWidth / 4.0f;
}

void SpherizeRenderer::Render() { distort::RenderRows(*this); }

void SpherizeRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;

  const float y = static_cast<float>(line);
  const float cx0 = static_cast<float>(mHalfWidth), cy0 = static_cast<float>(mHalfHeight);
  const float v = ((y - cy0) * mInverseScaleY - mOffsetY) / (mRadiusY + kTiny);
  const bool pinch = mDepthExponent < 0.0f;
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    const float u = ((x - cx0) * mInverseScaleX - mOffsetX) / (mRadiusX + kTiny);
    const float r = std::sqrt(u * u + v * v);
    // Outside (or at a distance that is not a number): the source, or nothing with the clip.
    if (mNothingInside || !(r <= 1.0f)) {
      if (mClipToSphere || column >= row.shared) row.out[column] = Pix::Transparent;
      else row.CopySource(column);
      continue;
    }
    // At r = 0.5 and full positive depth, a is 1/3, so the sample lies nearer the centre and the
    // picture bulges. At -100 percent a is about 0.35 and the sample moves out to about 0.71. At r
    // = 1 both cases give a factor of about 1, which keeps the edge in place.
    const float a = std::asin(r * mDepthK) / mAsinK;
    const float s = pinch ? r / (a + kTiny) : a / (r + kTiny);
    float sx = (u * s * mRadiusX + mOffsetX) * mScaleX + cx0;
    float sy = (v * s * mRadiusY + mOffsetY) * mScaleY + cy0;

    const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
    // Only the position is restored; the clip and the rim still act on a pixel of weight 0.
    if (w == 0.0f) {
      sx = x;
      sy = y;
    } else {
      const float t = distort::WeightedFraction(mMix, w);
      sx = distort::BlendToward(sx, x, t);
      sy = distort::BlendToward(sy, y, t);
    }
    Pix p;
    distort::SampleSource(*this, sx, sy, p);

    const float e = mRimStart - r;
    if (e > 0.0f && e <= mRimWidth) {
      const float fraction = e * mInverseRimWidth;
      if (mClipToSphere) {
        spherize::FadeAlpha(p, fraction);
      } else {
        const Pix q = column < row.shared ? distort::SourcePixel(*this, column, row.row) : Pix::Transparent;
        p = spherize::OverSource(p, q, fraction);
      }
    }
    row.out[column] = p;
  }
}
