/*
 * Turns one key frame's parameters into the prepared ramp record, then runs the per-pixel passes
 * that read it. The constructor does all the preparation: it places the four points, measures each
 * one's distance from Position 1, smooths and sorts the stops, and derives the span and segment
 * scales from the sorted result. RenderMainRamp then writes the ramp to the destination, and
 * RenderCorrectMasking adjusts what it wrote, so they run in that order.
 */
#include "filters/edges/veruzoriz/PowerRampRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "filters/edges/common/RampStops.h"
#include "filters/edges/veruzoriz/PowerRampIds.h"
#include "filters/edges/veruzoriz/PowerRampPass.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"

namespace PowerRampFilterNS {

namespace {

// Points beyond this many layers from the origin are held there, so that every distance,
// square and product of the preparation stays finite.
constexpr float kFarthestPoint = 1.0e6f;

// A slider held to its valid range, NaN read as `nan`.
float Held(float v, float low, float high, float nan) {
  // NaN has to be caught first, as std::clamp would let it through; infinities are simply held to
  // the nearer bound.
  if (std::isnan(v)) return nan;
  return std::clamp(v, low, high);
}

// A point coordinate (a fraction of the layer): its default when not finite.
float PointFraction(float v, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, -kFarthestPoint, kFarthestPoint);
}

// The build's channel of a colour parameter's byte.
PixelTraits<Pix>::Channel FromByte(uint8_t v) {
#if defined(KRV_BUILD_FLOAT)
  return float(v) * 0.003921569f;
#elif defined(KRV_BUILD_8BIT)
  return v;
#else
  // The formula alone would take 255 to 32767, one short of full white, hence the special case;
  // 128 gives 16448.
  return uint16_t(v == 255 ? 0x8000 : (uint32_t(v) * 257) >> 1);
#endif
}

// The build's alpha of an opacity 0 .. 1.
PixelTraits<Pix>::Channel FromOpacity(float opacity) {
#if defined(KRV_BUILD_FLOAT)
  return opacity;
#else
  return PixelTraits<Pix>::Channel(opacity * float(BuildTraits::kWhite) + 0.5f);
#endif
}

// A smoothed component back in the build's channel.
PixelTraits<Pix>::Channel Stored(float v) {
#if defined(KRV_BUILD_FLOAT)
  return v;
#else
  return PixelTraits<Pix>::Channel(v + 0.5f);
#endif
}

// Each stop's colour blended with the others by a Gaussian of their distance along the ramp
// (standard deviation 3): stops close together share their colours.
void SmoothColours(const float stops[4], Pix colours[4]) {
  Pix blended[4];
  for (int i = 0; i < 4; ++i) {
    float sum = 0.0f, a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    for (int k = 0; k < 4; ++k) {
      const float d = stops[i] - stops[k];
      // The last factor is 1 / 3 squared: stops 3 apart give e = 0.5 and a weight of about 0.61,
      // and from 30 apart the weight is negligible.
      const float e = 0.5f * (d * d) * 0.11111111f;
      const float w = e > 50.0f ? std::exp(-50.0f) : std::exp(-e);
      sum += w;
      a += w * float(colours[k].alpha);
      r += w * float(colours[k].red);
      g += w * float(colours[k].green);
      b += w * float(colours[k].blue);
    }
    // The stop's own weight is exp(0) = 1, so the sum is never zero.
    blended[i].alpha = Stored(a / sum);
    blended[i].red = Stored(r / sum);
    blended[i].green = Stored(g / sum);
    blended[i].blue = Stored(b / sum);
  }
  std::copy(blended, blended + 4, colours);
}

}  // namespace

PowerRampRenderer::PowerRampRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                     const PixWorld& destination, PowerRampParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  PowerRampParams& p = params;
  auto number = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  auto item = [&](uint32_t id) { return keyFrame.GetParamValue(id).Int(); };
  // Without pixels the size counts as zero, so all four points fall together and the span becomes
  // 0.
  const bool stored = destination.GetBaseAddress() != nullptr;
  const float W = stored ? float(destination.GetWidth()) : 0.0f;
  const float H = stored ? float(destination.Height()) : 0.0f;
  const float sx = p.mInverseScaleX, sy = p.mInverseScaleY;

  // The offset moves all four points by its distance from the layer's centre.
  const float ox = W * (PointFraction(number(kOffset), kDefaultOffset) - 0.5f) * sx;
  const float oy = H * (PointFraction(number(kOffset + 1), kDefaultOffset) - 0.5f) * sy;
  float px[4], py[4];
  const uint32_t positions[4] = {kPosition1, kPosition2, kPosition3, kPosition4};
  for (int k = 0; k < 4; ++k) {
    // With an inverse scale of 2, a 960-wide destination puts fraction 0.2 at 384, the same place
    // as at full resolution.
    px[k] = W * PointFraction(number(positions[k]), kDefaultPositionX[k]) * sx + ox;
    py[k] = H * PointFraction(number(positions[k] + 1), kDefaultPositionY) * sy + oy;
  }
  // Position 1 stays the zero of the ramp coordinate even if sorting later puts another stop
  // before it.
  p.mOrigin[0] = px[0];
  p.mOrigin[1] = py[0];

  const int32_t style = item(kRampStyle);
  p.mStyle = style >= kStyleRGB && style <= kStyleA ? style : kStyleRGB;
  p.mGeometry = item(kRampGeometry);
  p.mCycle = item(kRampCycle);
  // Degrees become turns here and a distance once the span is known: 90 gives 0.25, which is 100
  // on a span of 400.
  p.mPhase = Held(number(kCyclePhase), -35999.0f, 35999.0f, 0.0f) / 360.0f;
  // The factor multiplies the coordinate, so a smaller one widens the ramp: 100 gives about 0.05,
  // 0 gives 1 and -100 about 20.
  p.mStretch = std::exp(-0.01f * Held(number(kRampStretch), -100.0f, 100.0f, 0.0f) * 3.0f);
  p.mEase = 0.01f * Held(number(kRampEase), -100.0f, 100.0f, 0.0f);

  Pix colours[4];
  for (int k = 0; k < 4; ++k) {
    const Pix32 c = keyFrame.GetParamValue(kColor1 + uint32_t(k)).Colour();
    colours[k].red = FromByte(c.red);
    colours[k].green = FromByte(c.green);
    colours[k].blue = FromByte(c.blue);
    colours[k].alpha = p.mStyle == kStyleRGB
                           ? BuildTraits::kWhite
                           : FromOpacity(0.01f * Held(number(kOpacity1 + uint32_t(k)), 0.0f, 100.0f, 100.0f));
  }
  // Replaced before the smoothing, so the blend already works with the colour a repeat starts
  // from.
  if (p.mCycle == kCycleRepeat) colours[3] = colours[0];

  float stops[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (p.mGeometry == 0) {
    // When Positions 1 and 4 coincide, atan2(0, 0) gives 0 and the ramp runs horizontally.
    const float angle = std::atan2(py[3] - py[0], px[3] - px[0]);
    p.mDirSin = std::sin(angle);
    p.mDirCos = std::cos(angle);
    // Each point is projected onto the line from Position 1 to Position 4, so one lying behind
    // Position 1 gets a negative stop.
    for (int k = 1; k < 4; ++k) stops[k] = (px[k] - px[0]) * p.mDirCos + (py[k] - py[0]) * p.mDirSin;
  } else {
    for (int k = 1; k < 4; ++k) {
      const float dx = px[k] - px[0], dy = py[k] - py[0];
      stops[k] = std::sqrt(dx * dx + dy * dy);
    }
    p.mDirSin = p.mDirCos = 0.0f;
  }
  SmoothColours(stops, colours);
  edgeramp::SortStops(stops, colours);
  std::copy(stops, stops + 4, p.mStops);
  std::copy(colours, colours + 4, p.mColors);

  p.mSpan = stops[3] - stops[0];
  // The tiny addend keeps the division finite when all stops coincide.
  p.mSpanScale = 1.0f / (1.1754944e-38f + p.mSpan);
  p.mPhase *= p.mSpan;
  for (int i = 0; i < 3; ++i) {
    const float length = stops[i + 1] - stops[i];
    // FLT_MAX rather than infinity, since a zero difference times infinity would be NaN; the pass
    // clamps the product to 0 .. 1.
    p.mSegmentScales[i] = length < edgeramp::kShortestSpan ? FLT_MAX : 1.0f / length;
  }
}

void PowerRampRenderer::RunPass(int32_t mode) {
  PowerRampPass pass(&mSource, &mDestination, GetHost(), &mParams, mode);
  // The pass covers the full width of every row in its block, so the work must be split by rows
  // only.
  GenericXYProcess(GetHost(), &mSource, &mDestination, false, 0).Process(pass, kModeRowBlocks);
}

void PowerRampRenderer::RenderMainRamp() { RunPass(PowerRampPass::kRamp); }

void PowerRampRenderer::RenderCorrectMasking() { RunPass(PowerRampPass::kCorrectMask); }

}  // namespace PowerRampFilterNS
