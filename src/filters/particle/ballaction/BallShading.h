// The four shadings of a ball's pixel ("None", "Simple", "Standard" with the built-in light,
// the host's lights) and the depth-band blend of two surfaces within one unit of depth, in
// the build's channels. The float build works in fractions; the integer builds follow their
// integer forms (whole Simple levels, weights (2dz + 512) >> 10, host-light sums limited and
// rounded).
#pragma once

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>

#include "filters/particle/ballaction/BallActionParams.h"
#include "image/BuildPixel.h"
#include "lighting/AELights.h"
#include "lighting/KRVLight.h"
#include "platform/math/Saturate.h"

namespace BallActionFilterNS::ballshading {

using Channel = BuildTraits::Channel;
inline constexpr float kWhite = float(kBuildWhiteLevel);

// A fraction of full as the build's channel: the float build keeps it, the integer builds
// limit it to 0..1 and round it to the nearest level (not a number gives 0).
inline Channel Level(float fraction) {
  if constexpr (BuildTraits::kIsInteger) {
    const float v = fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    return Channel(v * kWhite + 0.5f);
  } else {
    return fraction;
  }
}
inline float FractionOf(Channel c) {
  if constexpr (BuildTraits::kIsInteger)
    return float(c) / kWhite;
  else
    return c;
}

// A float truncated toward zero and held within the 32-bit integers (not a number gives the
// 0): a compare pair per pixel, no double conversion.
inline int32_t Truncated(float v) {
  if (v < 2147483520.0f) return v > -2147483648.0f ? int32_t(v) : INT32_MIN;
  return v >= 0.0f ? INT32_MAX : 0;
}

// Simple: the edge darkened by k = trunc(fd × kS) (+ 0.5 for the stamp); the float build
// takes k / 255 as the darkening.
inline void ShadeSimple(Pix& c, float kValue) {
  const int32_t k = Truncated(kValue);
#if !defined(KRV_BUILD_FLOAT)
  {
    if (k <= 1) return;
    if constexpr (kBuildWhiteLevel == 255) {
      if (k > 255) {
        c.red = c.green = c.blue = 0;
        return;
      }
      c.red = Channel((int32_t(c.red) * (256 - k)) >> 8);
      c.green = Channel((int32_t(c.green) * (256 - k)) >> 8);
      c.blue = Channel((int32_t(c.blue) * (256 - k)) >> 8);
    } else {
      if (int64_t(k) * 128 > 32768) {
        c.red = c.green = c.blue = 0;
        return;
      }
      c.red = Channel((int64_t(c.red) * (32768 - 128 * k)) >> 15);
      c.green = Channel((int64_t(c.green) * (32768 - 128 * k)) >> 15);
      c.blue = Channel((int64_t(c.blue) * (32768 - 128 * k)) >> 15);
    }
  }
#else
  {
    const float f = float(k) / 255.0f;
    if (f <= 1.0f) {
      const float keep = 1.0f - f;
      if (c.red > 0.0f) c.red *= keep;
      if (c.green > 0.0f) c.green *= keep;
      if (c.blue > 0.0f) c.blue *= keep;
    } else {
      c.red = std::min(c.red, 0.0f);
      c.green = std::min(c.green, 0.0f);
      c.blue = std::min(c.blue, 0.0f);
    }
  }
#endif
}

// The surface normal at a pixel: (nx, ny, 1 − fd × ir2) made unit where it has a length.
inline Vector3 NormalOf(float nx, float ny, float fd, float ir2) {
  Vector3 n{nx, ny, 1.0f - fd * ir2};
  const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (len > 0.0f) n = {n.x / len, n.y / len, n.z / len};
  return n;
}

// Standard on three channels given as fractions of full: lit and limited to 0..1 in place,
// the light's generator advanced once. False, with nothing changed, while the light is off.
// (x, y) is the output pixel; unitX and unitY turn it into full-resolution units.
inline bool LightStandard(float (&rgb)[3], KRVLight& light, const Vector3& n, int32_t x, int32_t y, float unitX,
                          float unitY) {
  const KRVLightParams& lp = light.Params();
  if (!lp.mLightOn) return false;
  Vector3 l = lp.mLightVector;
  if (lp.mLightType != 0) {
    l = {l.x - float(x) * unitX, l.y - float(y) * unitY, l.z};
    const float len = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
    if (len > 0.0f) l = {l.x / len, l.y / len, l.z / len};
  }
  float d = n.x * l.x + n.y * l.y + n.z * l.z;
  float h = 0.0f;
  if (!(d >= 0.0f)) {
    d = 0.0f;
  } else if (lp.mSpecular != 0.0f) {
    const Vector3 r{2.0f * d * n.x - l.x, 2.0f * d * n.y - l.y, 2.0f * d * n.z - l.z};
    const Vector3& v = lp.mViewVector;
    const float e = r.x * v.x + r.y * v.y + r.z * v.z;
    if (e >= 0.0f) h = light.mSpecularTable.At(e);
  }
  const double noise = double(light.NextNoise());
  const double ambient = double(lp.mAmbient) + noise;
  const double diffuse = double(d) * double(lp.mDiffuse) + noise;
  const double highlight = double(h) * double(lp.mSpecular) + noise;
  const double metal = double(lp.NonMetallicFraction());
  for (int i = 0; i < 3; ++i) {
    const double s = double(rgb[i]);
    const double lc = double(lp.ColourFraction(i));
    double out = s * ambient + s * lc * diffuse;
    if (h > 0.0f) out += lc * (s + std::max(0.0, 1.0 - s) * metal) * highlight;
    rgb[i] = out > 0.0 ? float(std::min(out, 1.0)) : 0.0f;
  }
  return true;
}

// Standard on a pixel of the build: LightStandard on its channels' fractions, the results
// rounded to the build's levels.
inline void ShadeStandard(Pix& c, KRVLight& light, const Vector3& n, int32_t x, int32_t y, float unitX,
                          float unitY) {
  float rgb[3] = {FractionOf(c.red), FractionOf(c.green), FractionOf(c.blue)};
  if (!LightStandard(rgb, light, n, x, y, unitX, unitY)) return;
  c.red = Level(rgb[0]);
  c.green = Level(rgb[1]);
  c.blue = Level(rgb[2]);
}

// The host's lights: each light's contribution summed, unlimited in the float build.
inline void ShadeHostLights(Pix& c, const AELights* lights, const Vector3& n, int32_t x, int32_t y) {
  if (lights == nullptr || lights->Count() <= 0) return;
  const OpaquePixFloat surface{FractionOf(c.red), FractionOf(c.green), FractionOf(c.blue)};
  float sum[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < lights->Count(); ++i) {
    OpaquePixFloat out;
    float highlight = 0.0f;
    lights->Light(i).RenderLight(out, surface, n, x, y, highlight);
    sum[0] += out.red;
    sum[1] += out.green;
    sum[2] += out.blue;
  }
  c.red = Level(sum[0]);
  c.green = Level(sum[1]);
  c.blue = Level(sum[2]);
}

// The depth-band blend of the nearer surface `near` over `far`, |dz| below one unit: the
// nearer keeps (2|dz| + 512) / 1024 of the weight.
inline Channel BandBlend(Channel nearer, Channel farther, int32_t dz) {
  const int32_t weight = 2 * std::abs(dz) + 512;
#if defined(KRV_BUILD_FLOAT)
  return (nearer - farther) * (float(weight) / 1024.0f) + farther;
#else
  return Channel(int32_t(farther) + ((int32_t(nearer) - int32_t(farther)) * weight >> 10));
#endif
}

}  // namespace BallActionFilterNS::ballshading
