/*
 * Draws a hole whose covered pixels are squeezed into a ring around it, or, reversed, a shrinking
 * shape with such a ring at its edge. The constructor reads the settings of the shape; Prepare
 * adds the centre, the radius and the squared boundaries and picks a plain copy, a clear or
 * row-by-row drawing. RenderLine then classes each pixel by its squared distance t and, inside the
 * ring, fetches a source pixel nearer the centre. Prepare has to finish before the rows start, as
 * they only read mGeometry.
 */
#include "filters/transition/scalewipes/RadialScaleWipeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/scalewipes/ScaleWipeIds.h"
#include "image/BuildPixel.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "resample/area/AreaResample.h"

namespace scalewipe {

namespace {

constexpr float kHalfRoot2 = 0.707107f;
// 1 + kHalfRoot2: the ratio of outerSquared to radiusSquared when "Fold" is 100.
constexpr float kFadeFactor = 1.707107f;
constexpr float kDegreesToRadians = 0.017453292519943295f;

// 1 / d where d is above 0, else 0: the reciprocals serve only inside the ring, where their
// divisors are positive.
float Reciprocal(float d) { return d > 0.0f && std::isfinite(d) ? 1.0f / d : 0.0f; }

// `alpha` times `share` (0..1; not a number counts as 0) in the build's levels, rounded and
// saturated.
inline void FadeAlpha(Pix& p, float share) {
  share = share > 0.0f ? std::min(share, 1.0f) : 0.0f;
  if constexpr (BuildTraits::kIsInteger) {
    const float scaled = float(p.alpha) * share + 0.5f;
    p.alpha = scaled > 0.0f ? decltype(p.alpha)(std::min(scaled, float(BuildTraits::kWhite))) : 0;
  } else {
    p.alpha = p.alpha * share;
  }
}

}  // namespace

RadialScaleWipeRenderer::RadialScaleWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                 const PixWorld& target, bool rectangular)
    : BaseKRVRenderer(host, keyFrame, &source, &target, false) {
  RingGeometry& g = mGeometry;
  g.rectangular = rectangular;
  g.undistort = keyFrame.GetParamValue(kUndistortID).Float() / 100.0f;
  g.shapeMix = keyFrame.GetParamValue(kShapeID).Float() / 100.0f;
  const float rotation = keyFrame.GetParamValue(kRotateShapeID).Float() * kDegreesToRadians;
  // Tiny angles skip the rotation in RenderLine. An infinite angle still counts as rotated but
  // leaves cosine and sine at their initial values.
  g.rotate = std::fabs(rotation) > 0.00001f;
  if (g.rotate && std::isfinite(rotation)) {
    g.cosine = std::cos(rotation);
    g.sine = std::sin(rotation);
  }
}

RadialScaleWipeRenderer::~RadialScaleWipeRenderer() = default;

RingFrame RadialScaleWipeRenderer::Prepare() {
  RingGeometry& g = mGeometry;
  BaseKeyFrame& kf = GetKeyFrame();
  const float a = mPixelAspect;
  const float w = float(mDstWidth), h = float(mDstHeight);
  // The percentage is the part of the layer still present, so 25 gives a progress of 0.75.
  g.progress = kf.GetParamValue(transitionparams::kPercentDoneID).Float() / -100.0f + 1.0f;
  g.reverse = kf.GetParamValue(kReverseID).Int() != 0;
  // Horizontal positions are scaled by the pixel aspect so that the ring is round on screen;
  // RenderLine divides it out again before it reads the source.
  g.cx = w * kf.GetParamValue(kCenterID).Float() * a;
  g.cy = h * kf.GetParamValue(kCenterID + 1).Float();

  const float st = kf.GetParamValue(kStretchID).Float() / 100.0f;
  // Only one axis is ever scaled, and by a factor below 1: 200 halves the horizontal offsets,
  // making the shape twice as wide, and 50 halves the vertical ones, making it twice as tall. xu
  // and yu undo this for the sample position.
  if (st > 1.001f) {
    g.xStretch = true;
    g.xs = 1.0f / st;
    g.xu = st;
  } else if (st < 0.999f) {
    g.yStretch = true;
    g.ys = st;
    g.yu = Reciprocal(st);
  }

  const int32_t animation = kf.GetParamValue(transitionparams::kAnimationID).Int();
  // Decided before "Reverse Transition" flips the progress, so that both directions start and end
  // on the same pictures. "Manual" has no such ends, as its size comes from the radius.
  if (animation != kManual) {
    if (g.progress == 0.0f) return RingFrame::kCopy;
    if (g.progress == 1.0f) return RingFrame::kTransparent;
  }
  if (g.reverse) g.progress = 1.0f - g.progress;

  float r;
  if (animation != kManual) {
    const float corners[4][2] = {{0.0f, 0.0f}, {w * a, 0.0f}, {0.0f, h}, {w * a, h}};
    float farthest = 0.0f;
    // Progress 1 has to reach the farthest corner. In a 1920 by 1080 frame with square pixels and
    // a centred hole that is about 1101, so progress 0.75 gives a radius of about 826.
    for (const auto& c : corners) farthest = std::max(farthest, std::hypot(c[0] - g.cx, c[1] - g.cy));
    r = g.progress * farthest;
  } else {
    r = w * kf.GetParamValue(kRadiusID).Float() * 0.01f * a;
  }
  if (std::isnan(r)) r = 0.0f;
  g.radius = r;
  const float r2 = r * r;
  g.radiusSquared = r2;
  // "Fold" sets how thick the ring is. With a radius of 100 and a fold of 50, f is 0.354 and
  // outerSquared 13536, an outer radius of about 116. With a fold of 0 the ring vanishes and its
  // reciprocal is 0.
  const float f = float(double(kf.GetParamValue(kFoldID).Float()) * 0.01) * kHalfRoot2;
  g.outerSquared = r2 * (f + 1.0f);
  g.ringReciprocal = Reciprocal(f * r2);
  g.divisor = float(double(kf.GetParamValue(kRingDivisorID).Float()) * 0.01);
  g.innerBoundary = r2;

  if (g.rectangular) {
    if (g.reverse) {
      g.innerBoundary = g.divisor * r2;
    } else {
      g.outerSquared = g.outerSquared / g.divisor;
    }
  }
  if (g.reverse) {
    const float c = r - 1.5f;
    g.fadeBoundary = c * c * kFadeFactor;
    // Squaring loses the sign of c; a radius under 1.5 gets it back here, so the boundary lies
    // below each possible t.
    if (c < 0.0f) g.fadeBoundary = -g.fadeBoundary;
    g.fadeReciprocal = Reciprocal(g.outerSquared - g.fadeBoundary);
  } else if (g.rectangular) {
    g.fadeBoundary = r2;
    const float edge = std::sqrt(std::max(f * r2, 0.0f)) + 1.5f;
    g.innerBoundary = edge * edge;
    g.fadeReciprocal = Reciprocal(r2 - g.innerBoundary);
  } else {
    // The hole's edge is softened over 1.5 pixels: at a radius of 100 alpha rises from 0 at t =
    // 10000 to full at 10302.25.
    const float edge = r + 1.5f;
    g.fadeBoundary = edge * edge;
    g.fadeReciprocal = Reciprocal(edge * edge - r2);
  }
  // Has to come last, because the branches above move the edges of the rectangular ring; the value
  // set earlier fits the round one.
  if (g.rectangular) g.ringReciprocal = Reciprocal(g.outerSquared - g.innerBoundary);
  return RingFrame::kRows;
}

bool RadialScaleWipeRenderer::Render() {
  if (mSource == nullptr || mDestination == nullptr) return false;
  switch (Prepare()) {
    case RingFrame::kCopy:
      mSource->CopyTo(*mDestination);
      return false;
    case RingFrame::kTransparent:
      mDestination->Fill(mDestination->Box(), Pix::Transparent);
      return false;
    case RingFrame::kRows:
      break;
  }
  // The source is read only while the rows are drawn.
  if (mResampler != nullptr) mResampler->KeepRowOpacity();
  KRVRenderProcess process(GetHost(), this, false);
  return process.Process();
}

void RadialScaleWipeRenderer::RenderLine(uint32_t line) {
  const PixLine in = mSource->Line(int(line));
  const PixLine out = mDestination->Line(int(line));
  if (in.pixels == nullptr || out.pixels == nullptr) return;
  const RingGeometry& g = mGeometry;
  const int32_t width = std::min(in.width, out.width);
  const float a = mPixelAspect, inverseA = mInverseAspect;
  const float inner = g.innerBoundary, outer = g.outerSquared;
  const float y = float(line);
  // Samples must stay within the smaller of the two sizes; these are the limits for the unfiltered
  // read below.
  const float wF = float(std::min(mDstWidth, mSrcWidth)), hF = float(std::min(mDstHeight, mSrcHeight));
  const float centreX = g.cx * g.xs, centreY = g.cy * g.ys;
  float o = y - g.cy;
  if (!g.xStretch && g.yStretch) o *= g.ys;
  for (int32_t column = 0; column < width; ++column) {
    const float x = float(column);
    float m = x * a - g.cx;
    if (g.xStretch) m *= g.xs;
    float t;
    if (!g.rectangular) {
      t = m * m + o * o;
    } else {
      float mr = m, orr = o;
      if (g.rotate) {
        mr = m * g.cosine + o * g.sine;
        orr = o * g.cosine - m * g.sine;
      }
      const float mm = mr * mr, oo = orr * orr;
      const float q = std::max(mm, oo);
      // A shapeMix of 0 gives a square, 1 a circle: offsets 3 and 4 yield 32 or 25. On the
      // diagonals both agree, so the corners stay put while the sides bulge.
      t = 2.0f * q + g.shapeMix * (mm + oo - 2.0f * q);
    }
    Pix& dst = out.pixels[column];
    float weight;
    if (!g.reverse) {
      if (t >= outer) {
        dst = in.pixels[column];
        continue;
      }
      if (t <= inner) {
        dst = Pix::Transparent;
        continue;
      }
      const float e = g.rectangular ? (t - inner) * g.ringReciprocal : (t - g.radiusSquared) * g.ringReciprocal;
      // The weight runs from 0 at the inner edge, which samples the centre, to 1 at the outer
      // edge, which meets the untouched layer without a step. Half way across, e = 0.5 gives 0.75.
      weight = 1.0f - (1.0f - e) * (1.0f - e);
    } else {
      if (t <= inner) {
        dst = in.pixels[column];
        continue;
      }
      if (t >= outer) {
        dst = Pix::Transparent;
        continue;
      }
      const float e = g.rectangular ? (t - inner) * g.ringReciprocal : (t - g.radiusSquared) * g.ringReciprocal;
      // Mirrored for the reverse: 1 at the inner edge, where the kept layer begins, and 0 at the
      // outer one.
      weight = 1.0f - e * e;
    }
    float sx = (weight * m + centreX) * g.xu * inverseA;
    float sy = (centreY + weight * o) * g.yu;
    // Pulls the sample back towards the pixel's own place; at 1 nothing is displaced and only the
    // ring's outline remains.
    if (g.undistort != 0.0f) {
      sy = sy + g.undistort * (y - sy);
      sx = sx + g.undistort * (x - sx);
    }
    if (mHighQuality && mResampler != nullptr) {
      // The more a pixel is displaced, the wider the area averaged: a shift of 100 gives 4.5, and
      // the limit of 32 is reached at 787.5.
      const float across = std::min(std::fabs(m * (1.0f - weight)) * 0.04f + 0.5f, 32.0f);
      const float down = std::min(std::fabs(o * (1.0f - weight)) * 0.04f + 0.5f, 32.0f);
      mResampler->ResamplePix(sx + 0.5f, sy + 0.5f, across, down, dst);
      if (g.reverse) {
        // Fading scales the alpha just written, so it must follow the resampling.
        if (t > g.fadeBoundary) FadeAlpha(dst, (outer - t) * g.fadeReciprocal);
      } else if (t < g.fadeBoundary) {
        FadeAlpha(dst, 1.0f - (g.fadeBoundary - t) * g.fadeReciprocal);
      }
    } else if (sx >= 0.0f && sx < wF && sy >= 0.0f && sy < hF) {
      dst = mSource->Line(int(sy)).pixels[int(sx)];
    } else {
      // A position that is not a number fails the comparisons above and ends here, so it is never
      // cast to an index.
      dst = Pix::Transparent;
    }
  }
}

}  // namespace scalewipe
