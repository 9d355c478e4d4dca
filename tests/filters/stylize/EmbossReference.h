// A double-precision model of the emboss for its tests: the light direction's offsets, the
// nearest-pixel and bilinear samples with mirrored indices, the relief map's flattening, the
// background, the transparent alpha and the kept channels, in the build's units.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "filters/blur/MultiPassReference.h"
#include "filters/stylize/emboss/EmbossParams.h"
#include "params/KeyFrame.h"

namespace embosstest {

using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;

struct EmbossSettings {
  double direction = 45, relief = 1, contrast = 100, blend = 0, reliefAmount = 75;
  int channels = EmbossFilterNS::kChannelsRGB, background = EmbossFilterNS::kBackgroundColor;
  uint8_t colour[3] = {127, 127, 127};  // red, green, blue
  bool rough = false;

  void Apply(KeyFrame& key) const {
    using namespace EmbossFilterNS;
    auto f = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    auto i = [&key](uint32_t id, int v) { key.SetParamValue(id, ParameterValue::FromInt(v)); };
    f(kDirectionID, direction);
    f(kReliefID, relief);
    f(kContrastID, contrast);
    f(kBlendWithOriginalID, blend);
    f(kPCReliefAmountID, reliefAmount);
    i(kChannelsID, channels);
    i(kBackgroundID, background);
    i(kRoughLookID, rough ? 1 : 0);
    key.SetParamValue(kBackgroundColorID, ParameterValue::FromColour(255, colour[0], colour[1], colour[2]));
  }
};

// How the model reads: the quality, the render scale, the relief map (weights 0..1 by pixel,
// empty for none) and the background layer (none when empty).
struct Reading {
  bool highQuality = true;
  double scaleX = 1, scaleY = 1;
  std::vector<double> weights;
  const Image* layer = nullptr;
};

// Index i mirrored about 0, then about n - 1; 0 where it still falls outside.
inline long Mirror(long i, long n) {
  if (i < 0) i = -i;
  if (i >= n) i = 2 * (n - 1) - i;
  return i < 0 || i >= n ? 0 : i;
}

inline long HalfAway(double v) { return v > 0 ? long(v + 0.5) : long(v - 0.5); }

// Channel k (1..3) of the source at (x, y) on a 0..1 scale, the indices mirrored.
inline double At(const Image& in, long x, long y, int k) {
  return in.at(Mirror(x, in.w), Mirror(y, in.h))[size_t(k)] / kWhite;
}

// The bilinear sample at (x, y): the two pixels about each coordinate, each index mirrored.
inline double Bilinear(const Image& in, double x, double y, int k) {
  const double fx0 = std::floor(x), fy0 = std::floor(y);
  const long x0 = long(fx0), y0 = long(fy0);
  const double ax = x - fx0, ay = y - fy0;
  return (1 - ax) * (1 - ay) * At(in, x0, y0, k) + ax * (1 - ay) * At(in, x0 + 1, y0, k) +
         (1 - ax) * ay * At(in, x0, y0 + 1, k) + ax * ay * At(in, x0 + 1, y0 + 1, k);
}

inline double Level(double unit) { return kInteger ? std::round(unit * kWhite) : unit; }

inline double TransparentAlpha(double r, double g, double b) {
  if constexpr (kInteger) {
    const long l = (77 * long(r) + 150 * long(g) + 29 * long(b)) >> 8;
    const long knee = kWhite == 255 ? 25 : 3276;
    return l <= knee ? 0.0 : double(std::min<long>(4 * (l - knee), long(kWhite)));
  } else {
    const double l = (77 * r + 150 * g + 29 * b) / 256.0;
    return l <= 0.1 ? 0.0 : std::min(1.0, 4 * (l - 0.1));
  }
}

inline Image Emboss(const Image& in, const EmbossSettings& s, const Reading& how) {
  using namespace EmbossFilterNS;
  Image out = in;
  if (s.blend == 100 || s.channels == kChannelsOff) return out;
  const double theta = (90.0 - s.direction) * std::numbers::pi / 180.0;
  const double ox = how.scaleX * s.relief * std::cos(theta), oy = how.scaleY * s.relief * std::sin(theta);
  const bool transparent = s.background == kBackgroundTransparent;
  const double a = s.reliefAmount / 100.0;
  for (long y = 0; y < in.h; ++y) {
    for (long x = 0; x < in.w; ++x) {
      double factor = 1;
      if (!how.weights.empty()) {
        const double m = how.weights[size_t(y * in.w + x)];
        factor = 1 - (a >= 0 ? a * (1 - m) : -a * m);
      }
      const double dx = ox * factor, dy = oy * factor;
      Px& o = out.at(x, y);
      for (int k = 1; k <= 3; ++k) {
        double p, q;
        if (how.highQuality && !s.rough) {
          p = Bilinear(in, double(x) - dx, double(y) - dy, k);
          q = Bilinear(in, double(x) + dx, double(y) + dy, k);
        } else {
          const long rx = HalfAway(dx), ry = HalfAway(dy);
          p = At(in, x - rx, y - ry, k);
          q = At(in, x + rx, y + ry, k);
        }
        double b = transparent ? 0.0 : s.colour[k - 1] / 255.0;
        if (how.layer != nullptr) b = how.layer->at(x, y)[size_t(k)] / kWhite;
        o[size_t(k)] = Level(std::clamp((p - q) * s.contrast / 100.0 + b, 0.0, 1.0));
      }
      if (transparent) o[0] = TransparentAlpha(o[1], o[2], o[3]);
      for (int k = 1; k <= 3; ++k)
        if (s.channels >= kChannelsRed && s.channels <= kChannelsBlue && k != s.channels - 1)
          o[size_t(k)] = in.at(x, y)[size_t(k)];
    }
  }
  return out;
}

}  // namespace embosstest
