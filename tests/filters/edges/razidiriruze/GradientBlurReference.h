// A double-precision model of the Razidiri Ruze renderer for its tests: the stops and radii
// from the parameters, each pixel's coordinate folded by the cycle and its radius eased
// between the stops, then the Vova Ziza model's box average read neighbour by neighbour (with
// the layer edge), the kept-alpha finish and the matte, each pass held at the build's depth.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "filters/spots/vovaziza/SpotBlurReference.h"
#include "GradientBlurTestSupport.h"

namespace gradientblurtest {

using spotblurtest::AtDepth;
using spotblurtest::FromWorld;
using spotblurtest::Image;
using spotblurtest::KeepAlpha;
using spotblurtest::kInteger;
using spotblurtest::kWhite;
using spotblurtest::Lookup;
using spotblurtest::Px;

struct Model {
  double stops[4], radii[4];
  double ox, oy, dirSin = 0, dirCos = 0;
  double span, phase, stretch, most;
  double k1, k2, k3;  // the ease cubic
  double invSx = 1, invSy = 1;
  int geometry, cycle;
  bool inverse, blurAlpha;
  int matte;  // 0 none, 1 matte, 2 key
  bool transparent;
  // The chooser's weight at a pixel, where the knobs route it.
  std::function<double(long, long)> weight;
  bool multiply = false, replace = false;
};

inline double EaseSlope(double a) { return a >= 0 ? 1 - a : 1 / (0.5 * a + 1.01); }

inline Model Prepare(const Knobs& k, long width, long height, double invSx = 1, double invSy = 1) {
  Model m{};
  m.invSx = invSx, m.invSy = invSy;
  const double W = double(width), H = double(height);
  const double ox = W * (double(k.offsetX) - 0.5) * invSx, oy = H * (double(k.offsetY) - 0.5) * invSy;
  double px[4], py[4];
  for (int n = 0; n < 4; ++n) px[n] = W * double(k.x[n]) * invSx + ox, py[n] = H * double(k.y[n]) * invSy + oy;
  m.ox = px[0], m.oy = py[0];
  m.geometry = k.geometry, m.cycle = k.cycle;
  m.inverse = k.compositing == 1 || k.compositing == 3 || k.compositing == 5;
  m.matte = k.compositing == 2 || k.compositing == 3 ? 1 : k.compositing >= 4 && k.compositing <= 5 ? 2 : 0;
  m.blurAlpha = k.blurAlpha;
  m.transparent = k.layerEdge != 0;
  m.phase = double(k.phase) / 360;
  m.stretch = std::exp(3 * (-0.01 * double(k.stretch)));
  const double f = std::sqrt(H * W * invSx * invSy / 314928.0);
  double b = 0.01 * double(k.scale) * (k.quality == 0 ? 1.3 : k.quality == 1 ? 1.0 : 0.869576);
  if (m.matte != 0 && b < 0.0001) b = 0.00001;
  for (int n = 0; n < 4; ++n) m.radii[n] = 0.5 * std::min<double>(k.amount[n], std::min(W, H)) * f * b;
  if (k.cycle == 2) m.radii[3] = m.radii[0];
  m.stops[0] = 0;
  const double angle = std::atan2(py[3] - py[0], px[3] - px[0]);
  if (k.geometry == 0) m.dirSin = std::sin(angle), m.dirCos = std::cos(angle);
  for (int n = 1; n < 4; ++n) {
    const double dx = px[n] - px[0], dy = py[n] - py[0];
    m.stops[n] = k.geometry != 0 ? dx * dx + dy * dy : dx * m.dirCos + dy * m.dirSin;
  }
  for (int round = 0; round < 4; ++round)
    for (int i = 0; i < 3; ++i)
      if (m.stops[i] > m.stops[i + 1]) std::swap(m.stops[i], m.stops[i + 1]), std::swap(m.radii[i], m.radii[i + 1]);
  m.span = m.stops[3] - m.stops[0];
  m.phase *= m.span;
  m.most = *std::max_element(m.radii, m.radii + 4);
  const double e = 0.01 * double(k.ease), s0 = EaseSlope(e), s1 = EaseSlope(e);
  m.k1 = s0, m.k2 = 3 - 2 * s0 - s1, m.k3 = s0 + s1 - 2;
  return m;
}

// The folded coordinate of pixel (x, y).
inline double Coordinate(const Model& m, long x, long y) {
  double t;
  if (m.replace) {
    t = m.span * m.weight(x, y);
  } else {
    const double u = double(x) * m.invSx - m.ox, v = double(y) * m.invSy - m.oy;
    t = m.geometry != 0 ? u * u + v * v : u * m.dirCos + v * m.dirSin;
  }
  if (m.cycle != 1 && m.cycle != 2) return t * m.stretch;
  const double s = (t + m.phase) * m.stretch;
  if (m.span < 1.1920929e-07) return s;
  const double n = std::floor(s / m.span), r = s - n * m.span;
  return m.cycle == 1 && std::fmod(n, 2.0) != 0 ? m.span - r : r;
}

inline double RadiusAt(const Model& m, double t) {
  if (t <= m.stops[0]) return m.radii[0];
  for (int i = 0; i < 3; ++i) {
    if (t > m.stops[i + 1]) continue;
    const double length = m.stops[i + 1] - m.stops[i];
    const double u = length < 1.1920929e-07 ? 1.0 : 1 - (m.stops[i + 1] - t) / length;
    const double e = std::clamp(m.k1 * u + m.k2 * u * u + m.k3 * u * u * u, 0.0, 1.0);
    return e * m.radii[i + 1] + (1 - e) * m.radii[i];
  }
  return m.radii[3];
}

// A pixel's radius as a blur pass uses it: inverted, times the chooser's weight.
inline double PassRadius(const Model& m, long x, long y) {
  double r = RadiusAt(m, Coordinate(m, x, y));
  const double most = std::max(m.most, 1.1920929e-07);
  if (m.inverse) r = most - r;
  if (m.multiply) r *= m.weight(x, y);
  return r;
}

inline double MatteAlpha(double a, double weight, int matte) {
  const double v = a * (matte == 1 ? weight : 1.0 - weight);
  return kInteger ? std::clamp(std::floor(v * kWhite + 0.5), 0.0, kWhite) / kWhite : std::clamp(v, 0.0, 1.0);
}

// One box pass at `scale` of the radii; sx, sy the render factors; the matte on the last.
inline Image Pass(const Image& s, const Model& m, double scale, bool writeMatte, double sx = 1, double sy = 1) {
  Image out(s.w, s.h);
  const double most = std::max(m.most, 1.1920929e-07);
  const double limitX = most * scale * sx, limitY = most * scale * sy;
  const long mostX = long(std::ceil(m.most * scale * sx)), mostY = long(std::ceil(m.most * scale * sy));
  for (long y = 0; y < s.h; ++y)
    for (long x = 0; x < s.w; ++x) {
      const double r = PassRadius(m, x, y);
      Px o = s.at(x, y);
      if (r > 0.001) {
        const Px b = Lookup(s, x, y, std::min(r * scale * sx, limitX), std::min(r * scale * sy, limitY), false, mostX,
                            mostY, m.transparent);
        o = m.blurAlpha ? AtDepth(b) : KeepAlpha(b, s.at(x, y)[0]);
      }
      if (writeMatte && m.matte != 0) o[0] = MatteAlpha(o[0], r / most, m.matte);
      out.at(x, y) = o;
    }
  return out;
}

// The whole render by quality (every radius above 0.01 assumed).
inline Image Render(const Image& source, const Model& m, int quality) {
  if (quality == 0) return Pass(source, m, 1.0, true);
  const Image one = Pass(source, m, 1.15, false);
  if (quality == 1) return Pass(one, m, 0.85, true);
  return Pass(Pass(one, m, 0.85, false), m, 1.0, true);
}

}  // namespace gradientblurtest
