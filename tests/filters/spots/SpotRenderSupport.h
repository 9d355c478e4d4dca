// What the spot renderers' tests share: key frames of explicit spot values, a soft-alpha
// source in this build's levels, pixels read back as fractions of full scale, and a render
// at a chosen worker count.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "image/PixWorld.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/ValueKeyFrame.h"

namespace spotrender {

inline constexpr double kWhite = double(kBuildWhiteLevel);

inline void SetFloat(ValueKeyFrame& keys, uint32_t id, float v) { keys.SetParamValue(id, ParameterValue::FromFloat(v)); }
inline void SetInt(ValueKeyFrame& keys, uint32_t id, int v) { keys.SetParamValue(id, ParameterValue::FromInt(v)); }

// The spot group over a width x height layer: positions given in layer pixels (x, y), the
// offset centred.
inline void SetSpot(ValueKeyFrame& keys, int shape, const double (&points)[8], int width, int height, float border,
                    int borderPosition, float rounding = 0.0f) {
  using namespace SpotShapeParams;
  SetInt(keys, kShape, shape);
  for (int k = 0; k < 8; ++k) SetFloat(keys, kPosition1 + k, float(points[k] / (k % 2 == 0 ? width : height)));
  SetFloat(keys, kOffset, 0.5f);
  SetFloat(keys, kOffset + 1, 0.5f);
  SetFloat(keys, kBorderWidth, border);
  SetInt(keys, kBorderPosition, borderPosition);
  SetFloat(keys, kCornerRounding, rounding);
}

// Soft alpha with colour ramps; alpha `top` where (x + y) % 7 == 0.
inline void FillSource(const PixWorld& world, double top = 1.0) {
  const ImageView v = ViewOf(world.GetImage());
  for (long y = 0; y < v.height; ++y) {
    Pix* row = v.PixelRow<Pix>(y);
    for (long x = 0; x < v.width; ++x) {
      const double a = (x + y) % 7 == 0 ? top : 0.3 + 0.65 * double((x * 7 + y * 3) % 29) / 28.0;
      const double c[4] = {a, double(x % 50) / 49.0, double(y % 40) / 39.0, double((x * y) % 17) / 16.0};
      BuildTraits::Channel out[4];
      for (int k = 0; k < 4; ++k)
        out[k] = BuildTraits::kIsInteger ? BuildTraits::Channel(std::lround(c[k] * kWhite)) : BuildTraits::Channel(c[k]);
      row[x] = Pix{{out[0], out[1], out[2], out[3]}};
    }
  }
}

// A pixel of fractions of full scale in this build's levels (rounded in the integer builds).
inline Pix PixOf(double a, double r, double g, double b) {
  auto level = [](double v) {
    if constexpr (BuildTraits::kIsInteger) return BuildTraits::Channel(std::lround(v * kWhite));
    else return BuildTraits::Channel(v);
  };
  return Pix{{level(a), level(r), level(g), level(b)}};
}

inline double Fraction(BuildTraits::Channel c) { return BuildTraits::kIsInteger ? double(c) / kWhite : double(c); }

struct Colour {
  double alpha, red, green, blue;
};

inline Colour At(const PixWorld& world, long x, long y) {
  const Pix p = ViewOf(world.GetImage()).PixelRow<Pix>(y)[x];
  return Colour{Fraction(p.alpha), Fraction(p.red), Fraction(p.green), Fraction(p.blue)};
}

inline std::vector<Pix> PixelsOf(const PixWorld& world) {
  const ImageView out = ViewOf(world.GetImage());
  std::vector<Pix> pixels;
  for (long y = 0; y < out.height; ++y) pixels.insert(pixels.end(), out.PixelRow<Pix>(y), out.PixelRow<Pix>(y) + out.width);
  return pixels;
}

// Renders with `Params` and `Renderer` over the source through a host with a queue of
// `workers` workers (0: the machine's).
template <class Params, class Renderer>
std::vector<Pix> RenderAt(ValueKeyFrame& keys, const PixWorld& source, unsigned workers) {
  MPSetProcessorsForTesting(workers);
  multipasstest::TapHost host;
  PixWorld destination(source.GetWidth(), source.Height());
  {
    Params params(&host, destination);
    Renderer(&host, keys, source, destination, params).Render();
  }
  MPSetProcessorsForTesting(0);
  return PixelsOf(destination);
}

inline bool BitIdentical(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0);
}

inline bool Defined(const Colour& c) {
  return std::isfinite(c.alpha) && std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue);
}

}  // namespace spotrender
