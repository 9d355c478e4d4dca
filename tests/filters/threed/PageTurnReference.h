// What a page-turn pixel should be, worked out in double precision from the fold's geometry:
// the region of its signed distance from the fold line, the page points its layers show, the
// back's light and the straight-alpha stacking, with best-quality samples as brute-force box
// averages. Square full-resolution layers.
#pragma once

#include <cmath>
#include <numbers>

#include "filters/distort/DistortReference.h"
#include "filters/threed/pageturn/PageTurnParamIds.h"
#include "image/PixelConvert.h"
#include "params/KeyFrame.h"

namespace pageturntest {

using distorttest::AreaAverage;
using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;
using namespace KRVPageTurnFilterNS;

struct Settings {
  double foldX = 0.75, foldY = 0.5;  // fractions of the layer
  double direction = -60.0;          // degrees
  double radius = 50.0;
  double lightDirection = -60.0;
  double intensity = 100.0;  // percent
  int mode = kFrontAndBack;
  Pix32 paper{{255, 196, 196, 180}};
};

inline void Apply(KeyFrame& key, const Settings& s) {
  key.SetParamValue(kFoldEdgePositionID, ParameterValue::FromFloat(float(s.foldX)));
  key.SetParamValue(kFoldEdgePositionID + 1, ParameterValue::FromFloat(float(s.foldY)));
  key.SetParamValue(kFoldDirectionID, ParameterValue::FromFloat(float(s.direction)));
  key.SetParamValue(kFoldRadiusID, ParameterValue::FromFloat(float(s.radius)));
  key.SetParamValue(kLightDirectionID, ParameterValue::FromFloat(float(s.lightDirection)));
  key.SetParamValue(kLightIntensityID, ParameterValue::FromFloat(float(s.intensity)));
  key.SetParamValue(kRenderID, ParameterValue::FromInt(s.mode));
  key.SetParamValue(kPaperColorID, ParameterValue::FromColour(s.paper));
}

// A packed colour byte in the build's units.
inline double ByteUnits(uint8_t b) {
  if constexpr (kWhite == 255.0) return double(b);
  else if constexpr (kInteger) return double(PixelConvert::EightToSixteen(b));
  else return double(float(b) / 255.0f);
}

// One reference pixel; `undecided` when the pixel lies so near a boundary of the rule (a
// region's edge, a whole-number step of the light, a pixel edge at normal quality) that single
// precision may fall either way.
struct Expected {
  Px p{};
  bool undecided = false;
};

class Reference {
 public:
  Reference(const Settings& s, const Image& source, const Image* back, bool highQuality)
      : s(s), src(source), back(back), hq(highQuality) {
    const double theta = s.direction * std::numbers::pi / 180.0, phi = s.lightDirection * std::numbers::pi / 180.0;
    nx = std::sin(theta);
    ny = -std::cos(theta);
    fx = double(src.w) * s.foldX;
    fy = double(src.h) * s.foldY;
    const double g = std::cos(phi - theta);
    light = g * std::fabs(g);
  }

  // Distance of pixel (x, y) from the fold, positive on the flat page.
  double Distance(long x, long y) const { return (double(x) - fx) * nx + (double(y) - fy) * ny; }

  Expected At(long x, long y, const Px& before = {}) const {
    Expected e;
    const double R = s.radius, d = Distance(x, y);
    const double margin = 2e-3 * std::max(1.0, R);
    if (std::fabs(d) < margin || std::fabs(d + R) < margin || std::fabs(d - (3.0 - R)) < margin) e.undecided = true;
    Px q = before;
    if (d < -R) {
      e.p = q;
      return e;
    }
    if (d >= 0.0) {
      if (s.mode != kBackOnly) q = x < src.w && y < src.h ? src.at(x, y) : Px{};
      if (s.mode != kFrontOnly) {
        const double k = 2.0 * d + std::numbers::pi * R;
        const double u = double(x) - nx * k, v = double(y) - ny * k;
        if (std::fabs(u + 1.0) < 1e-3 || std::fabs(v + 1.0) < 1e-3 || std::fabs(u - double(src.w)) < 1e-3 ||
            std::fabs(v - double(src.h)) < 1e-3)
          e.undecided = true;
        if (v >= -1.0 && v <= double(src.h) && u >= -1.0 && u <= double(src.w)) {
          const Px b = BackAt(u, v, 0.5, 0.5, e);
          if (b[0] != 0.0) q = Over(b, q);
        }
      }
      e.p = q;
      return e;
    }
    const double a = std::asin(-d / R), t = a * 2.0 / std::numbers::pi;
    const double f = R * a + d, k2 = 2.0 * d + std::numbers::pi * R - f;
    const double hw = std::fabs(nx * a) + 0.5, hh = std::fabs(ny * a) + 0.5;
    const double lu = double(x) - nx * f, lv = double(y) - ny * f;
    const double uu = double(x) - nx * k2, uv = double(y) - ny * k2;
    if (s.mode == kBackOnly) {
      q = BackAt(uu, uv, hw, hh, e);
      if (q[0] == 0.0) {
        e.p = q;
        return e;
      }
      q = Lit(q, t, d, e);
    } else {
      q = Sample(src, lu, lv, hw, hh, e);
      if (s.mode != kFrontOnly) {
        const Px b = BackAt(uu, uv, hw, hh, e);
        if (b[0] != 0.0) q = Over(Lit(b, t, d, e), q);
      }
    }
    if (q[0] != 0.0 && R > 1.0 && d < 3.0 - R) q[0] = Truncated(q[0] * 0.333334 * (R + d));
    e.p = q;
    return e;
  }

 private:
  static double Truncated(double v) { return kInteger ? std::floor(v + 1e-9) : v; }

  Px Sample(const Image& img, double u, double v, double hw, double hh, Expected& e) const {
    if (hq) return AreaAverage(img, u + 0.5, v + 0.5, hw, hh);
    if (distorttest::NearPixelEdge(u, v, 2e-3)) e.undecided = true;
    if (u >= 0.0 && u < double(src.w) && v >= 0.0 && v < double(src.h)) return img.at(long(u), long(v));
    return {};
  }

  Px BackAt(double u, double v, double hw, double hh, Expected& e) const {
    if (back != nullptr && s.mode != kFrontOnly) return Sample(*back, u, v, hw, hh, e);
    const Px front = Sample(src, u, v, hw, hh, e);
    return {front[0], ByteUnits(s.paper.red), ByteUnits(s.paper.green), ByteUnits(s.paper.blue)};
  }

  // The back lit by the band's highlight or by the shadow toward the curl's edge.
  Px Lit(Px p, double t, double d, Expected& e) const {
    auto whole = [&e](double level) {
      if (std::fabs(level - std::round(level)) < 2e-3) e.undecided = true;
      return std::trunc(level);
    };
    if (light > 0.0) {
      const double w = 0.7 - std::pow((t - 0.4) * 4.0, 2.0);
      if (std::fabs(w) < 1e-4) e.undecided = true;
      if (w <= 0.0) return p;
      const double n = whole(w * light * 256.0 * s.intensity * 0.01);
      if (n <= 1.0) return p;
      const double k = n / 255.0;
      for (int c = 1; c < 4; ++c) {
        const double v = p[size_t(c)] / kWhite;
        p[size_t(c)] = (k > 1.0 ? 1.0 : v * (1.0 - k) + k) * kWhite;
      }
      return p;
    }
    const double level = whole(-(d / s.radius) * (d / s.radius) * light * 128.0 * s.intensity * 0.01);
    if (kInteger && level <= 1.0) return p;
    const double k = level / 255.0;
    for (int c = 1; c < 4; ++c) p[size_t(c)] = k > 1.0 ? 0.0 : p[size_t(c)] * (1.0 - k);
    return p;
  }

  static Px Over(const Px& b, const Px& q) {
    const double ab = b[0] / kWhite, aq = q[0] / kWhite;
    if (ab >= 1.0 || aq == 0.0) return b;
    Px out = q;
    if (aq >= 1.0) {
      for (int c = 1; c < 4; ++c) out[size_t(c)] = q[size_t(c)] + ab * (b[size_t(c)] - q[size_t(c)]);
      return out;
    }
    const double m = (1.0 - ab) * aq, a = ab + m;
    for (int c = 1; c < 4; ++c) out[size_t(c)] = (m * q[size_t(c)] + ab * b[size_t(c)]) / a;
    out[0] = a * kWhite;
    return out;
  }

  Settings s;
  const Image& src;
  const Image* back;
  bool hq;
  double nx, ny, fx, fy, light;
};

}  // namespace pageturntest
