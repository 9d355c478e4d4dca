// The water surface worked out in double precision from its definition: the seeded wave set
// and its normalisation, the slope of the summed waves, the mapped point with the undistort
// blend, the edge treatments, the slope colours, the spotlight and the alpha from the slope.
// It shares nothing with the renderer but the generator's integer steps.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "DistortReference.h"
#include "WaterWavesSurfaceReference.h"
#include "filters/distort/waterwaves/WaterWavesParamIds.h"

namespace wavestest {

using distorttest::Image;
using distorttest::kInteger;
using distorttest::kWhite;
using distorttest::Px;
using namespace WaterWavesFilterNS;

// The slope colours and the spotlight on a pixel of 0..1 colour; t is the pixel's fraction.
inline void Light(const Surface& s, double dx, double dy, double t, double rgb[3]) {
  const double tilt = 2.0 * std::atan(std::sqrt(0.003 * (dx * dx + dy * dy)));
  const double az = std::atan2(-dy, dx);
  const double u = (az + 3.141592) * 4.0 / (2.0 * kPi);
  const int i = std::clamp(int(std::floor(u)), 0, 3);
  const double f = u - i;
  const double q = std::min(1.0, 2.0 * tilt / kPi);
  const double reflect = s.reflections * q * (1.0 - t);
  double spot = 0.0;
  if (s.intensity != 0.0) {
    double a = az / (2.0 * kPi), e = Fold(tilt / (2.0 * kPi));
    if (e > 0.5) {
      e = 1.0 - e;
      a += 0.5;
    }
    double d = std::fabs(Fold(a) - s.lightAzimuth);
    if (d > 0.5) d = 1.0 - d;
    const double hd = std::min(std::sin(2.0 * kPi * e), std::sin(2.0 * kPi * s.lightPolar)) * d;
    const double dist = std::hypot(hd, e - s.lightPolar) * s.invWidth;
    spot = s.intensity * std::pow(std::max(0.0, 1.0 - dist), s.focus) * (1.0 - t);
  }
  for (int c = 0; c < 3; ++c) {
    const double colour = s.slopeColours[i][c] * (1.0 - f) + s.slopeColours[i + 1][c] * f;
    rgb[c] = rgb[c] * (1.0 - reflect) + colour * q * reflect + spot * s.spot[c];
  }
}

// What one output pixel should be, in the build's units, and whether single precision may
// pick another source pixel (a nearest read within 0.01 of a pixel edge).
struct Expected {
  Px p{};
  bool undecided = false;
  double x = 0.0, y = 0.0;  // the sampled point, before the edge treatment
  double slack = 0.0;       // allowed beyond the comparison's tolerance
};

inline double Mirror(double v, double size) {
  const double period = 2.0 * size;
  const double m = v >= 0.0 ? std::fmod(v, period) : period - std::fmod(-v, period);
  return m < size ? m : period - m;
}

// weight: the chooser's weight at the pixel (1 without a map).
inline Expected Pixel(const Surface& s, const Settings& p, const Frame& f, const Image& source, long x, long y,
                      double weight, bool highQuality) {
  Expected out;
  const double xs = x / f.scaleX, ys = y / f.scaleY;
  double dx, dy;
  Slope(s, xs, ys, dx, dy);
  const Px own = x < source.w && y < source.h ? source.at(x, y) : Px{};
  const int texture = p.texture == kTextureCombined || p.texture == kTextureIndependent ? p.texture : kTextureOff;
  if (texture != kTextureOff) {
    auto level = [](double v) { return kInteger ? std::clamp(std::floor(v * kWhite / 10.0), 0.0, kWhite) : v / 10.0; };
    out.p[0] = own[0];
    if (texture == kTextureCombined) {
      out.p[1] = out.p[2] = out.p[3] = level(std::hypot(dx, dy) * 0.707);
    } else {
      out.p[1] = level(std::fabs(dx));
      out.p[3] = level(std::fabs(dy));
    }
    return out;
  }

  const double t = weight == 0.0 ? 1.0 : p.undistort / 100.0 + (1.0 - p.undistort / 100.0) * (1.0 - weight);
  const double mx = (dx * s.G + xs) * f.scaleX, my = (dy * s.G + ys) * f.scaleY;
  double sx = mx + t * (x - mx), sy = my + t * (y - my);
  out.x = sx;
  out.y = sy;
  Px pixel{kWhite, 0.0, 0.0, 0.0};
  if (!p.lightOnly) {
    if (p.edge == kEdgeReflect) {
      sx = Mirror(sx, double(f.w));
      sy = Mirror(sy, double(f.h));
    }
    if (p.edge == kEdgeRepeat || p.edge == kEdgeReflect) {
      sx = std::clamp(sx, 0.0, source.w - 1.0);
      sy = std::clamp(sy, 0.0, source.h - 1.0);
    }
    if (highQuality) {
      pixel = distorttest::AreaAverage(source, sx + 0.5, sy + 0.5, 0.5, 0.5);
      // The resampler places the box to 1/256 pixel: where it straddles the picture's edge the
      // covered share, and with it the alpha, may differ by that much.
      auto straddles = [](double v, double size) { return (v < 0.0 && v > -1.0) || (v < size && v > size - 1.0); };
      if (straddles(sx, source.w) || straddles(sy, source.h)) out.slack = kWhite / 256.0;
    } else {
      out.undecided = distorttest::NearPixelEdge(out.x, out.y);
      const bool inside = sx >= 0.0 && sx < source.w && sy >= 0.0 && sy < source.h;
      pixel = inside ? source.at(long(sx), long(sy)) : Px{};
    }
  }
  if (s.lightingOn) {
    double rgb[3] = {pixel[1] / kWhite, pixel[2] / kWhite, pixel[3] / kWhite};
    Light(s, dx, dy, t, rgb);
    for (int c = 0; c < 3; ++c) pixel[size_t(c + 1)] = kInteger ? std::clamp(rgb[c], 0.0, 1.0) * kWhite : rgb[c];
  }
  if (p.alphaFromWave) {
    const double a = std::clamp(dy * 0.03 + 0.5, 0.0, 1.0);
    pixel[0] *= 1.0 - (1.0 - a) * (1.0 - t);
    // The integer builds truncate, within full scale (a fraction beyond 0..1 leaves it).
    if (kInteger) pixel[0] = std::clamp(std::floor(pixel[0]), 0.0, kWhite);
  }
  out.p = pixel;
  return out;
}

}  // namespace wavestest
