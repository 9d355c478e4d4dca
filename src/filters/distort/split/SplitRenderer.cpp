#include "filters/distort/split/SplitRenderer.h"

#include <cmath>
#include <utility>

#include "filters/distort/common/AlphaFade.h"
#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/split/SplitParamIds.h"
#include "params/BaseKeyFrame.h"

namespace SplitFilterNS {

namespace {

// At best quality the last pixels inside the gap's border are drawn faded over this depth.
constexpr double kEdgeBand = 1.6;
constexpr double kEdgeFadePerPixel = 0.625;

// 0 at or below 0, 1 at or above 1, the smooth step between.
float SmoothStep(float v) {
  if (v <= 0.0f) return 0.0f;
  if (v >= 1.0f) return 1.0f;
  return v * v * (3.0f - 2.0f * v);
}

double SmoothStep(double v) {
  if (v <= 0.0) return 0.0;
  if (v >= 1.0) return 1.0;
  return v * v * (3.0 - 2.0 * v);
}

// The box half-size `half` moved toward one pixel by the undistort fraction t.
float BlendBoxHalfSize(float half, float t) {
  if (t >= 1.0f) return 0.5f;
  if (t > 0.0f) return static_cast<float>((static_cast<double>(half) - 0.5) * (1.0 - static_cast<double>(t)) + 0.5);
  return half;  // 0, below 0 or not a number: the box as it is
}

}  // namespace

SplitRenderer::SplitRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                             ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
  ParamToPixelPoint(kPointAID, &ax, &ay, false);
  ParamToPixelPoint(kPointBID, &bx, &by, false);
  // The segment runs from its lower end (the greater y, then the lesser x), so that the
  // points given either way round render the same pixels to the last bit.
  if (ay < by || (ay == by && ax > bx)) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const float dx = ax - bx, dy = ay - by;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (static_cast<double>(length) < 0.001) {
    mNoEffect = true;
    return;
  }
  const float s = static_cast<float>(static_cast<double>(keyFrame.GetParamValue(kSplitID).Float()) * 0.005);
  if (s == 0.0f) {
    mNoEffect = true;
    return;
  }
  mLength = length;
  mPointAX = ax;
  mPointAY = ay;
  mSplitFraction = s;
  mSplitPixels = s * length;
  mAxisY = -dy / length;
  mAxisX = -dx / length;
  mAxisYOverLength = mAxisY / length;
  mAxisXOverLength = mAxisX / length;
  mBoxGrowX = std::fabs(s * mAxisY);
  mBoxGrowY = std::fabs(s * mAxisX);
}

void SplitRenderer::Render() {
  distort::ReadUndistortFraction(*this);
  if (mNoEffect) distort::CopySourceToDest(*this);
  else distort::RenderRows(*this);
}

void SplitRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;

  const float y = static_cast<float>(line);
  const float b = y - mPointAY;
  const float alongY = b * mAxisYOverLength, acrossY = b * mAxisXOverLength;
  const float fraction = mMix;
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    Pix& out = row.out[column];
    const float a = x - mPointAX;
    const float t = a * mAxisXOverLength + alongY;
    if (t <= 0.0f || t >= 1.0f) {
      row.CopySource(column);
      continue;
    }
    const float q = acrossY - a * mAxisYOverLength;
    const float e = std::fabs(q);
    // One length or more from the line nothing opens or moves.
    const double across = SmoothStep(1.0 - static_cast<double>(e));
    if (across == 0.0) {
      row.CopySource(column);
      continue;
    }
    const float m = 2.0f * t <= 1.0f ? 2.0f * t : 2.0f - 2.0f * t;
    const float w = static_cast<float>(static_cast<double>(SmoothStep(m)) * across);

    // Inside the gap: transparent over the source's colour, except at best quality the edge
    // band, which is drawn from across the line and fades toward the gap.
    float fade = 1.0f;
    const float opening = w * mSplitFraction;
    if (opening >= e) {
      const float g = mLength * opening, dp = e * mLength;
      if (!mHighQuality || !(static_cast<double>(g) < static_cast<double>(dp) + kEdgeBand)) {
        if (column < row.shared) {
          out = distort::SourcePixel(*this, column, row.row);
          out.alpha = 0;
        } else {
          out = Pix::Transparent;
        }
        continue;
      }
      fade = static_cast<float>(1.0 - kEdgeFadePerPixel * (static_cast<double>(g) - static_cast<double>(dp)));
    }

    // Pushed toward the line by the opening, so the content moves away from it.
    const float push = q >= 0.0f ? w * mSplitPixels : -(w * mSplitPixels);
    float px = x + mAxisY * push, py = y - mAxisX * push;
    const float weight = mMap != nullptr ? row.weights.At(column) : 1.0f;
    if (weight == 0.0f) {
      px = x;
      py = y;
    } else {
      const float blend = distort::WeightedFraction(fraction, weight);
      px = distort::BlendToward(px, x, blend);
      py = distort::BlendToward(py, y, blend);
    }

    Pix p;
    if (mHighQuality) {
      const float n = w <= 0.5f ? 2.0f * w : 2.0f * (1.0f - w);
      float hx = n * mBoxGrowX + 0.5f, hy = n * mBoxGrowY + 0.5f;
      if (weight == 0.0f) {
        hx = hy = 0.5f;
      } else {
        const float boxBlend = weight == 1.0f ? fraction : distort::RaiseFractionSingle(fraction, weight);
        hx = BlendBoxHalfSize(hx, boxBlend);
        hy = BlendBoxHalfSize(hy, boxBlend);
      }
      distort::SampleSource(*this, px, py, hx, hy, p);
    } else {
      p = distort::NearestSourcePixel(*this, px, py);
    }
    if (fade < 1.0f) distort::FadeAlpha(p, fade);
    out = p;
  }
}

}  // namespace SplitFilterNS
