/*
 * Draws a growing shape that clears the layer inside it and throws streaks of light outward from
 * its edge. The renderer's constructor turns key-frame values into LightWipeParams; Render settles
 * the frames that need no drawing and otherwise runs a LightWipePass over blocks of rows.
 * RenderBlock works out the radius R and picks the RenderRows instance for the shape. There a
 * pixel at distance d from the centre is pulled back by R / d onto the shape's edge, and the
 * source found there lights it, weaker the farther out it lies. Reverse shows the layer inside the
 * shape instead.
 */
#include "filters/transition/lightwipe/LightWipeRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/lightwipe/LightWipeIds.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "params/BaseKeyFrame.h"
#include "resample/area/AreaResample.h"
#include "shell/FilterShell.h"

namespace LightWipeFilterNS {

namespace {

// One over 1.5, the width of the soft edge in parameter units: a distance of 0.75 into the ramp
// gives 0.5.
constexpr double kFade = 0.6666667;
constexpr float kFadeF = 0.6666667f;
constexpr float kToUnit = 1.0f / float(kBuildWhiteLevel);

// A pixel on the 0..1 scale.
struct Unit {
  // Colours are straight, not multiplied by alpha; the blending in RenderRows multiplies by alpha
  // and divides it out again.
  float a, r, g, b;
};

inline Unit ToUnit(const Pix& p) {
  if constexpr (BuildTraits::kIsInteger) {
    return Unit{float(p.alpha) * kToUnit, float(p.red) * kToUnit, float(p.green) * kToUnit, float(p.blue) * kToUnit};
  } else {
    return Unit{float(p.alpha), float(p.red), float(p.green), float(p.blue)};
  }
}

// An integer build's channel: the nearest level, saturated at white (not a number gives 0).
template <class Channel>
inline Channel Level(float v) {
  // Adding 0.5 before the cast rounds to the nearest level: with a white level of 255, 0.5 becomes
  // 128. The comparison with white comes before the cast, since converting a float too large for
  // int32_t is undefined.
  const float scaled = v * float(kBuildWhiteLevel) + 0.5f;
  if (!(scaled > 0.0f)) return Channel(0);
  if (scaled >= float(kBuildWhiteLevel)) return Channel(kBuildWhiteLevel);
  return Channel(int32_t(scaled));
}

// A floating-point build stores the values as they are, without rounding or limits, so colours
// above 1 survive.
inline Pix FromUnit(const Unit& u) {
  Pix p;
  if constexpr (BuildTraits::kIsInteger) {
    using C = decltype(p.alpha);
    p.alpha = Level<C>(u.a);
    p.red = Level<C>(u.r);
    p.green = Level<C>(u.g);
    p.blue = Level<C>(u.b);
  } else {
    p.alpha = u.a;
    p.red = u.r;
    p.green = u.g;
    p.blue = u.b;
  }
  return p;
}

// The source pixel with another alpha: its colour channels kept as they are.
inline Pix WithAlpha(const Pix& s, float alpha) {
  Pix p = s;
  if constexpr (BuildTraits::kIsInteger) {
    p.alpha = Level<decltype(p.alpha)>(alpha);
  } else {
    p.alpha = alpha;
  }
  return p;
}

inline Pix Transparent(const Pix& s) {
  Pix p = s;
  p.alpha = 0;
  return p;
}

// The geometry every block shares.
struct Frame {
  // Centre and radius are in parameter units. Multiplying by ikx and iky takes pixels to those
  // units, kx and ky lead back to pixels.
  float cx, cy, cosine, sine, R;
  double inner;      // R − 1.5
  float innerDoors;  // R − 1.5 in single precision
  double outer;      // R + 1
  float kx, ky, ikx, iky;
};

// Doors measures the distance to a line through the centre, Radial the plain distance, Rectangular
// the larger of the two turned coordinates. With X = 3, Y = 4 and no rotation they give 4.001,
// 5.001 and 4. The result must stay above 0 because RenderRows divides by it.
template <int32_t ShapeKind>
inline float Distance(float X, float Y, float c, float s) {
  if constexpr (ShapeKind == kDoors) {
    return float(double(std::fabs(X * s + Y * c)) + 0.001);
  } else if constexpr (ShapeKind == kRadial) {
    return float(double(std::sqrt(X * X + Y * Y)) + 0.001);
  } else {
    // At the centre itself the square's distance would be 0; it counts as 0.001, the floor
    // the other shapes have.
    return std::max(std::max(std::fabs(X * c - Y * s), std::fabs(X * s + Y * c)), 0.001f);
  }
}

}  // namespace

LightWipeParams::LightWipeParams(FilterShell& shell, const PixWorld& output) : LightWipeParams(shell.GetHost(), output) {}

LightWipeParams::LightWipeParams(Host* host, const PixWorld& output) : BaseGenericXYParams(host, &output) {
  mColour = PixFloat{1.0f, 0.0f, 0.0f, 0.0f};
}

LightWipeRenderer::LightWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                     const PixWorld& target, LightWipeParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mTarget(target), mParams(params) {
  LightWipeParams& p = params;
  const float v = keyFrame.GetParamValue(transitionparams::kPercentDoneID).Float();
  // Runs against the stored percentage: 25 gives 0.75 and 100 gives 0. Without Reverse, 1 means
  // the layer is fully cleared.
  p.mProgress = v * -0.01f + 1.0f;
  p.mCenterX = float(target.GetWidth()) * keyFrame.GetParamValue(kCenterID).Float() * p.mInverseScaleX;
  p.mCenterY = float(target.GetHeight()) * keyFrame.GetParamValue(kCenterID + 1).Float() * p.mInverseScaleY;
  p.mSize = keyFrame.GetParamValue(kSizeID).Float();
  // The sign is turned as well as the unit: 90 degrees become minus half pi.
  p.mAngle = float(-double(keyFrame.GetParamValue(kOrientationID).Float()) * 3.14159265358979323846 / 180.0);
  p.mShape = keyFrame.GetParamValue(kShapeID).Int();
  p.mIntensity = keyFrame.GetParamValue(kIntensityID).Float();
  p.mColourFromSource = keyFrame.GetParamValue(kColorFromSourceID).Int() != 0;
  // The four bytes are taken from the lowest up and scaled by about 1/255, so 128 becomes roughly
  // 0.502.
  const uint32_t packed = keyFrame.GetParamValue(kColorID).Bits();
  const float k = 0.003921569f;
  p.mColour = PixFloat{float(packed & 0xFF) * k, float((packed >> 8) & 0xFF) * k, float((packed >> 16) & 0xFF) * k,
                       float((packed >> 24) & 0xFF) * k};
  p.mReverse = keyFrame.GetParamValue(kReverseID).Int() != 0;
  p.mHighQuality = host != nullptr && host->GetQuality() == 2;
  p.mAnimation = keyFrame.GetParamValue(transitionparams::kAnimationID).Int();
}

bool LightWipeRenderer::Render() {
  const LightWipeParams& p = mParams;
  if (p.mAnimation != kManual) {
    // The two ends hold for both directions, since RenderBlock flips the radius in reverse:
    // progress 0 shows the whole layer, progress 1 nothing. In the second case the target is left
    // untouched, which relies on the filter having asked for a transparent destination. False
    // tells the filter that nothing was interrupted.
    if (p.mProgress <= 0.00001f) {
      mSource.CopyTo(mTarget);
      return false;
    }
    if (p.mProgress >= 0.99999f) return false;
  } else if (!(p.mSize >= 0.00001f)) {
    // A size below the smallest shape (or not a number) shows the layer, or nothing in reverse.
    if (!p.mReverse) mSource.CopyTo(mTarget);
    return false;
  }
  GenericXYProcess process(GetHost(), &mSource, &mTarget, false, 0);
  LightWipePass pass(GetHost(), &mSource, &mTarget, mParams, 0);
  return process.Process(pass, kModeRowBlocks);
}

LightWipePass::LightWipePass(Host* host, const PixWorld* source, const PixWorld* target,
                             const LightWipeParams& params, int)
    : BaseGenericXYPass(source, target, host), mParams(params) {
  try {
    // Made once for the pass and shared by its blocks; only Doors in high quality samples through
    // it. Running out of memory leaves here as the integer 4 instead of a standard exception.
    mResampler = std::make_unique<AreaResample>(host, *mSource, true);
  } catch (const std::bad_alloc&) {
    throw int(4);
  }
}

LightWipePass::~LightWipePass() = default;

namespace {

// Row `row` of an image counted from the top, bottom-up images included.
inline Pix* TopDownRow(const PixWorld& world, int32_t row) {
  // In a bottom-up image of 100 rows, row 0 is found at index 99.
  const long index = world.IsBottomUp() ? world.GetHeight() - 1 - row : row;
  return reinterpret_cast<Pix*>(static_cast<uint8_t*>(world.GetBaseAddress()) + index * world.GetRowBytes());
}

template <int32_t ShapeKind>
void RenderRows(const LightWipeParams& p, const Frame& f, const PixWorld& source, const PixWorldAccessor& sampler,
                const AreaResample& resampler, const PixWorld& target, int32_t top, int32_t bottom) {
  const int32_t width = int32_t(target.GetWidth());
  // A source without pixels gets size 0, so the loop below reads transparent pixels instead of
  // touching memory. Target pixels beyond the source's edge are treated the same way.
  const int32_t sw = source.GetBaseAddress() != nullptr ? int32_t(source.GetWidth()) : 0;
  const int32_t sh = sw > 0 ? int32_t(source.GetHeight()) : 0;
  const float R = f.R;
  const float intensity = p.mIntensity;
  const bool hq = p.mHighQuality, fromSource = p.mColourFromSource, reverse = p.mReverse;
  const Unit fixedLight{1.0f, p.mColour.red, p.mColour.green, p.mColour.blue};
  // A row's distances and edge scales, worked out for the whole row first (in vector lanes).
  std::vector<float> distances(size_t(std::max(width, 0))), scales(size_t(std::max(width, 0)));
  float* const dRow = distances.data();
  float* const kRow = scales.data();
  for (int32_t i = top; i < bottom; ++i) {
    Pix* out = TopDownRow(target, i);
    const Pix* src = i < sh ? TopDownRow(source, i) : nullptr;
    const float Y = float(i) * f.iky - f.cy;
    for (int32_t j = 0; j < width; ++j) {
      const float d = Distance<ShapeKind>(float(j) * f.ikx - f.cx, Y, f.cosine, f.sine);
      // The scale that brings the pixel onto the shape's edge: with R = 100 and d = 200 it is 0.5,
      // halfway to the centre. Just inside the edge it would exceed 1; Doors limits it, so those
      // pixels sample their own place.
      const float k = R / d;
      dRow[j] = d;
      kRow[j] = ShapeKind == kDoors ? std::min(1.0f, k) : k;
    }
    for (int32_t j = 0; j < width; ++j) {
      const Pix s = src != nullptr && j < sw ? src[j] : Pix::Transparent;
      const float X = float(j) * f.ikx - f.cx;
      const float d = dRow[j];
      // Only pixels more than 1.5 inside the edge take this short way; the rest of the band is
      // blended below. While R is 1.5 or less no pixel qualifies, as d is never 0.
      const bool inside = ShapeKind == kDoors && !reverse ? d < f.innerDoors : double(d) < f.inner;
      if (inside) {
        out[j] = reverse ? s : Transparent(s);
        continue;
      }
      const float k = kRow[j];
      const float xs = k * X + f.cx, ys = k * Y + f.cy;
      const float x = xs * f.kx, y = ys * f.ky;
      Pix sample;
      if constexpr (ShapeKind == kDoors) {
        // High quality averages an area that widens with u, so u = 3 gives an extent of 3.5 both
        // ways; otherwise one nearest pixel has to do.
        if (hq) {
          const float u = (xs * f.cosine - ys * f.sine) * 0.5f / d;
          const float b = u > 10.0f ? 10.5f : std::fabs(u) + 0.5f;
          resampler.ResamplePix(x + 0.5f, y + 0.5f, b, b, sample);
        } else {
          sample = sampler.PixelNearestNeighbor(x, y);
        }
      } else {
        sample = hq ? sampler.Pixel(x, y) : sampler.PixelNearestNeighbor(x, y);
      }
      const Unit e = ToUnit(sample);
      // Light falls off with distance: an opaque sample at twice the radius gives 0.5 at intensity
      // 1 and full light at intensity 2. Values above 1 are cut later.
      const float L = k * e.a * intensity;
      const bool lit = e.a != 0.0f && L != 0.0f;
      const Unit light = fromSource ? Unit{1.0f, e.r, e.g, e.b} : fixedLight;
      const Unit su = ToUnit(s);
      if (!reverse) {
        Unit r = su;
        bool changed = false;
        if (lit) {
          const float l = L > 0.0f ? std::min(L, 1.0f) : 0.0f;  // not a number gives no light
          if (l != 0.0f) {
            changed = true;
            if (su.a == 0.0f) {
              r = Unit{l, light.r, light.g, light.b};
            } else {
              // The light lies over the layer: 0.5 over an alpha of 0.5 gives 0.75. The sum cannot
              // be 0 here because l is above 0, so the division holds.
              const float alpha = l + su.a - l * su.a;
              const float share = 1.0f / alpha;  // one division for the three channels
              r = Unit{alpha, (su.a * su.r + l * light.r) * share, (su.a * su.g + l * light.g) * share,
                       (su.a * su.b + l * light.b) * share};
            }
          }
        }
        // Fades layer and light together, after the blend, from nothing at R − 1.5 to full at R;
        // at R − 0.75 half is left.
        if (d < R) {
          r.a *= 1.0f - (R - d) * kFadeF;
          changed = true;
        }
        // An untouched pixel is copied directly and so avoids the conversion to floating point and
        // back.
        out[j] = changed ? FromUnit(r) : s;
        continue;
      }
      // Reverse: the base fades out between R − 0.5 and R + 1, the light lies over it.
      float baseAlpha = 0.0f;
      if (double(d) < f.outer) {
        // At d = R + 0.25 half of the layer's alpha is left. Past R + 1 the base stays at 0 and
        // only light can show.
        baseAlpha = su.a * float(std::clamp((f.outer - double(d)) * kFade, 0.0, 1.0));
      }
      if (!lit) {
        out[j] = WithAlpha(s, baseAlpha);
        continue;
      }
      float J = L > 0.0f ? std::min(L, 1.0f) : 0.0f;
      // Fades the light alone, unlike the forward case, because the base already has its own ramp.
      if (d < R) J *= 1.0f - (R - d) * kFadeF;
      const float I = baseAlpha;
      Unit r;
      if (J == 0.0f) {
        out[j] = WithAlpha(s, baseAlpha);
        continue;
      } else if (J == 1.0f || I == 0.0f) {
        r = Unit{J, light.r, light.g, light.b};
      } else if (I == 1.0f) {
        // Over an opaque base the result is opaque too, so a plain mix replaces the division.
        r = Unit{1.0f, su.r + J * (light.r - su.r), su.g + J * (light.g - su.g), su.b + J * (light.b - su.b)};
      } else {
        const float Ip = (1.0f - J) * I;
        const float a = J + Ip;
        const float share = 1.0f / a;
        r = Unit{a, (Ip * su.r + J * light.r) * share, (Ip * su.g + J * light.g) * share,
                 (Ip * su.b + J * light.b) * share};
      }
      out[j] = FromUnit(r);
    }
  }
}

}  // namespace

// The frame values depend only on the parameters and the source's size, so neighbouring blocks
// agree at their seams. The row range is clipped to the target first.
void LightWipePass::RenderBlock(ShortRect& block, int32_t) {
  const LightWipeParams& p = mParams;
  if (mDestination == nullptr || mDestination->GetBaseAddress() == nullptr) return;
  const int32_t top = std::max<int32_t>(block.top, 0);
  const int32_t bottom = std::min<int32_t>(block.bottom, int32_t(mDestination->GetHeight()));
  Frame f;
  f.kx = p.mScaleX;
  f.ky = p.mScaleY;
  f.ikx = p.mInverseScaleX;
  f.iky = p.mInverseScaleY;
  f.cx = p.mCenterX;
  f.cy = p.mCenterY;
  f.cosine = std::cos(p.mAngle);
  f.sine = std::sin(p.mAngle);
  const float w = float(mSource->GetWidth()) * f.ikx, h = float(mSource->GetHeight()) * f.iky;
  const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}};
  float reach = 0.0f;
  for (const auto& c : corners) {
    const float dx = c[0] - f.cx, dy = c[1] - f.cy;
    // Finds the farthest corner, so that full progress covers the layer. For a 400 × 300 layer
    // centred in the middle, Radial reaches 250 and unrotated Doors 150. Rectangular uses the
    // plain distance too, which is never less than its own measure.
    const float r = p.mShape == kDoors ? std::fabs(dx * f.sine + dy * f.cosine) : std::sqrt(dx * dx + dy * dy);
    reach = std::max(reach, r);
  }
  const float P = std::max(reach, 1.0f);
  if (p.mAnimation != kManual) {
    // With a reach of 250, progress 0.75 gives a radius of 187.5, or 62.5 in reverse.
    f.R = P * (p.mReverse ? 1.0f - p.mProgress : p.mProgress);
  } else {
    // Size is a percentage of 80 percent of the source's width: 50 on a width of 1000 units gives
    // 400. Reverse leaves this radius as it is and only changes what is shown inside and outside.
    f.R = float(mSource->GetWidth()) * float(double(p.mSize) * 0.01 * 0.8) * f.ikx;
  }
  f.inner = double(f.R) - 1.5;
  f.innerDoors = f.R - 1.5f;
  f.outer = double(f.R) + 1.0;
  const PixWorldAccessor sampler(*mSource);
  switch (p.mShape) {
    case kDoors:
      RenderRows<kDoors>(p, f, *mSource, sampler, *mResampler, *mDestination, top, bottom);
      break;
    case kRectangular:
      RenderRows<kRectangular>(p, f, *mSource, sampler, *mResampler, *mDestination, top, bottom);
      break;
    // Any shape value other than Doors and Rectangular is drawn as Radial.
    default:
      RenderRows<kRadial>(p, f, *mSource, sampler, *mResampler, *mDestination, top, bottom);
      break;
  }
}

}  // namespace LightWipeFilterNS
