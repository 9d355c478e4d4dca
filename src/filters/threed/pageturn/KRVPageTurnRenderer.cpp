/*
 * Renders the turned page by mapping each output pixel back to a point of the unrolled layer. The
 * constructor turns the controls into a fold point, a unit normal and arc lengths. RenderLine then
 * measures the signed distance d from the fold and hands the pixel to Curl, or to a flat copy and
 * Flap, which slide the point along the normal and fetch it through Sample and BackPixel. The rows
 * only read the members, so all of them, and the back layer's resampler, have to be ready before
 * the rows start.
 */
#include "filters/threed/pageturn/KRVPageTurnRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/threed/common/LevelShading.h"
#include "filters/threed/common/StraightAlphaOver.h"
#include "filters/threed/pageturn/PageTurnParamIds.h"
#include "image/PixelConvert.h"
#include "params/BaseKeyFrame.h"
#include "resample/area/AreaResample.h"

using namespace KRVPageTurnFilterNS;

namespace {

constexpr double kPi = std::numbers::pi;

// The packed colour word (bytes alpha, red, green, blue) as this build's pixel.
Pix PaperColour(Pix32 c) {
#if defined(KRV_BUILD_FLOAT)
  return Pix{{float(c.alpha) / 255.0f, float(c.red) / 255.0f, float(c.green) / 255.0f, float(c.blue) / 255.0f}};
#elif defined(KRV_BUILD_8BIT)
  return c;
#else
  using PixelConvert::EightToSixteen;
  return Pix{{EightToSixteen(c.alpha), EightToSixteen(c.red), EightToSixteen(c.green), EightToSixteen(c.blue)}};
#endif
}

}  // namespace

KRVPageTurnRenderer::KRVPageTurnRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                         const PixWorld& dest, ChannelProcessMap* map, const PixWorld* backFace)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, map) {
  const Pix32 paper = keyFrame.GetParamValue(kPaperColorID).Colour();
  mRenderMode = keyFrame.GetParamValue(kRenderID).Int();
  const float foldX = keyFrame.GetParamValue(kFoldEdgePositionID).Float();
  const float foldY = keyFrame.GetParamValue(kFoldEdgePositionID + 1).Float();
  mLightIntensity = keyFrame.GetParamValue(kLightIntensityID).Float() * 0.01f;
  mRadius = keyFrame.GetParamValue(kFoldRadiusID).Float();
  const double theta = double(keyFrame.GetParamValue(kFoldDirectionID).Float()) * kPi / 180.0;
  const double phi = double(keyFrame.GetParamValue(kLightDirectionID).Float()) * kPi / 180.0;

  mPaperColor = PaperColour(paper);
  // A unit vector, so the dot product in RenderLine is a true distance. Direction 0 gives (0, -1);
  // the default -60 gives about (-0.87, -0.5).
  mNormalX = float(std::sin(theta));
  mNormalY = float(-std::cos(theta));
  // The fraction is taken in output pixels, then divided by the render scale to reach the layer
  // frame.
  mFoldX = float(mDstWidth) * foldX * mInverseScaleX;
  mFoldY = float(mDstHeight) * foldY * mInverseScaleY;
  // This is cos(phi - theta). Multiplying by the absolute value squares it but keeps the sign: 60
  // degrees apart gives 0.25, 120 degrees gives -0.25, and Light picks its branch by that sign.
  const float g = float(std::cos(phi) * std::cos(theta) + std::sin(phi) * std::sin(theta));
  mLightTerm = g * std::fabs(g);
  mInvRadius = 1.0f / mRadius;
  mHalfArc = float(kPi * double(mRadius) / 2.0);
  mArc = float(kPi * double(mRadius));
  // Front Only shows no back, so the layer is ignored there even when one is chosen.
  mUseBackLayer = backFace != nullptr && mRenderMode != kFrontOnly;
  mBackWorld = backFace;
  mDrawFront = mRenderMode != kBackOnly;
}

void KRVPageTurnRenderer::Render() {
  if (mUseBackLayer) CreateAlternateResampler(mBackWorld);
  distort::RenderRows(*this);
}

void KRVPageTurnRenderer::Sample(bool back, float u, float v, float hw, float hh, Pix& out) const {
  const float sx = u * mScaleX, sy = v * mScaleY;
  if (mHighQuality) {
    const AreaResample* resampler = back ? mAlternateResampler : mResampler;
    if (resampler != nullptr) {
      resampler->ResamplePix(sx + 0.5f, sy + 0.5f, hw, hh, out);
      return;
    }
  }
  if (!back) {
    out = distort::NearestSourcePixel(*this, sx, sy);
    return;
  }
  // The back image has the source's size; a smaller one is never read past its edges.
  const float width = std::min(mSrcWidthF, float(mAlternateImage->GetWidth()));
  const float height = std::min(mSrcHeightF, float(mAlternateImage->GetHeight()));
  // Tested before the cast, which truncates towards zero: -0.5 would otherwise land on column 0.
  if (sx >= 0.0f && sx < width && sy >= 0.0f && sy < height) {
    out = mAlternateImage->Line(int(sy)).pixels[int(sx)];
  } else {
    out = Pix::Transparent;
  }
}

void KRVPageTurnRenderer::BackPixel(float u, float v, float hw, float hh, Pix& out) const {
  if (mUseBackLayer) {
    Sample(true, u, v, hw, hh, out);
    return;
  }
  Pix front;
  Sample(false, u, v, hw, hh, front);
  out = mPaperColor;
  // Only the alpha of the front sample is kept, so the paper takes the page's shape, holes
  // included, and the colour's own alpha has no effect.
  out.alpha = front.alpha;
}

void KRVPageTurnRenderer::Light(Pix& p, float t, float d) const {
  if (mLightTerm > 0.0f) {
    // A highlight band across the curl, peaking at t = 0.4 with w = 0.7 and gone beyond about 0.21
    // on either side. With light term and intensity both 1 the peak level is 0.7 * 256 = 179.2.
    const float e = float((double(t) - 0.4) * 4.0);
    const double w = 0.7 - double(e * e);
    if (w > 0.0) levelshading::Brighten(p, levelshading::WholeLevel(float(w) * mLightTerm * 256.0f * mLightIntensity));
  } else {
    // The light term is zero or negative here, so the leading minus makes the level positive. It
    // grows with the square of the distance, from 0 at the fold to 128 at d = -R for a term of -1
    // at full intensity.
    const float r = d / mRadius;
    levelshading::Darken(p, levelshading::WholeLevel(-(r * r) * mLightTerm * 128.0f * mLightIntensity));
  }
}

void KRVPageTurnRenderer::EdgeRamp(Pix& p, float d) const {
  // Softens the outer rim of the curl: only the three units next to d = -R are faded. With R = 50,
  // d = -49 keeps a third of the alpha and d = -47 is left alone.
  if (!(mRadius > 1.0f && 1.0f - mRadius > d - 2.0f)) return;
  // d lies in [-R, 3 - R) here, so the factor lies in [0, 1).
  const float factor = 0.333334f * (mRadius + d);
  if constexpr (BuildTraits::kIsInteger) {
    p.alpha = static_cast<BuildTraits::Channel>(float(p.alpha) * factor);
  } else {
    p.alpha *= factor;
  }
}

// Looking down at distance -d = R sin(a), the eye meets the rising sheet at angle a and the
// returning sheet at pi - a. Unrolled, those points lie R * a and R * (pi - a) beyond the fold,
// and f and k2 are the shifts that lead there from d. With R = 50 and d = -25, a is pi / 6, f
// about 1.2 and k2 about 105.9, so the sources lie at -26.2 and -130.9. At d = -R both shifts
// agree and front and back join.
void KRVPageTurnRenderer::Curl(Pix& q, float x, float y, float d) const {
  // Divided, not multiplied by the reciprocal: at d = -R the quotient is exactly 1.
  const float a = std::asin(-d / mRadius);
  const float t = a * 2.0f / float(kPi);
  const float f = t * mHalfArc + d;
  const float k2 = float(2.0 * double(d) + double(mArc) - double(f));
  // The sampling box widens with the angle, as the steeper sheet packs more of the page into a
  // pixel; at a = 0 it is the plain half pixel.
  const float hw = std::fabs(mNormalX * a) + 0.5f, hh = std::fabs(mNormalY * a) + 0.5f;
  if (!mDrawFront) {
    BackPixel(x - mNormalX * k2, y - mNormalY * k2, hw, hh, q);
    if (q.alpha == 0) return;
    Light(q, t, d);
    if (q.alpha != 0) EdgeRamp(q, d);
    return;
  }
  Sample(false, x - mNormalX * f, y - mNormalY * f, hw, hh, q);
  if (mRenderMode == kFrontOnly) {
    EdgeRamp(q, d);
    return;
  }
  Pix b;
  BackPixel(x - mNormalX * k2, y - mNormalY * k2, hw, hh, b);
  if (b.alpha != 0) {
    Light(b, t, d);
    straightover::Over(b, q);
  }
  // Faded after the back is laid over the front, so both sheets share one rim.
  if (q.alpha != 0) EdgeRamp(q, d);
}

void KRVPageTurnRenderer::Flap(Pix& q, float x, float y, float d) const {
  // The flap lies flat, so its source is mirrored: d - k = -d - pi R. At d = 0 this equals the
  // limit of Curl's back shift, which keeps the seam continuous.
  const float k = 2.0f * d + mArc;
  const float u = x - mNormalX * k, v = y - mNormalY * k;
  const float sx = u * mScaleX, sy = v * mScaleY;
  // One pixel of margin is allowed so a sampling box that straddles the border can still
  // contribute.
  if (!(sy >= -1.0f && sy <= float(mDstHeight) && sx >= -1.0f && sx <= float(mDstWidth))) return;
  Pix b;
  BackPixel(u, v, 0.5f, 0.5f, b);
  if (b.alpha != 0) straightover::Over(b, q);
}

void KRVPageTurnRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;
  const float y = float(line) * mInverseScaleY;
  const float dy = (y - mFoldY) * mNormalY;
  const bool drawBack = mRenderMode != kFrontOnly;
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += mInverseScaleX) {
    const float d = (x - mFoldX) * mNormalX + dy;
    // Not a number counts with the lifted-away region.
    if (!(d >= -mRadius)) continue;
    Pix& q = row.out[column];
    if (d < 0.0f) {
      Curl(q, x, y, d);
      continue;
    }
    if (mDrawFront) {
      // Beyond the source's rows and columns the page is transparent.
      q = column < row.shared ? distort::SourcePixel(*this, column, row.row) : Pix::Transparent;
    }
    // Comes after the flat page is written, because the flap is blended over what q holds.
    if (drawBack) Flap(q, x, y, d);
  }
}
