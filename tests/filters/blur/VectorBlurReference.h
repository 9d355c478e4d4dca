// "KRV Vector Blur" worked out pixel by pixel from its rules: the vector of each pixel from the
// map in single precision, the sample counts and the 24.8 positions as the pass forms them,
// bilinear reads with the sampler's 256ths weights, and every sum in double precision.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/pixels/PixelTypes.h"

namespace vectorblurtest {

// Colour is kept unpremultiplied, as fractions of full; the default is transparent black.
struct Colour {
  double a = 0, r = 0, g = 0, b = 0;
};

struct Image {
  int w = 0, h = 0;
  std::vector<Colour> p;
  // Null means outside the picture; the readers decide whether that counts as transparent or is
  // left out.
  const Colour* At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? nullptr : &p[size_t(y * w + x)]; }
};

struct Settings {
  int type = 4;
  float offsetDegrees = 0.0f;
  float texture = 1.0f;
  bool ignoreEdges = true;
  bool highQuality = true;
  float length = 20.0f;
  std::vector<float> map;      // the map as fractions of full, row by row
  std::vector<float> weights;  // the chooser's weights; empty: none
  bool scaleOn = false;
  float scale = 0.0f;
  bool shiftOn = false;
  float shift = 0.0f;  // radians
};

// A bilinear read at a 24.8 position: premultiplied colour; outside neighbours transparent,
// or left out with the rest renormalised (coverage then receives their summed weight).
inline Colour Bilinear(const Image& image, int32_t X, int32_t Y, bool skipOutside, double* coverage) {
  // The shift rounds down, so X = -64 lands in column -1 with fx = 192. The product is cut to
  // 256ths, yet the four weights still sum to 256: fx = 128 and fy = 64 give 96, 96, 32 and 32.
  const int32_t hh = X >> 8, vv = Y >> 8, fx = X & 0xFF, fy = Y & 0xFF, d = (fx * fy) >> 8;
  const int32_t hs[4] = {hh, hh + 1, hh, hh + 1}, vs[4] = {vv, vv, vv + 1, vv + 1};
  const int32_t ws[4] = {256 - fx - fy + d, fx - d, fy - d, d};
  double a = 0, r = 0, g = 0, b = 0;
  int covered = 0;
  for (int i = 0; i < 4; ++i) {
    const Colour* n = image.At(hs[i], vs[i]);
    if (n == nullptr) continue;
    const double w = ws[i] / 256.0;
    a += w * n->a;
    r += w * n->a * n->r;
    g += w * n->a * n->g;
    b += w * n->a * n->b;
    covered += ws[i];
  }
  if (skipOutside) {
    *coverage = covered / 256.0;
    // The coverage is already 0 here, so the sample drops out of the caller's sums, and the
    // division below never meets 0.
    if (covered == 0) return Colour{};
    const double k = 256.0 / covered;
    a *= k;
    r *= k;
    g *= k;
    b *= k;
  }
  if (a <= 0) return Colour{};
  return Colour{a, r / a, g / a, b / a};
}

inline Colour Nearest(const Image& image, int32_t X, int32_t Y) {
  const Colour* n = image.At(X >> 8, Y >> 8);
  return n != nullptr ? *n : Colour{};
}

class Reference {
 public:
  Reference(const Image& source, const Settings& s) : mSource(source), mSetup(s) {}

  Image Render() const {
    Image out = mSource;
    const float L = mSetup.length;
    const float absL = std::fabs(L);
    if (absL < 1e-5f) return out;
    for (int y = 0; y < mSource.h; ++y)
      for (int x = 0; x < mSource.w; ++x) out.p[size_t(y * mSource.w + x)] = Pixel(x, y);
    return out;
  }

 private:
  float MapAt(int x, int y) const {
    const float v = mSetup.map[size_t(y * mSource.w + x)];
    return std::isfinite(v) ? v : 0.0f;
  }
  Colour Source(int x, int y) const { return *mSource.At(x, y); }

  Colour Read(int32_t X, int32_t Y, double* coverage) const {
    *coverage = 1.0;
    if (!mSetup.highQuality) return Nearest(mSource, X, Y);
    return Bilinear(mSource, X, Y, mSetup.ignoreEdges, coverage);
  }
  bool SkipsOutside() const { return mSetup.highQuality && mSetup.ignoreEdges; }

  // n samples from (x, y) by the step, each weighted (weight(k), coverage applied when
  // samples outside are left out).
  template <typename WeightOf>
  void Sum(int n, double x, double y, float sx, float sy, WeightOf weightOf, double& k, double& covered,
           double& r, double& g, double& b) const {
    // Positions are cut towards zero once and then stepped as integers, so the loss adds up: a
    // step of 0.3 becomes 76/256, and ten steps reach 2.97 instead of 3.
    int32_t X = int32_t(x * 256.0), Y = int32_t(y * 256.0);
    const int32_t dX = int32_t(double(sx) * 256.0), dY = int32_t(double(sy) * 256.0);
    for (int i = 0; i < n; ++i) {
      double coverage = 1.0;
      const Colour c = Read(X, Y, &coverage);
      const double w = weightOf(i) * (SkipsOutside() ? coverage : 1.0);
      covered += w;
      const double a = w * c.a;
      k += a;
      r += a * c.r;
      g += a * c.g;
      b += a * c.b;
      X += dX;
      Y += dY;
    }
  }

  Colour Clamp(int n, double x, double y, float sx, float sy) const {
    if (n <= 0) return Colour{};
    double k = 0, covered = 0, r = 0, g = 0, b = 0;
    Sum(n, x, y, sx, sy, [](int) { return 1.0; }, k, covered, r, g, b);
    if (k == 0) return Colour{};
    // Dividing by the covered weight keeps the edges full, because a sample counts only by its
    // part inside; dividing by n lets the samples outside thin them.
    const double alpha = SkipsOutside() ? k / covered : k / n;
    return Colour{alpha, r / k, g / k, b / k};
  }

  // Sample i weighs n - i, and m cuts the run at the border. Without edge skipping the divisor
  // stays the whole triangle, so n = 12 and m = 3 on opaque pixels give at most 33 / 78 = 0.42.
  Colour Fade(int n, int m, double x, double y, float sx, float sy) const {
    if (m <= 0) return Colour{};
    double k = 0, covered = 0, r = 0, g = 0, b = 0;
    Sum(m, x, y, sx, sy, [n](int i) { return double(n - i); }, k, covered, r, g, b);
    if (k == 0) return Colour{};
    const double alpha = SkipsOutside() ? std::min(k / covered, 1.0) : k / (n * (n + 1.0) / 2.0);
    return Colour{alpha, r / k, g / k, b / k};
  }

  float WeightAt(int x, int y) const { return mSetup.weights.empty() ? 1.0f : mSetup.weights[size_t(y * mSource.w + x)]; }

  Colour Pixel(int x, int y) const {
    const float c = MapAt(x, y), w = WeightAt(x, y);
    const int type = mSetup.type;
    const float offset = mSetup.offsetDegrees * float(M_PI / 180.0);
    const float L = mSetup.length;
    if (type == 3 || type == 4) {
      float length = L;
      int n = int(std::fabs(L)) + 2;
      if (mSetup.scaleOn) {
        // With a scale of 1 the length is w * L: a weight of 0 keeps the source and one of 10
        // blurs ten times as far. The negated test below also catches NaN.
        length = (1.0f - (1.0f - w) * mSetup.scale) * L;
        if (!(std::fabs(length) >= 1e-5f)) return Source(x, y);
        n = int(std::fabs(length)) + 2;
      }
      const float s = 1.0f / float(n);
      // Rows count downward, so a map value of 0.25 with a texture of 1 gives about 89.6 degrees,
      // nearly straight down.
      float theta = 0.99609375f * c * float(double(mSetup.texture) * 2.0 * M_PI) + offset;
      if (mSetup.shiftOn) theta += w * mSetup.shift;
      const float vx = length * std::cos(theta), vy = length * std::sin(theta);
      if (type == 3) return Clamp(n, x - double(vx) / 2.0, y - double(vy) / 2.0, vx * s, vy * s);
      int m = n;
      // At x = 20 of 26 with vx = 12 and n = 14, six columns are left, so 6 * 14 / 12 + 1 = 8
      // samples are taken. The vertical tests below can only lower that count.
      if (float(x) + vx > float(mSource.w)) m = int(float((mSource.w - x) * n) * (1.0f / vx) + 1.0f);
      else if (float(x) + vx < -1.0f) m = int(float(-n * x) * (1.0f / vx) + 2.0f);
      if (float(y) + vy > float(mSource.h)) m = int(std::min(float(m), float((mSource.h - y) * n) * (1.0f / vy) + 1.0f));
      else if (float(y) + vy < -1.0f) m = int(std::min(float(m), float(-n * y) * (1.0f / vy) + 2.0f));
      return Fade(n, m, x, y, vx * s, vy * s);
    }
    // A pixel on the left or top border is its own neighbour, so its slope that way is 0. A map
    // rising to the right gives a negative dx, a vector to the left.
    const float left = MapAt(std::max(x - 1, 0), y), up = MapAt(x, std::max(y - 1, 0));
    float dx = 0.99609375f * left - 0.99609375f * c, dy = 0.99609375f * up - 0.99609375f * c;
    if (type == 5 || type == 6) {
      const float a = mSetup.shiftOn ? w * mSetup.shift + offset : offset;
      const float cs = std::cos(a), sn = std::sin(a);
      // At 90 degrees (1, 0) becomes (0, -1), up the picture: the opposite sense to theta of the
      // direction types.
      const float tx = dx * cs + dy * sn, ty = -dx * sn + dy * cs;
      dx = tx;
      dy = ty;
    }
    // This has to come before the division, which a flat map with a texture of 0 would turn into
    // one by 0.
    if (dx == 0.0f && dy == 0.0f) return Source(x, y);
    const double t = mSetup.texture * 0.002f;
    // The texture shortens the vectors of gentle slopes: at 1, a slope of 0.002 gets |L| /
    // sqrt(2), while steep ones approach |L|. At 0 every slope gets the full length.
    float h = float(std::fabs(L) / std::sqrt(t * t + double(dx) * dx + double(dy) * dy));
    if (mSetup.scaleOn) h *= 1.0f - (1.0f - w) * mSetup.scale;
    if (!(h >= 1e-5f)) return Source(x, y);
    const float o = h * std::sqrt(dx * dx + dy * dy);
    const float m = h * (L >= 0 ? 1.0f : -1.0f);
    const int n = int(std::floor(o)) + 2;
    const float vx = type == 2 ? dy * m : dx * m, vy = type == 2 ? -dx * m : dy * m;
    const bool centred = type == 1 || type == 2 || type == 6;
    const float sx = centred ? float(x) - vx / 2.0f : float(x), sy = centred ? float(y) - vy / 2.0f : float(y);
    const float s = 1.0f / float(n);
    return Clamp(n, sx, sy, vx * s, vy * s);
  }

  // Both are held by reference, so a Reference built from temporaries may only be used within the
  // same expression.
  const Image& mSource;
  const Settings& mSetup;
};

}  // namespace vectorblurtest
