// The samplers of the vector blur: n samples stepped in 24.8 fixed point along a vector,
// summed with their alpha; the float build from straight row reads where it can, the integer
// builds with their own rounding and divisors.
#include "filters/blur/vectorblur/VectorBlurPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VectorBlurFilterNS {

namespace {

using Channel = BuildTraits::Channel;

// Truncates toward zero: 1.5 gives 384, while -0.003 gives 0, so a step shorter than 1/256 pixel
// does not move at all. The magnitude of v must stay below 2^23 for the product to fit 32 bits.
inline int32_t Fixed(double v) { return int32_t(v * 256.0); }
inline Fixed24Point StartPoint(double x, double y) {
  Fixed24Point p;
  p.h = Fixed(x);
  p.v = Fixed(y);
  return p;
}

inline Pix MakePix(float a, float r, float g, float b) {
  Pix p;
  p.alpha = a;
  p.red = r;
  p.green = g;
  p.blue = b;
  return p;
}

#if !defined(KRV_BUILD_FLOAT)
constexpr float kWhite = float(kBuildWhiteLevel);
// Rounded to the nearest level (+0.5, truncated) and limited to 0 .. white; NaN gives 0.
inline Channel RoundLimit(float v) {
  // The negated test is what catches NaN, for which v <= 0 would be false.
  if (!(v > 0.0f)) return 0;
  v += 0.5f;
  // Compared before the cast, because converting a float beyond the channel's range is undefined.
  // With a white of 255, 254.4 becomes 254.9 and truncates to 254.
  return v >= kWhite ? Channel(kBuildWhiteLevel) : Channel(v);
}
// Rounded without the limit, for the mean alphas that cannot pass white.
inline Channel RoundOnly(float v) { return v > 0.0f ? Channel(int32_t(v + 0.5f)) : Channel(0); }
inline Pix MakeLevels(Channel a, Channel r, Channel g, Channel b) {
  Pix p;
  p.alpha = a;
  p.red = r;
  p.green = g;
  p.blue = b;
  return p;
}
#endif

// Sums of alpha-weighted colour.
struct ColourSums {
  float k = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
  // Colour counts by its alpha, so a fully transparent pixel adds nothing whatever its colour.
  // Dividing r, g and b by k later undoes the weighting.
  void Add(const Pix& p, float weight) {
    const float a = weight * float(p.alpha);
    k += a;
    r += a * float(p.red);
    g += a * float(p.green);
    b += a * float(p.blue);
  }
};


}  // namespace

#if !defined(KRV_BUILD_FLOAT)
Pix VectorBlurPass::Read(Fixed24Point p) const {
  if (mParams.mHighQuality) return mAccessor.Pixel(p);
  // Arithmetic shifts: the pixel whose square holds the position.
  return mAccessor.PixelNearestNeighbor(float(p.h >> 8), float(p.v >> 8));
}
#endif

#if defined(KRV_BUILD_FLOAT)

namespace {

using Lanes = VectorBlurPass::Lanes;

inline Lanes Load(const Pix& q) {
  Lanes v;
  // Copying the bytes avoids demanding 16-byte alignment of the row. It relies on a pixel being
  // four floats with alpha first.
  std::memcpy(&v, &q, sizeof v);
  return v;
}

inline Lanes Premultiplied(const Pix& q) {
  Lanes v = Lanes{q.alpha, q.red, q.green, q.blue} * q.alpha;
  // The product squared the alpha lane, so the plain alpha goes back in. Alpha 0.5 with red 0.8
  // gives 0.5 and 0.4.
  v[0] = q.alpha;
  return v;
}

// The alpha comes separately because its divisor differs from the colour's, which is the summed
// alpha itself. That sum must not be 0; the callers return transparent first.
inline Pix FromSums(float alpha, Lanes sums) {
  const float k = sums[0];
  return MakePix(alpha, sums[1] / k, sums[2] / k, sums[3] / k);
}

}  // namespace

// Reads columns h and h + 1 of rows v and v + 1 without any bounds check, so the caller must have
// established that all four exist.
inline Lanes VectorBlurPass::SampleInside(Fixed24Point p) const {
  const int32_t h = p.h >> 8, v = p.v >> 8;
  // d is the product of the two fractions, in 256ths. For fx = 128 and fy = 64 it is 32, and the
  // weights are 96, 96, 32 and 32. Truncating d cannot upset their total of 256, because d cancels
  // out of the sum.
  const int32_t fx = p.h & 0xFF, fy = p.v & 0xFF, d = (fx * fy) >> 8;
  const Pix* top = reinterpret_cast<const Pix*>(mTopRow + v * mRowStep) + h;
  const Pix* below = reinterpret_cast<const Pix*>(mTopRow + (v + 1) * mRowStep) + h;
  const Lanes p0 = Load(top[0]), p1 = Load(top[1]), p2 = Load(below[0]), p3 = Load(below[1]);
  // The four weights in 256ths (256 - fx - fy + d, fx - d, fy - d, d), each times its alpha.
  const Lanes weights = (Lanes{256.0f, 0.0f, 0.0f, 0.0f} + float(fx) * Lanes{-1.0f, 1.0f, 0.0f, 0.0f} +
                         float(fy) * Lanes{-1.0f, 0.0f, 1.0f, 0.0f} + float(d) * Lanes{1.0f, -1.0f, -1.0f, 1.0f}) *
                        0.00390625f;
  // Gathers lane 0 of the four pixels into one vector, in the order of the weights: top left, top
  // right, below left, below right.
  const Lanes alphas = __builtin_shufflevector(__builtin_shufflevector(p0, p1, 0, 4, 0, 4),
                                               __builtin_shufflevector(p2, p3, 0, 4, 0, 4), 0, 1, 4, 5);
  const Lanes wa = weights * alphas;
  // Each neighbour's colour times its weight and alpha; 1 in the alpha lane sums the alpha.
  const auto withOne = [](Lanes p) {
    p[0] = 1.0f;
    return p;
  };
  const Lanes s = (withOne(p0) * wa[0] + withOne(p1) * wa[1]) + (withOne(p2) * wa[2] + withOne(p3) * wa[3]);
  // As the read gives it: nothing where the summed alpha is not a normal positive number.
  if (!(s[0] >= 1.1754944e-38f)) return Lanes{};
  return s;
}

// With fy = 0, d is 0 too and SampleInside's lower weights vanish, so finite pixels give the same
// result from one row. An fx of 64 weighs the two pixels 0.75 and 0.25. Column h + 1 must still
// exist.
inline Lanes VectorBlurPass::SampleOnRow(Fixed24Point p) const {
  const int32_t h = p.h >> 8, fx = p.h & 0xFF;
  const Pix* row = reinterpret_cast<const Pix*>(mTopRow + (p.v >> 8) * mRowStep) + h;
  const Lanes p0 = Load(row[0]), p1 = Load(row[1]);
  const float wa0 = float(256 - fx) * 0.00390625f * p0[0], wa1 = float(fx) * 0.00390625f * p1[0];
  Lanes s = p0 * wa0 + p1 * wa1;
  s[0] = wa0 + wa1;
  if (!(s[0] >= 1.1754944e-38f)) return Lanes{};
  return s;
}

inline Lanes VectorBlurPass::Sample(Fixed24Point p, bool ignoreEdges, float& coverage) const {
  // Stays 1 unless the accessor's coverage read below replaces it, so callers can multiply by it
  // on every path.
  coverage = 1.0f;
  const int32_t h = p.h >> 8, v = p.v >> 8;
  if (!mParams.mHighQuality) {
    // As unsigned values, negative coordinates become huge, so one comparison per axis rejects
    // both sides.
    if (uint32_t(h) >= uint32_t(mWidth) || uint32_t(v) >= uint32_t(mHeight)) return Lanes{};
    return Premultiplied(reinterpret_cast<const Pix*>(mTopRow + v * mRowStep)[h]);
  }
  // The last column and row are excluded because the bilinear read needs a neighbour after them.
  if (h >= 0 && v >= 0 && h < mWidth - 1 && v < mHeight - 1) return SampleInside(p);
  // The accessor returns colour not yet multiplied by alpha, whereas the direct reads return it
  // multiplied; this brings both to the same form.
  return Premultiplied(ignoreEdges ? mAccessor.Pixel(p, coverage) : mAccessor.Pixel(p));
}

// The path is straight, so testing the first and last samples covers those between.
bool VectorBlurPass::Inside(Fixed24Point p, int32_t count, int32_t dh, int32_t dv) const {
  if (count <= 0) return true;
  // 64 bits, since the step times the count may leave 32. The last sample is count - 1 steps on,
  // not count.
  const int64_t lastH = int64_t(p.h) + int64_t(dh) * (count - 1), lastV = int64_t(p.v) + int64_t(dv) * (count - 1);
  // Exclusive limits: a width of 100 gives 25344, and the largest position allowed, 25343, lies in
  // column 98 with column 99 as its neighbour.
  const int64_t maxH = int64_t(mWidth - 1) << 8, maxV = int64_t(mHeight - 1) << 8;
  return p.h >= 0 && p.v >= 0 && lastH >= 0 && lastV >= 0 && p.h < maxH && p.v < maxV && lastH < maxH &&
         lastV < maxV;
}

Pix VectorBlurPass::SampleVectorPMClamp(int32_t n, float s, double x, double y, float stepX, float stepY) const {
  if (n <= 0) return Pix::Transparent;
  Fixed24Point p = StartPoint(x, y);
  const int32_t dh = Fixed(stepX), dv = Fixed(stepY);
  Lanes sums{};
  float covered = 0.0f;
  const bool ignoreEdges = IgnoresEdges();
  if (mParams.mHighQuality && Inside(p, n, dh, dv)) {
    // The usual case: every sample bilinear inside the image, each fully covered. Along a
    // row every sample falls on it and the row below weighs nothing.
    if (dv == 0 && (p.v & 0xFF) == 0) {
      for (int32_t k = 0; k < n; ++k) {
        sums += SampleOnRow(p);
        p.h += dh;
      }
    } else {
      for (int32_t k = 0; k < n; ++k) {
        sums += SampleInside(p);
        p.h += dh;
        p.v += dv;
      }
    }
    // Makes the edge-ignoring division below the plain mean over n.
    covered = float(n);
  } else {
    for (int32_t k = 0; k < n; ++k) {
      float coverage = 1.0f;
      const Lanes q = Sample(p, ignoreEdges, coverage);
      if (ignoreEdges) {
        // Coverage scales the sample and the divisor alike. Coverages 1, 1, 0.5 and 0 with alpha 1
        // where covered sum to 2.5 over 2.5, so the edge does not thin the alpha.
        covered += coverage;
        sums += q * coverage;
      } else {
        sums += q;
      }
      p.h += dh;
      p.v += dv;
    }
  }
  // Also keeps a path with no coverage from dividing 0 by 0.
  if (sums[0] == 0.0f) return Pix::Transparent;
  return FromSums(ignoreEdges ? sums[0] / covered : sums[0] * s, sums);
}

Pix VectorBlurPass::SampleVectorPMFade(int32_t n, int32_t m, double x, double y, float stepX, float stepY) const {
  if (IgnoresEdges()) return SampleVectorPMFadeIgnoreEdgePixels(n, m, x, y, stepX, stepY);
  if (m <= 0) return Pix::Transparent;
  Fixed24Point p = StartPoint(x, y);
  const int32_t dh = Fixed(stepX), dv = Fixed(stepY);
  Lanes sums{};
  for (int32_t k = 0; k < m; ++k) {
    float coverage = 1.0f;
    // The weights fall from n and stop after m samples, but the divisor below stays the whole
    // triangle. With n = 4, m = 2 and opaque samples the sum is 4 + 3 = 7 over 10, an alpha of
    // 0.7.
    sums += Sample(p, false, coverage) * float(n - k);
    p.h += dh;
    p.v += dv;
  }
  if (sums[0] == 0.0f) return Pix::Transparent;
  const float triangle = float(n) * float(n + 1) * 0.5f;
  return FromSums(sums[0] / triangle, sums);
}

Pix VectorBlurPass::SampleVectorPMFadeIgnoreEdgePixels(int32_t n, int32_t m, double x, double y, float stepX,
                                                       float stepY) const {
  if (m <= 0) return Pix::Transparent;
  Fixed24Point p = StartPoint(x, y);
  const int32_t dh = Fixed(stepX), dv = Fixed(stepY);
  Lanes sums{};
  float omega = 0.0f;
  for (int32_t k = 0; k < m; ++k) {
    float coverage = 1.0f;
    const Lanes q = Sample(p, true, coverage);
    const float weight = float(n - k) * coverage;
    // Only weights actually covered are counted, so stopping at m does not lower the alpha: the
    // opaque case n = 4, m = 2 gives 7 over 7.
    omega += weight;
    sums += q * weight;
    p.h += dh;
    p.v += dv;
  }
  if (sums[0] == 0.0f) return Pix::Transparent;
  // The two sums round separately and their ratio may slightly pass 1, hence the limit.
  return FromSums(std::min(sums[0] / omega, 1.0f), sums);
}

#else

namespace {

// count coverage reads from p on by the step into sums, read k weighted weightOf(k) times its
// coverage; the summed weights.
template <typename WeightOf>
float SumCovered(const PixWorldAccessor& source, Fixed24Point p, int32_t dh, int32_t dv, int32_t count,
                 WeightOf weightOf, ColourSums& sums) {
  float total = 0.0f;
  for (int32_t k = 0; k < count; ++k) {
    float coverage = 0.0f;
    const Pix q = source.Pixel(p, coverage);
    // One product feeds both the total and the sums: a read weighted 3 and half covered counts 1.5
    // in each, which keeps their ratio a true mean.
    const float weight = weightOf(k) * coverage;
    total += weight;
    sums.Add(q, weight);
    p.h += dh;
    p.v += dv;
  }
  return total;
}

}  // namespace

Pix VectorBlurPass::SampleVectorPMClamp(int32_t n, float s, double x, double y, float stepX, float stepY) const {
  if (IgnoresEdges()) return SampleVectorPMClampIgnoreEdgePixels(n, s, x, y, stepX, stepY);
  if (n <= 0) return Pix::Transparent;
  Fixed24Point p = StartPoint(x, y);
  const int32_t dh = Fixed(stepX), dv = Fixed(stepY);
  // Alpha sums in integers; 64 bits hold long vectors of white.
  int64_t k = 0;
#if defined(KRV_BUILD_8BIT)
  // Integer products keep the 8-bit colour sums exact; the deeper builds sum in float and round
  // through RoundLimit instead.
  int64_t r = 0, g = 0, b = 0;
#else
  float r = 0.0f, g = 0.0f, b = 0.0f;
#endif
  for (int32_t i = 0; i < n; ++i) {
    const Pix q = Read(p);
    k += q.alpha;
#if defined(KRV_BUILD_8BIT)
    r += int64_t(q.alpha) * q.red;
    g += int64_t(q.alpha) * q.green;
    b += int64_t(q.alpha) * q.blue;
#else
    const float a = float(q.alpha);
    r += a * float(q.red);
    g += a * float(q.green);
    b += a * float(q.blue);
#endif
    p.h += dh;
    p.v += dv;
  }
  if (k == 0) return Pix::Transparent;
  // The sum is at most n times white, so the mean needs no upper limit. Alphas 255, 255 and 0 give
  // 510 / 3 = 170.
  const Channel alpha = RoundOnly(float(k) * s);
  // The colour sums go over K + n, not K: a slight darkening the stored renders carry.
  const int64_t divisor = k + n;
#if defined(KRV_BUILD_8BIT)
  auto colour = [divisor](int64_t sum) {
    // Rounds to nearest in integers by adding half the divisor, with both sides doubled. Two
    // samples of alpha 255 and red 200 sum to 102000 over 512, about 199.2, and give 199.
    const int64_t v = (2 * sum + divisor) / (2 * divisor);
    return Channel(std::clamp<int64_t>(v, 0, kBuildWhiteLevel));
  };
#else
  auto colour = [divisor](float sum) { return RoundLimit(sum / float(divisor)); };
#endif
  return MakeLevels(alpha, colour(r), colour(g), colour(b));
}

// The reciprocal of n stays unnamed because the mean here goes over the summed coverage instead.
Pix VectorBlurPass::SampleVectorPMClampIgnoreEdgePixels(int32_t n, float, double x, double y, float stepX,
                                                        float stepY) const {
  if (n <= 0) return Pix::Transparent;
  ColourSums sums;
  const float covered =
      SumCovered(mAccessor, StartPoint(x, y), Fixed(stepX), Fixed(stepY), n, [](int32_t) { return 1.0f; }, sums);
  if (sums.k == 0.0f) return Pix::Transparent;
  const Channel alpha = RoundOnly(sums.k / covered);
  // A mean alpha that rounds to 0 has no colour to divide out.
  if (alpha == 0) return Pix::Transparent;
  // Divides by the rounded alpha, not the exact sum, so the colour can overshoot: a mean alpha of
  // 1.4 rounds to 1 and lifts a level of 200 to 280, which RoundLimit holds at white.
  const float divisor = covered * float(alpha);
  return MakeLevels(alpha, RoundLimit(sums.r / divisor), RoundLimit(sums.g / divisor), RoundLimit(sums.b / divisor));
}

Pix VectorBlurPass::SampleVectorPMFade(int32_t n, int32_t m, double x, double y, float stepX, float stepY) const {
  if (IgnoresEdges()) return SampleVectorPMFadeIgnoreEdgePixels(n, m, x, y, stepX, stepY);
  if (m <= 0) return Pix::Transparent;
  Fixed24Point p = StartPoint(x, y);
  const int32_t dh = Fixed(stepX), dv = Fixed(stepY);
  ColourSums sums;
  for (int32_t i = 0; i < m; ++i) {
    sums.Add(Read(p), float(n - i));
    p.h += dh;
    p.v += dv;
  }
  if (sums.k == 0.0f) return Pix::Transparent;
  const float triangle = float(n) * float(n + 1) * 0.5f;
  // Adds n as the unfaded mean does, while the alpha goes over the triangle. At 8 bits, n = 4, m =
  // 2, alpha 255 and red 200 give an alpha of 1785 / 10, rounded to 179, and a red of 357000 /
  // 1789, rounded to 200.
  const float divisor = sums.k + float(n);
  return MakeLevels(RoundLimit(sums.k / triangle), RoundLimit(sums.r / divisor), RoundLimit(sums.g / divisor),
                    RoundLimit(sums.b / divisor));
}

Pix VectorBlurPass::SampleVectorPMFadeIgnoreEdgePixels(int32_t n, int32_t m, double x, double y, float stepX,
                                                       float stepY) const {
  if (m <= 0) return Pix::Transparent;
  ColourSums sums;
  const float omega = SumCovered(mAccessor, StartPoint(x, y), Fixed(stepX), Fixed(stepY), m,
                                 [n](int32_t k) { return float(n - k); }, sums);
  if (sums.k == 0.0f) return Pix::Transparent;
  // No n is added to the colour divisor here, so an even colour comes back unchanged; the alpha is
  // the mean over the covered weights.
  return MakeLevels(RoundLimit(sums.k / omega), RoundLimit(sums.r / sums.k), RoundLimit(sums.g / sums.k),
                    RoundLimit(sums.b / sums.k));
}

#endif

}  // namespace VectorBlurFilterNS
