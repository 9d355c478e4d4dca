/*
 * Renders the tear backwards: for a destination pixel it works out which place in the source to
 * read. The constructor turns the points and splits into a unit axis, pushes and box factors for
 * the two sides, or sets mNoEffect and leaves them at zero. Render reads the undistort fraction
 * before it copies or runs the rows. RenderLine measures in segment lengths, t along the line and
 * d across it, so a push and a distance compare directly.
 */
#include "filters/distort/split2/Split2Renderer.h"

#include <cmath>

#include "filters/distort/common/AlphaFade.h"
#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "params/BaseKeyFrame.h"
#include "params/curve/GraphData.h"

namespace {
constexpr uint32_t kPointAID = 0x8E0063;
constexpr uint32_t kPointBID = 0x8E0065;
constexpr uint32_t kSplit1ID = 0x8E0067;
constexpr uint32_t kSplit2ID = 0x8E0069;
// The width of the soft border inside the opening at best quality, before the slope's share.
constexpr float kEdgeBand = 1.6f;

// A split that is not a finite number opens nothing.
float SplitValue(float split) { return std::isfinite(split) ? split : 0.0f; }

// The falloff across the line: 1 on it, 0 a length away, smooth between.
float Falloff(float d) {
  // For d = 0.25, e is 0.75 and the result 0.5625 * 1.5 = 0.84375; half a length away it is 0.5.
  const float e = 1.0f - std::fabs(d);
  if (e <= 0.0f) return 0.0f;
  if (e >= 1.0f) return 1.0f;
  return e * e * (3.0f - 2.0f * e);
}

// A box half-size that grows with the push, brought back toward one pixel by the blend.
float BlendedHalf(float half, bool blend, float t) {
  if (!blend || t <= 0.0f) return half;
  if (t >= 1.0f) return 0.5f;
  return (half - 0.5f) * (1.0f - t) + 0.5f;
}
}  // namespace

Split2Renderer::Split2Renderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                               ChannelProcessMap* chooserMap, const GraphData& curve)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap), mCurve(curve) {
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
  ParamToPixelPoint(kPointAID, &ax, &ay, false);
  ParamToPixelPoint(kPointBID, &bx, &by, false);
  const float split1 = SplitValue(keyFrame.GetParamValue(kSplit1ID).Float());
  const float split2 = SplitValue(keyFrame.GetParamValue(kSplit2ID).Float());

  const float dx = bx - ax, dy = by - ay;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Also a length that is not a number: such points give no segment.
  if (!(static_cast<double>(length) >= 0.001)) {
    mNoEffect = true;
    return;
  }
  // A split of 100 becomes 0.5, a push of half the segment's length where curve and falloff are
  // both 1.
  mS1 = static_cast<float>(static_cast<double>(split1) * 0.005);
  mS2 = static_cast<float>(static_cast<double>(split2) * 0.005);
  if (mS1 == 0.0f && mS2 == 0.0f) {
    mNoEffect = true;
    return;
  }
  mLength = length;
  mInverseLength = 1.0f / length;
  mAx = ax;
  mAy = ay;
  mUx = dx / length;
  mUy = dy / length;
  mUxOverL = mUx / length;
  mUyOverL = mUy / length;
  mShift1 = mS1 * length;
  // The minus sign sends the second side the opposite way, so positive splits move the two sides
  // apart.
  mShift2 = -mS2 * length;
  mBox1X = std::fabs(mS1 * mUy);
  mBox1Y = std::fabs(mS1 * mUx);
  mBox2X = std::fabs(mS2 * mUy);
  mBox2Y = std::fabs(mS2 * mUx);
}

void Split2Renderer::Render() {
  distort::ReadUndistortFraction(*this);
  distort::CopyOrRenderRows(*this, mNoEffect);
}

float Split2Renderer::CurveAt(float t) const {
  // t = 0.3 gives v = 76.8: a fifth of entry 76 plus four fifths of entry 77. Stopping at v = 255
  // keeps k + 1 inside the table. Both ends are clamped because the slope in RenderLine asks for
  // places just outside 0 to 1.
  const float v = 256.0f * t;
  if (!(v >= 0.0f)) return mCurve.mData[0];  // also a NaN
  if (v >= 255.0f) return mCurve.mData[kGraphEntries - 1];
  const int k = static_cast<int>(v);
  const double f = static_cast<double>(v) - static_cast<double>(k);
  return static_cast<float>(static_cast<double>(mCurve.mData[k]) * (1.0 - f) +
                            static_cast<double>(mCurve.mData[k + 1]) * f);
}

void Split2Renderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;

  const float y = static_cast<float>(line);
  const float py = y - mAy;
  const float z = mMix;
  const bool blendBoxes = z != 0.0f || mMap != nullptr;
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    const float px = x - mAx;
    const float t = mUxOverL * px + mUyOverL * py;
    if (t < 0.0f || t > 1.0f) {
      row.CopySource(column);
      continue;
    }
    // With A at (0, 0) and B at (100, 0), the pixel (50, 20) has t = 0.5 and d = 0.2. The sign of
    // d picks the side: zero and above uses Split 1, below uses Split 2.
    const float d = mUxOverL * py - mUyOverL * px;
    const float c = CurveAt(t);
    const float m = Falloff(d) * c;
    if (m > 1.0f) {
      row.CopySource(column);
      continue;
    }
    const bool right = d >= 0.0f;
    const float a = m * (right ? mS1 : mS2);
    const float b = m * (right ? mShift1 : mShift2);
    // Compares the curve one pixel before and after this place along the segment; a straight rise
    // from 0 to 1 gives about 2.
    const float slope = std::fabs(CurveAt(t + mInverseLength) - CurveAt(t - mInverseLength)) * mLength;

    const float distance = std::fabs(d);
    float coverage = 1.0f;
    // Once the push a reaches the pixel's distance, the place to read would lie on or across the
    // line, so the pixel belongs to the opening.
    if (a >= distance) {
      bool clear = !mHighQuality;
      if (mHighQuality) {
        // In pixels now. With a flat curve the band is 1.6 wide, so a pixel 0.4 inside the opening
        // keeps 1 - 0.4 / 1.6 = 0.75 of its alpha, and from 1.6 inwards it is cleared.
        const float q = a * mLength, edge = distance * mLength, band = kEdgeBand + slope / 8.0f;
        if (q >= edge + band) clear = true;
        else coverage = 1.0f - (q - edge) / band;
      }
      if (clear) {
        if (column < row.shared) {
          row.CopySource(column);
          row.out[column].alpha = 0;
        }
        continue;
      }
    }

    // The step is square to the segment, so t stays the same and the distance shrinks by a. With
    // length 200, split 100, curve 1 and d = 0.5, b is 50: the pixel shows what lay 50 pixels
    // nearer the line.
    float sx = x + b * mUy, sy = y - b * mUx;
    float boxT = z;
    const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
    if (w == 0.0f) {
      sx = x;
      sy = y;
      boxT = 1.0f;
    } else {
      const float blend = w == 1.0f ? z : distort::RaiseFraction(z, w);
      sx = distort::BlendToward(sx, x, blend);
      sy = distort::BlendToward(sy, y, blend);
      boxT = blend;
    }

    Pix p;
    if (mHighQuality) {
      // A steep curve stretches the picture along the push, so the box widens that way. For a
      // vertical segment with split 100, m = 0.5 and slope 2, hx becomes 0.5 + 0.5 * 0.5 = 0.75
      // while hy stays 0.5.
      const float grow = 0.5f * m * slope;
      const float hx = BlendedHalf(0.5f + grow * (right ? mBox1X : mBox2X), blendBoxes, boxT);
      const float hy = BlendedHalf(0.5f + grow * (right ? mBox1Y : mBox2Y), blendBoxes, boxT);
      distort::SampleSource(*this, sx, sy, hx, hy, p);
    } else {
      p = distort::NearestSourcePixel(*this, sx, sy);
    }
    if (coverage < 1.0f) distort::FadeAlpha(p, coverage);
    row.out[column] = p;
  }
}
