// "KRV Sphere" worked out pixel by pixel in double precision: the ray from the eye through
// the layer point, its two crossings of the ball, the longitude/latitude texture position
// with its footprint, the light with its specular term and the texture's shadow on the
// inside, the reflection, the level shading, the front over the back and the rim's fade.
// Images in the build's units; the integer builds' level steps, falloff and over worked with
// their whole-level formulas.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "../distort/DistortReference.h"
#include "SphereNoiseReference.h"
#include "SphereMappingReference.h"

namespace spheretest {

using distorttest::AreaAverage;
using distorttest::Image;
using distorttest::kInteger;
using distorttest::kWhite;
using distorttest::Px;

// The whole-pixel amount a level step applies; `near` when the renderer's single-precision
// geometry (its ray crossing cancels to about 1e-5 of the normal, which a steep highlight
// turns into a tenth of a level) may truncate it to the neighbouring whole number.
struct Level {
  int n = 0;
  bool near = false;
};
inline Level Truncated(double v) {
  const double t = std::trunc(v);
  return {int(t), std::trunc(v - 0.25) != t || std::trunc(v + 0.25) != t};
}

class SphereModel : public SphereGeometry {
 public:
  using SphereGeometry::SphereGeometry;

  // The expected pixel at destination (c, row) over `source` (and the reflection image, when
  // given), or nothing when the pixel is left unwritten; `undecided` when single precision
  // may land on the other side of a boundary, `loose` when it may take a level step one
  // whole level apart.
  std::optional<Px> Pixel(const Image& source, const Image* reflection, bool best, long c, long row,
                          bool& undecided, bool& loose) const {
    undecided = false;
    loose = false;
    const std::optional<Hit> hit = HitAt(c, row, undecided);
    if (!hit) return std::nullopt;
    const V3& ray = hit->ray;
    Px q{};
    bool showBack = true;
    if (s_.render != ids::kRenderBackOnly) {
      const V3 n = hit->FrontNormal();
      q = Read(source, TextureAt(n, true), best, undecided);
      if (q[0] != 0) {
        if (s_.falloff && q[0] < kWhite) q[0] = Faded(q[0], 2 - n.z * n.z);
        Shade(q, n, ray, nullptr, source, reflection, best, undecided, loose);
        showBack = q[0] < kWhite;
      }
    }
    if (showBack && s_.render != ids::kRenderFrontOnly) {
      const V3 hb = hit->BackPoint();
      const V3 n = hb * (1 / r_);
      Px b = Read(source, TextureAt(n, true), best, undecided);
      if (b[0] != 0) {
        if (s_.falloff && b[0] < kWhite) b[0] = Faded(b[0], 2 - n.z * n.z);
        Shade(b, n * -1, ray, &hb, source, reflection, best, undecided, loose);
        q = Over(q, b);
      }
    }
    q[0] = kInteger ? std::trunc(q[0] * hit->e) : q[0] * hit->e;
    return q;
  }

  // The lit colour step of level `level` (T * 512 - 256): brightening above 1, darkening
  // below -1 (down to -1 in float).
  static void LevelStep(Px& p, double level, bool& loose) {
    if (level > 0) Brighten(p, level, loose);
    else if (level < 0) Darken(p, -level, loose);
  }

  static void Brighten(Px& p, double level, bool& loose) {
    const Level l = Truncated(level);
    loose = loose || l.near;
    const int n = l.n;
    if (n <= 1) return;
    for (int k = 1; k < 4; ++k) {
      double& c = p[size_t(k)];
      if constexpr (!kInteger) {
        const double e = n / 255.0;
        if (c <= 1) c = e > 1 ? 1 : c * (1 - e) + e;
      } else if constexpr (kWhite == 255) {
        c = n >= 256 ? 255 : (n - 1) + std::floor((256 - n) * c / 256);
      } else {
        const int N = n * 128;
        c = (N == 32768 || N < 32641) ? (N - 1) + std::floor(c * (32768 - N) / 32768) : 32768;
      }
    }
  }

  static void Darken(Px& p, double level, bool& loose) {
    const Level l = Truncated(level);
    loose = loose || l.near;
    const int n = l.n;
    if (kInteger && n <= 1) return;
    for (int k = 1; k < 4; ++k) {
      double& c = p[size_t(k)];
      if constexpr (!kInteger) {
        const double s = n / 255.0;
        if (s > 1) c = c < 0 ? c : 0;
        else if (c > 0) c *= 1 - s;
      } else if constexpr (kWhite == 255) {
        c = n > 255 ? 0 : std::floor(c * (256 - n) / 256);
      } else {
        const int K = n * 128;
        c = (K == 32768 || K < 32641) ? std::floor(c * (32768 - K) / 32768) : 0;
      }
    }
  }

  // Straight-alpha top over bottom.
  static Px Over(const Px& top, const Px& bottom) {
    const double at = top[0], ab = bottom[0];
    if (at == 0) return bottom;
    if (at >= kWhite || ab == 0) return top;
    Px out{};
    if constexpr (!kInteger) {
      if (ab >= 1) {
        out[0] = 1;
        for (size_t k = 1; k < 4; ++k) out[k] = bottom[k] + at * (top[k] - bottom[k]);
        return out;
      }
      const double m = (1 - at) * ab, a = at + m;
      out[0] = a;
      for (size_t k = 1; k < 4; ++k) out[k] = (m * bottom[k] + at * top[k]) / a;
    } else if constexpr (kWhite == 255) {
      if (ab >= 255) {
        out[0] = 255;
        for (size_t k = 1; k < 4; ++k) out[k] = bottom[k] + std::floor(at * (top[k] - bottom[k]) / 256);
        return out;
      }
      long o = long((255 - at) * ab) + 128;
      o = ((o >> 8) + o) >> 8;
      const long W = 65536 / (long(at) + o);
      out[0] = at + double(o);
      for (size_t k = 1; k < 4; ++k) out[k] = double((W * (o * long(bottom[k]) + long(at) * long(top[k]))) >> 16);
    } else {
      if (ab >= 32768) {
        out[0] = 32768;
        for (size_t k = 1; k < 4; ++k) out[k] = bottom[k] + std::floor(at * (top[k] - bottom[k]) / 32768);
        return out;
      }
      const long C = long((32768 - at) * ab) >> 15;
      out[0] = at + double(C);
      for (size_t k = 1; k < 4; ++k) out[k] = double((long(bottom[k]) * C + long(at) * long(top[k])) / (long(at) + C));
    }
    return out;
  }

 private:
  static double Faded(double alpha, double k) {
    const double a = kInteger ? std::trunc(alpha * k) : alpha * k;
    return std::clamp(a, 0.0, kWhite);
  }

  Px Read(const Image& image, const Lookup& at, bool best, bool& undecided) const {
    undecided = undecided || at.nearSeam;
    if (best) return AreaAverage(image, at.x + 0.5, at.y + 0.5, at.hw, at.hh);
    if (distorttest::NearPixelEdge(at.x, at.y, 2e-3)) undecided = true;
    if (at.x >= 0 && at.y >= 0 && at.x < double(image.w) && at.y < double(image.h)) return image.at(long(at.x), long(at.y));
    return {};
  }

  void Shade(Px& p, const V3& m, const V3& ray, const V3* hb, const Image& source, const Image* reflection, bool best,
             bool& undecided, bool& loose) const {
    double nd = std::max(0.0, m.dot(light_)), shine = 0;
    V3 rv;
    if (specular_ > 0 || reflective_ > 0) {
      rv = m * (2 * ray.dot(m)) - ray;
      const double base = -rv.dot(light_);
      shine = base < 0 ? 0 : std::pow(base, power_);
    }
    V3 footprintNormal = m;
    if (hb != nullptr && s_.shadows) {
      const double beta = hb->dot(light_), d2 = beta * beta - (hb->dot(*hb) - r_ * r_);
      if (d2 > 0) {
        const V3 entry = (*hb + light_ * (std::sqrt(d2) - beta)) * (1 / r_);
        const double a = Read(source, TextureAt(entry, false), best, undecided)[0] / kWhite;
        nd *= 1 - a;
        shine *= 1 - a;
        footprintNormal = entry;
      }
    }
    LevelStep(p, (nd * diffuse_ + shine * specular_ + ambient_) * 512 - 256, loose);
    if (reflective_ == 0) return;

    Px c;
    if (reflection != nullptr) {
      double lon = std::atan2(rv.z, rv.x) / (2 * M_PI) + 0.25;
      if (lon < 0) lon += 1;
      if (lon < 1e-3 || lon > 1 - 1e-3) undecided = true;
      const double lat = std::acos(std::clamp(rv.y, -1.0, 1.0));
      const double xr = lon * layerW_, f = ((1 - ray.dot(footprintNormal)) * 4 + 0.5) * 0.5;
      const double hi = std::max(0.01, std::min(xr + f, texMaxX_ - 0.001));
      const double lo = std::max(0.0, std::min(xr - f, texMaxX_ - 0.011));
      const Lookup at{0.5 * (hi + lo) * scaleX_, layerH_ * lat / M_PI * scaleY_, (hi - lo) / 2, f};
      c = Read(*reflection, at, best, undecided);
    } else {
      const float point[3] = {float(3 * rv.x + rot_[0] / 60), float(3 * rv.y + rot_[1] / 60),
                              float(3 * rv.z + rot_[2] / 60)};
      // The noise is constant on cells of 1/10000 and steps between them: a point within the
      // renderer's rounding of a cell's edge may land in either cell.
      for (float v : point) {
        const double cell = 10000.0 * double(v);
        if (std::fabs(cell - std::round(cell)) < 0.03) undecided = true;
      }
      const double g = ReferenceNoise(point[0], point[1], point[2]);
      c = {kWhite, 0, 0, 0};
      double grey;
      if constexpr (!kInteger) grey = std::clamp(0.5 * g + 0.5, 0.0, 1.0);
      else if constexpr (kWhite == 255) grey = std::clamp(std::trunc(128 * g + 127.5), 0.0, 255.0);
      else grey = std::clamp(std::trunc(16384 * g + 16383.5), 0.0, 32768.0);
      c[1] = c[2] = c[3] = grey;
    }
    Brighten(c, shine * specular_ * 256, loose);
    for (size_t k = 1; k < 4; ++k) {
      const double v = reflective_ * c[k] + (1 - reflective_) * p[k];
      p[k] = kInteger ? std::clamp(std::trunc(v + 0.5), 0.0, kWhite) : v;
    }
  }

};

}  // namespace spheretest
