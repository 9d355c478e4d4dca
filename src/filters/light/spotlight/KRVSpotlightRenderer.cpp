/*
 * Lights an image with one cone of light, or projects a second image through that cone. The
 * renderer's constructor turns the key frame into plane geometry and mode-dependent strengths,
 * stored in the caller's params; Render then hands a pass over those params to the row process.
 * For each row the pass has a kernel fill short runs of distances, cone tests and gel positions,
 * then combines them with the source pixel by render mode. The pass only reads the params, so they
 * must be complete before Render and outlive it.
 */
#include "filters/light/spotlight/KRVSpotlightRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/PixWorldAccessor.h"
#include "image/PixelConvert.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "shell/FilterShell.h"

namespace KRVSpotlightFilterNS {

namespace {

constexpr float kWhite = float(BuildTraits::kWhite);
constexpr int kProgressRows = 16;

// x kept in lo .. hi; a value that is not a number gives lo.
inline float Clamp(float x, float lo, float hi) { return x >= lo ? std::min(x, hi) : lo; }

// A result in channel units: the float build keeps it as it is; the integer builds clamp it
// into 0 .. white (not a number: 0) before rounding.
inline BuildTraits::Channel ToChannel(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    return BuildTraits::Channel(Clamp(v, 0.0f, kWhite) + 0.5f);
  } else {
    return v;
  }
}

// A light amount of 0 .. 1 at the build's white level: whole levels in the integer builds.
inline float Amount(float fraction) {
  const float scaled = Clamp(fraction, 0.0f, 1.0f) * kWhite;
  if constexpr (BuildTraits::kIsInteger) return std::floor(scaled + 0.5f);
  return scaled;
}

struct Colour {
  float a, r, g, b;  // straight, channel units
};

inline Colour Of(const Pix& p) { return {float(p.alpha), float(p.red), float(p.green), float(p.blue)}; }

inline Pix ToPix(const Colour& c) {
  Pix p;
  p.alpha = ToChannel(c.a);
  p.red = ToChannel(c.r);
  p.green = ToChannel(c.g);
  p.blue = ToChannel(c.b);
  return p;
}

// Light of amount L (channel units) and colour (r, g, b) over the source: the alpha union.
inline Colour LightOver(const Colour& s, float L, float r, float g, float b) {
  if (!(L > 0.0f)) return s;
  if (!(s.a > 0.0f)) return {L, r, g, b};
  // Both amounts are above 0 here, so a is too. The light is added rather than mixed in: with a
  // white of 255, an opaque source of red 100 under L = 51 of red 255 gives a = 255 and red (25500
  // + 13005) / 255 = 151.
  const float a = L + s.a - L * s.a / kWhite, inverse = 1.0f / a;
  return {a, (s.a * s.r + L * r) * inverse, (s.a * s.g + L * g) * inverse, (s.a * s.b + L * b) * inverse};
}

inline Colour Scaled(const Colour& s, float q) { return {s.a, q * s.r, q * s.g, q * s.b}; }

inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline void Normalise(Vec3& v) {
  const double length = std::sqrt(Dot(v, v));
  if (length != 0.0) v = {v.x / length, v.y / length, v.z / length};
}

inline Vec3 Times(const Vec3& v, double s) { return {v.x * s, v.y * s, v.z * s}; }

}  // namespace

KRVSpotlightParams::KRVSpotlightParams(FilterShell& shell, const PixWorld& dest)
    : BaseGenericXYParams(shell.GetHost(), &dest) {}

KRVSpotlightParams::KRVSpotlightParams(Host* host, const PixWorld& dest) : BaseGenericXYParams(host, &dest) {}

KRVSpotlightRenderer::KRVSpotlightRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                           const PixWorld& dest, KRVSpotlightParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  KRVSpotlightParams& p = params;
  if (p.mGelWorld == nullptr) p.mGelWorld = &source;
  const bool hasImage = dest.GetBaseAddress() != nullptr;
  const float W = hasImage ? float(dest.GetWidth()) : 0.0f, H = hasImage ? float(dest.GetHeight()) : 0.0f;
  const float iX = p.mInverseScaleX, iY = p.mInverseScaleY;
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };

  const double fromX = value(kFromXID) * W * iX, fromY = value(kFromYID) * H * iY;
  const double toX = value(kToXID) * W * iX, toY = value(kToYID) * H * iY;
  // 0.5 means no shift. Light and target get the same offset, so the pool of light moves without
  // changing its tilt: 0.6 on a frame 1000 units wide moves both by 100.
  p.mOffsetX = (value(kOffsetXID) - 0.5f) * W * iX;
  p.mOffsetY = (value(kOffsetYID) - 0.5f) * H * iY;
  const double lightX = fromX + p.mOffsetX, lightY = fromY + p.mOffsetY;
  const double targetX = toX + p.mOffsetX, targetY = toY + p.mOffsetY;

  const float height = value(kHeightID);
  float cone = value(kConeAngleID);
  const float softness = value(kEdgeSoftnessID);
  const Pix32 colour = keyFrame.GetParamValue(kColorID).Colour();
  const float intensity = value(kIntensityID);
  int32_t mode = keyFrame.GetParamValue(kRenderID).Int();
  // Past a right angle no slide can be projected: the gel modes become their light modes.
  if (cone > 89.0f && mode > kSeparator) mode -= 5;
  p.mRenderMode = mode;

  p.mFrameWidth = W * iX;
  p.mFrameHeight = H * iY;
  p.mLightX = lightX;
  p.mLightY = lightY;
  // A fraction of the frame height: 0.5 of 1080 units gives 540. The floor of 1 keeps the axis
  // from having zero length when light and target coincide.
  double h = double(p.mFrameHeight * height);
  if (!(h >= 1.0)) h = 1.0;  // also a height that is not a number
  p.mLightHeight = h;
  // Keeps the tangent that divides the gel scale away from 0.
  if (!(cone > 0.0f)) cone = 0.001f;

  // Points up to the light, as the kernel's pixel vectors do, so their dot product is the cosine
  // of the angle between them.
  p.mAxis = {lightX - targetX, lightY - targetY, h};
  Normalise(p.mAxis);

  constexpr float kByte = 1.0f / 255.0f;
  p.mLightColour = PixFloat{{colour.alpha * kByte, colour.red * kByte, colour.green * kByte, colour.blue * kByte}};
  p.mIntensity = intensity;
  const double angle = double(cone) * std::numbers::pi / 180.0;
  // The angle runs from the axis to the edge, so 60 degrees gives a cosine of 0.5 and a cone 120
  // degrees wide.
  p.mConeCosine = float(std::cos(angle));
  // Past 180 degrees the cosine would climb again and shrink the cone. 270 gives -1.5 instead,
  // lower than a cosine can be, so the whole plane counts as inside.
  if (cone > 180.0f) p.mConeCosine = cone / -180.0f;
  // Measured in cosine units: a cone cosine of 0.5 and softness 0.25 give a band of 0.125.
  p.mSoftBand = (1.0f - p.mConeCosine) * softness;

  if (mode > kLightShadow) {
    Vec3 g{targetX - lightX, targetY - lightY, 0.0};
    // Taken before g becomes a unit vector, because v needs the true distance.
    const double len = std::sqrt(Dot(g, g));
    Normalise(g);
    // u lies in the image plane, across the aiming direction; v is at right angles to both u and
    // the axis, so the slide faces the light squarely.
    Vec3 u{g.y, -g.x, 0.0};
    Vec3 v{g.x * h, g.y * h, len};
    Normalise(v);
    const PixWorld& gel = *p.mGelWorld;
    const bool gelImage = gel.GetBaseAddress() != nullptr;
    const float gelW = gelImage ? float(gel.GetWidth()) : 0.0f, gelH = gelImage ? float(gel.GetHeight()) : 0.0f;
    const double size = 0.5 * double(std::max(gelW * iX, gelH * iY));
    // A narrow cone spans only small differences between unit vectors, so it needs a larger factor
    // to cover the gel: with size 500, 45 degrees gives 500 and 10 degrees about 2836.
    const double scale = size / std::tan(angle);
    p.mGelU = Times(u, scale);
    p.mGelV = Times(v, scale);
    p.mLightColour.alpha = 0.0f;
    p.mGelHalfWidth = gelW * 0.5f * iX;
    p.mGelHalfHeight = gelH * 0.5f * iY;
  }

  switch (mode) {
    case kLightOnly:
      p.mLightColour.alpha = 0.0f;
      // The pass divides by the distance, so the factor h gives the plain intensity straight below
      // the light: 0.75 at h = 540 is kept as 405, which yields 0.75 at distance 540 and 0.375 at
      // 1080.
      p.mIntensity = float(double(intensity) * h);
      break;
    case kLightAdd:
    case kLightAddPlus: p.mIntensity = float(double(intensity) * h); break;
    case kLightShadow:
    // The brightness left outside the cone: intensity 0.75 leaves 0.25, and 1 or more leaves
    // black.
    case kGelShadow: p.mIntensity = Clamp(1.0f - intensity, 0.0f, 1.0f); break;
    default: break;
  }
  p.mHighQuality = host != nullptr && host->GetQuality() == 2;
}

void KRVSpotlightRenderer::Render() {
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  KRVSpotlightPass pass(host, &mSource, &mDest, &mParams);
  pass.mRunKernel = mRunKernel;
  process.Process(pass, kModeRowBlocks);
}

void KRVSpotlightPass::RenderBlock(ShortRect& block, int32_t) {
  const KRVSpotlightParams& p = *mParams;
  const int32_t mode = p.mRenderMode;
  // A damaged "Render" value names no mode: the output stays as the shell cleared it.
  if (mode < kLightOnly || mode > kGelShadow || mode == kSeparator) return;
  const ImageView in = UprightPixels(*mSource);
  const ImageView out = UprightPixels(*mDestination);
  // Each output pixel reads the source at the same coordinates, so a source smaller than the
  // output ends the pass with nothing written.
  if (!in.HasPixels() || !out.HasPixels() || in.width < out.width || in.height < out.height) return;
  const PixWorldAccessor gel(*p.mGelWorld);
  const bool gelMode = IsGelMode(mode);

  // The light colour at the build's level.
  const Pix light = PixelConvert::Pixel<Pix>(
      Pix32{{0, uint8_t(std::lround(p.mLightColour.red * 255.0f)), uint8_t(std::lround(p.mLightColour.green * 255.0f)),
             uint8_t(std::lround(p.mLightColour.blue * 255.0f))}});
  const float lr = float(light.red), lg = float(light.green), lb = float(light.blue);
  const float iY = p.mInverseScaleY;
  const double h = p.mLightHeight;
  const float shadow = p.mIntensity;  // the shadow modes' level outside the cone
  const double gelStrength = double(p.mIntensity) * h;  // the gel modes keep "Intensity" as given

  const long top = std::max<long>(block.top, 0), bottom = std::min<long>(block.bottom, out.height);
  SpotRun run;
  for (long y = top; y < bottom; ++y) {
    // A stop leaves the remaining rows of the block unwritten.
    if (mHost != nullptr && y % kProgressRows == 0 && mHost->ProgressReport(0, 0, true)) return;
    Pix* row = out.PixelRow<Pix>(y);
    const Pix* source = in.PixelRow<Pix>(y);
    const double vy = p.mLightY - double(float(y) * iY);
    for (long x0 = 0; x0 < out.width; x0 += SpotRun::kLength) {
      const int count = int(std::min<long>(SpotRun::kLength, out.width - x0));
      mRunKernel(p, vy, x0, count, gelMode, run);
      for (int i = 0; i < count; ++i) {
        const long x = x0 + i;
        const Colour s = Of(source[x]);
        const float d = run.distance[i];
        const double inverseD = run.inverseDistance[i];
        const float c = run.cone[i];
        const bool inside = c > 0.0f;
        float f = 1.0f;
        // A smooth step across the band: a quarter of the way in, t = 0.25 and f = 0.0625 * 2.5 =
        // 0.156. A band of 0 never gets here, which gives a hard edge and avoids dividing by 0.
        if (inside && c < p.mSoftBand) {
          const float t = c / p.mSoftBand;
          f = t * t * (3.0f - 2.0f * t);
        }
        Colour result = s;
        if (!gelMode) {
          switch (mode) {
            case kLightOnly:
              result = {inside ? Amount(f * p.mIntensity / d) : 0.0f, lr, lg, lb};
              break;
            case kLightAdd:
              if (inside) result = LightOver(s, Amount(f * p.mIntensity / d), lr, lg, lb);
              break;
            case kLightAddPlus:
              if (inside) {
                // The amount is rounded at full cone strength and faded afterwards, so the soft
                // edge is not held to whole levels of light.
                const float L = Amount(p.mIntensity / d) * f / kWhite;
                result = {s.a, s.r + L * lr, s.g + L * lg, s.b + L * lb};
              }
              break;
            default:  // kLightShadow
              // Fades from the shadow level up to full brightness: shadow 0.25 and f = 0.5 give a
              // factor of 0.625.
              result = inside ? (f >= 1.0f ? s : Scaled(s, f + (1.0f - f) * shadow)) : Scaled(s, shadow);
              break;
          }
          row[x] = ToPix(result);
          continue;
        }
        if (!inside) {
          if (mode == kGelOnly) result = {0.0f, 0.0f, 0.0f, 0.0f};
          if (mode == kGelShadow) result = Scaled(s, shadow);
          row[x] = ToPix(result);
          continue;
        }
        // The fixed-point position takes the vertical part first, the nearest-neighbour call the
        // horizontal one.
        const Colour G = Of(p.mHighQuality ? gel.Pixel(Fixed24Point{run.gelFixedV[i], run.gelFixedU[i]})
                                           : gel.PixelNearestNeighbor(run.gelU[i], run.gelV[i]));
        const float k = Clamp(float(gelStrength * inverseD), 0.0f, 1.0f);
        const float ga = G.a / kWhite;  // 0 .. 1
        switch (mode) {
          case kGelOnly:
            result = ga > 0.0f ? Colour{Amount(ga * k * f), G.r, G.g, G.b} : Colour{0.0f, 0.0f, 0.0f, 0.0f};
            break;
          case kGelAdd:
            if (ga > 0.0f) result = LightOver(s, Amount(ga * k * f), G.r, G.g, G.b);
            break;
          case kGelAddPlus:
            if (ga > 0.0f) {
              const float L = Amount(ga * k) * f / kWhite;
              result = {s.a, s.r + L * G.r, s.g + L * G.g, s.b + L * G.b};
            }
            break;
          default: {  // kGelShadow
            if (!(ga > 0.0f)) {
              result = Scaled(s, shadow);
              break;
            }
            // The weights add up to 1, so an opaque white gel gives m = 1 and full brightness. An
            // opaque mid grey gives 0.5, which with f = 1 and shadow 0.25 scales the source by
            // 0.625.
            const float m = ga * (0.3038961f * G.r + 0.5298701f * G.g + 0.1662338f * G.b) / kWhite;
            result = Scaled(s, f * m + (1.0f - f * m) * shadow);
            break;
          }
        }
        row[x] = ToPix(result);
      }
    }
  }
}

}  // namespace KRVSpotlightFilterNS
