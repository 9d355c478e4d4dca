// The light-driven shading of a ball's pixel: the built-in surface light and the host's composition
// lights. Channels are worked in the build's own units (white 1, 255 or 32768), so one form serves
// every depth; the integer builds clamp and truncate the result.
#pragma once

#include <algorithm>
#include <cmath>

#include "draw/raster/DrawSurface.h"
#include "lighting/AELights.h"
#include "lighting/KRVLight.h"

namespace FXDraw {

inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

template <typename P>
inline typename PixelTraits<P>::Channel LitChannel(double v) {
  constexpr double white = double(PixelTraits<P>::kWhite);
  v = v > 0.0 ? std::min(v, white) : 0.0;  // a light gone NaN gives black, not a wild cast
  if constexpr (PixelTraits<P>::kIsInteger)
    return typename PixelTraits<P>::Channel(v);
  else
    return float(v);
}

// The built-in light's facing terms for one side: the diffuse cosine and the specular factor from
// the table. A side turned away gets neither.
struct LightFacing {
  float diffuse = 0.0f, specular = 0.0f;
};

inline LightFacing FacingOf(const KRVLight& light, const Vector3& n, const Vector3& l) {
  const float nl = Dot(n, l);
  if (!(nl >= 0.0f)) return {};
  LightFacing f{nl, 0.0f};
  if (light.Params().mSpecular != 0.0f) {
    const Vector3 r{2.0f * nl * n.x - l.x, 2.0f * nl * n.y - l.y, 2.0f * nl * n.z - l.z};
    const float rv = Dot(r, light.Params().mViewVector);
    if (rv >= 0.0f) f.specular = light.mSpecularTable.At(rv);
  }
  return f;
}

// The light vector at output pixel (i, j): a distant light's direction, or toward a point light.
inline Vector3 LightVectorAt(const KRVLightParams& lp, int64_t i, int64_t j, float unitX, float unitY) {
  if (lp.mLightType == 0) return lp.mLightVector;
  const Vector3& at = lp.mLightVector;
  Vector3 l{at.x - unitX * float(j), at.y - unitY * float(i), at.z};
  const float len = std::sqrt(Dot(l, l));
  if (len > 0.0f) l = {l.x / len, l.y / len, l.z / len};
  return l;
}

// Shading with the built-in light. gain is 2 · shadingAmount. In the 8-bit build a two-sided pixel
// is lit by the light's own bubble form.
template <typename P>
P ShadeWithBuiltInLight(KRVLight& light, P colour, const Vector3& n, bool twoSided, int64_t i, int64_t j, float unitX,
                        float unitY, float gain) {
  const KRVLightParams& lp = light.Params();
  if (!lp.mLightOn) return colour;
  const Vector3 l = LightVectorAt(lp, i, j, unitX, unitY);
  if constexpr (PixelTraits<P>::kWhite == 255) {
    if (twoSided) return static_cast<P>(light.CalcLightingBubble(n, l, colour, gain));
  }
  constexpr double white = double(PixelTraits<P>::kWhite);
  const double noise = light.NextNoise();
  const double lc[3] = {lp.ColourFraction(0), lp.ColourFraction(1), lp.ColourFraction(2)};
  const double nonMetallic = lp.NonMetallicFraction();
  const double in[3] = {double(colour.red), double(colour.green), double(colour.blue)};
  double out[3], alpha = double(colour.alpha);

  // One side's diffuse and highlight, at the given weight (the back shows at half strength).
  auto addSide = [&](const LightFacing& f, double weight, bool raiseAlpha) {
    const double diffuse = double(lp.mDiffuse) * gain * weight * f.diffuse + noise;
    const double e = double(lp.mSpecular) * gain * weight * f.specular + noise;
    for (int c = 0; c < 3; ++c) {
      out[c] += in[c] * lc[c] * diffuse;
      if (f.specular > 0.0f) out[c] += lc[c] * (in[c] + std::max(white - in[c], 0.0) * nonMetallic) * e;
    }
    if (raiseAlpha && f.specular > 0.0f) alpha = std::min(white, std::max(alpha, e * white));
  };
  for (int c = 0; c < 3; ++c) out[c] = in[c] * (double(lp.mAmbient) + noise);
  addSide(FacingOf(light, n, l), 1.0, twoSided);
  if (twoSided) addSide(FacingOf(light, Vector3{-n.x, -n.y, n.z}, l), 0.5, true);

  colour.red = LitChannel<P>(out[0]);
  colour.green = LitChannel<P>(out[1]);
  colour.blue = LitChannel<P>(out[2]);
  return WithAlpha(colour, alpha);
}

// Shading with the host's lights: the sum of every light's contribution, the back at half strength
// on a two-sided surface, whose highlights also raise the alpha.
template <typename P>
P ShadeWithHostLights(const AELights& lights, P colour, const Vector3& n, bool twoSided, int64_t i, int64_t j) {
  if (lights.Count() <= 0) return colour;
  constexpr double white = double(PixelTraits<P>::kWhite);
  const OpaquePixFloat surface{float(colour.red / white), float(colour.green / white), float(colour.blue / white)};
  const Vector3 back{-n.x, -n.y, n.z};
  const int x = int(j), y = int(i);
  double sum[3] = {0, 0, 0}, highlight = 0;
  auto add = [&](const AELightKRV& light, const Vector3& normal, double weight) {
    OpaquePixFloat lit;
    float specular = 0.0f;
    light.RenderLight(lit, surface, normal, x, y, specular);
    sum[0] += weight * lit.red;
    sum[1] += weight * lit.green;
    sum[2] += weight * lit.blue;
    highlight += weight * specular;
  };
  for (int k = 0; k < lights.Count(); ++k) {
    add(lights.Light(k), n, 1.0);
    if (twoSided) add(lights.Light(k), back, 0.5);
  }
  // Float keeps the unclamped sum; the integer builds must fit their channels.
  if constexpr (PixelTraits<P>::kIsInteger) {
    colour.red = LitChannel<P>(sum[0] * white);
    colour.green = LitChannel<P>(sum[1] * white);
    colour.blue = LitChannel<P>(sum[2] * white);
  } else {
    colour.red = float(sum[0]);
    colour.green = float(sum[1]);
    colour.blue = float(sum[2]);
  }
  if (!twoSided) return colour;
  return WithAlpha(colour, std::max(double(colour.alpha), std::clamp(highlight, 0.0, 1.0) * white));
}

}  // namespace FXDraw
