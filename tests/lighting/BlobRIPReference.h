// Direct evaluations of the refraction shader's steps in double precision, written from the
// shader's description rather than its code: the fold as the border-to-border walk it stands
// for, the surface light and model A term by term, and area samples as a brute-force overlap
// average of the source box. Small images and settings for the shader tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "lighting/KRVLight.h"
#include "platform/math/Geometry.h"
#include "platform/math/Saturate.h"

namespace blobtest {

// The light's noise sequence, stepped as the light steps it.
struct Lcg {
  uint32_t state;
  uint32_t Bits() {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fffu;
  }
};

// The walk the fold stands for: whole spans off the top, then onto the bottom, counting them.
inline double FoldByWalking(double u, double span, double margin, double last) {
  int k = 0;
  while (u > span) {
    u -= span;
    ++k;
  }
  while (u < 0.0) {
    u += span;
    --k;
  }
  const double p = u + margin;
  return k % 2 != 0 ? last - p : p;
}

// A world of the build's depth with every pixel from f(x, y) (fractions of full).
template <class F>
PixWorld MakeWorld(int width, int height, F f) {
  PixWorld w(width, height);
  for (int y = 0; y < height; ++y) {
    Pix* row = w.Line(y).pixels;
    for (int x = 0; x < width; ++x) {
      const PixFloat c = f(x, y);
      const auto level = [](float v) {
        if constexpr (BuildTraits::kIsInteger)
          return BuildTraits::Channel(std::lround(v * float(kBuildWhiteLevel)));
        else
          return v;
      };
      row[x].alpha = level(c.alpha);
      row[x].red = level(c.red);
      row[x].green = level(c.green);
      row[x].blue = level(c.blue);
    }
  }
  return w;
}

// A varied opaque picture.
inline PixFloat Picture(int x, int y) {
  return PixFloat{{1.0f, float((x * 7 + y * 3) % 17) / 16.0f, float((x * 5 + y * 11) % 13) / 12.0f,
                   float((x + y * 2) % 7) / 6.0f}};
}

// Settings of a distant light straight above (Elevation 100) in the float form; the integer
// forms follow the same rules as the group's reading.
inline KRVLightParams OverheadLight(float ambient, float diffuse, float specular, float spread, float metallic,
                                    float noise) {
  KRVLightParams p;
  p.mLightOn = true;
  p.mAmbient = ambient;
  p.mDiffuse = diffuse;
  p.mSpecular = specular;
  p.mSpecularPower = 1.0f / spread;
  p.mIntensity = 1.0f;
  p.mNoiseScale = noise / 100.0f / 32767.0f * 0.08f;
  p.mSeed = 1234;
  p.mLightType = 0;
  p.mLightVector = {0.0f, 0.0f, 1.0f};
  p.mViewVector = {0.0f, 0.0f, 1.0f};
  p.mColor.alpha = p.mColor.red = p.mColor.green = p.mColor.blue = BuildTraits::kWhite;
#if defined(KRV_BUILD_FLOAT)
  p.mAmbientFixed = ambient;
  p.mNonMetallic = 1.0f - metallic / 100.0f;
#elif defined(KRV_BUILD_8BIT)
  p.mAmbientFixed = TruncateToInt32(ambient * 32768.0f + 0.5f);
  p.mNonMetallic = 256 - TruncateToInt32(metallic / 100.0f * 256.0f + 0.5f);
#else
  p.mAmbientFixed = TruncateToInt32(ambient * 8192.0f + 0.5f);
  p.mNonMetallic = 32768 - TruncateToInt32(metallic / 100.0f * 32768.0f + 0.5f);
#endif
  return p;
}

// The highlight x^p for reflection cosine r as its 101-point table gives it: 0 up to where x^p
// falls to 3.0517578e-7, the entries interpolated linearly above.
inline double Highlight(double r, double power) {
  const double x0 = std::pow(double(3.0517578e-7f), 1.0 / power), step = (1.0 - x0) / 100.0;
  if (!(r > x0)) return 0.0;
  const double v = std::min(r - x0, 100.0 * step) / step;
  const int i = std::min(int(v), 100);
  const auto entry = [&](int k) { return k > 100 ? 1.0 : std::min(std::pow(x0 + k * step, power), 1.0); };
  return entry(i) + (entry(i + 1) - entry(i)) * (v - i);
}

// The average of the source over [x0, x1] x [y0, y1] with everything outside transparent:
// alpha by area, colour weighted by alpha.
inline PixFloat OverlapAverage(const PixWorld& w, double x0, double x1, double y0, double y1) {
  double area = 0, a = 0, r = 0, g = 0, b = 0;
  const double white = double(kBuildWhiteLevel);
  for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
    for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
      const double o = (std::min(x1, x + 1.0) - std::max(x0, double(x))) * (std::min(y1, y + 1.0) - std::max(y0, double(y)));
      if (o <= 0) continue;
      area += o;
      if (x < 0 || y < 0 || x >= w.GetWidth() || y >= w.GetHeight()) continue;
      const Pix& p = w.Line(y).pixels[x];
      const double pa = p.alpha / white;
      a += o * pa;
      r += o * pa * p.red / white;
      g += o * pa * p.green / white;
      b += o * pa * p.blue / white;
    }
  if (a <= 0) return PixFloat{{0, 0, 0, 0}};
  return PixFloat{{float(a / area), float(r / a), float(g / a), float(b / a)}};
}

inline double Channel(const Pix& p, int c) {
  const double v[4] = {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
  return v[c] / double(kBuildWhiteLevel);
}

}  // namespace blobtest
