/*
 * Drags the picture along a stroke from one point toward another. The constructor turns the
 * parameters into a head, a trail vector and reciprocals in full-resolution units, which ShiftAt
 * and its helpers read. Render passes the rows on, and RenderLine asks ShiftAt for a weight, a
 * source position and a sampling box per pixel. Inside the stroke that position is blended back by
 * the undistort fraction and the chooser weight, then sampled; a weight of exactly 0 shows the
 * source.
 */
#include "filters/distort/smear/SmearRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/smear/SmearFalloff.h"
#include "filters/distort/smear/SmearParamIds.h"
#include "params/BaseKeyFrame.h"

namespace {
using namespace SmearFilterNS;
// A head closer than this to From has not moved.
constexpr double kShortestTrail = 0.001;
// The largest box growth, beyond the one source pixel.
constexpr double kLargestBoxGrowth = 64.0;
}  // namespace

SmearRenderer::SmearRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                             ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  const double completion = keyFrame.GetParamValue(kCompletionID).Float();
  const float radius = keyFrame.GetParamValue(kRadiusID).Float();
  const double fx = mInverseScaleX, fy = mInverseScaleY;
  const float width = static_cast<float>(mDstWidth), height = static_cast<float>(mDstHeight);
  // Points are stored as fractions of the destination size, so the inverse scale has to take them
  // to full resolution: 0.25 of a width of 960 with an inverse scale of 2 gives 480.
  auto unitsX = [&](uint32_t id) { return static_cast<double>(width * keyFrame.GetParamValue(id).Float()) * fx; };
  auto unitsY = [&](uint32_t id) { return static_cast<double>(height * keyFrame.GetParamValue(id).Float()) * fy; };
  const double fromX = unitsX(kSmearFromID), fromY = unitsY(kSmearFromID + 1);
  const double toX = unitsX(kSmearToID), toY = unitsY(kSmearToID + 1);

  // The trail points from the head back to From. With From at x 100, To at x 300 and a completion
  // of 0.5, the trail is -100 and the head 200, so a pixel of weight 1 on the head samples x 100.
  const double trailX = completion * (fromX - toX), trailY = completion * (fromY - toY);
  mTrailX = static_cast<float>(trailX);
  mTrailY = static_cast<float>(trailY);
  mHeadX = static_cast<float>(fromX - trailX);
  mHeadY = static_cast<float>(fromY - trailY);
  mRadius = static_cast<float>(fx * static_cast<double>(width) * static_cast<double>(radius));

  double length = std::sqrt(static_cast<double>(mTrailX) * mTrailX + static_cast<double>(mTrailY) * mTrailY);
  // A head still on From (or a trail that is not a number) moves nothing.
  if (!(length >= kShortestTrail)) {
    // The substitute length keeps the direction's divisor away from 0.
    mNoEffect = true;
    length = kShortestTrail;
  }
  // Without width (or with one that is not a number) the stroke holds no pixel; its
  // reciprocal would not be finite and a pixel on the centre line would get no number.
  if (!(mRadius > 0.0f)) mNoEffect = true;
  mDirectionX = static_cast<float>(-static_cast<double>(mTrailX) / length);
  mDirectionY = static_cast<float>(-static_cast<double>(mTrailY) / length);
  mInverseTrailReach = static_cast<float>(1.0 / (static_cast<double>(mRadius) + length));
  mInverseRadius = static_cast<float>(1.0 / static_cast<double>(mRadius));
}

void SmearRenderer::Render() {
  distort::ReadUndistortFraction(*this);
  distort::CopyOrRenderRows(*this, mNoEffect);
}

// A factor at or below 0 gives exactly 0, which the callers test for by equality.
float SmearRenderer::StrokeWeight(float q, float l) const {
  const float across = smear::AcrossWeight(q, mInverseRadius);
  if (across <= 0.0f) return 0.0f;
  const float along = smear::AlongWeight(l, mInverseRadius, mInverseTrailReach);
  if (along <= 0.0f) return 0.0f;
  return across * along;
}

void SmearRenderer::BoxHalfSizes(float q, float l, float h, Shift& shift) const {
  // By the formulas in ShiftAt, one unit right adds mDirectionY to q and mDirectionX to l; one
  // unit down takes mDirectionX from q and adds mDirectionY to l.
  const float right = StrokeWeight(q + mDirectionY, l + mDirectionX);
  const float down = StrokeWeight(q - mDirectionX, l + mDirectionY);
  if (right == 0.0f && down == 0.0f) return;
  const double dRight = static_cast<double>(right) - h, dDown = static_cast<double>(down) - h;
  const double vx = mTrailX, vy = mTrailY;
  // The change of weight times the trail is how far the sample position drifts between neighbours:
  // 0.02 over a trail of 100 gives 2, so a half-size of 2.5. The cap holds it to 64.5.
  const double bw = std::max(std::fabs(dDown * vx), std::fabs(dRight * vx));
  const double bh = std::max(std::fabs(dDown * vy), std::fabs(dRight * vy));
  shift.halfWidth = static_cast<float>(std::min(bw, kLargestBoxGrowth) + 0.5);
  shift.halfHeight = static_cast<float>(std::min(bh, kLargestBoxGrowth) + 0.5);
}

SmearRenderer::Shift SmearRenderer::ShiftAt(float x, float y) const {
  const float unitX = x * mInverseScaleX, unitY = y * mInverseScaleY;
  const float px = unitX - mHeadX, py = unitY - mHeadY;
  const float q = mDirectionY * px - mDirectionX * py;  // across the stroke
  const float l = mDirectionX * px + mDirectionY * py;  // along it, positive ahead of the head
  Shift shift;
  shift.weight = StrokeWeight(q, l);
  // The position is still 0 here, so a caller must test the weight before using it.
  if (shift.weight == 0.0f) return shift;
  if (mHighQuality) BoxHalfSizes(q, l, shift.weight, shift);
  shift.x = (unitX + shift.weight * mTrailX) * mScaleX;
  shift.y = (unitY + shift.weight * mTrailY) * mScaleY;
  return shift;
}

void SmearRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;

  const float y = static_cast<float>(line);
  const bool blend = mMap != nullptr || mMix != 0.0f;
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    Shift s = ShiftAt(x, y);
    if (s.weight == 0.0f) {
      row.CopySource(column);
      continue;
    }
    if (blend) {
      const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
      // A chooser weight of 0 restores the exact pixel position and the one-pixel box.
      if (w == 0.0f) {
        s.x = x;
        s.y = y;
        s.halfWidth = s.halfHeight = 0.5f;
      } else {
        const float t = distort::WeightedFraction(mMix, w);
        s.x = distort::BlendToward(s.x, x, t);
        s.y = distort::BlendToward(s.y, y, t);
        s.halfWidth = distort::BlendBoxHalfSize(s.halfWidth, t);
        s.halfHeight = distort::BlendBoxHalfSize(s.halfHeight, t);
      }
    }
    distort::SampleSource(*this, s.x, s.y, s.halfWidth, s.halfHeight, row.out[column]);
  }
}
