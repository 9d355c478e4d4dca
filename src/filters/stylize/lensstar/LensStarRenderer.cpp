/*
 * Finds the pixels that match a colour, lists them as stars in row order, and composites two
 * crossed lines through each star over an alpha-scaled copy of the source. The search counts stars
 * per row, turns the counts into list positions and then fills the list. Directions are set only
 * after that, since drawing reads both. Steep lines are walked by rows and flat ones by columns,
 * either over the whole frame or in blocks of rows. In both walks a pixel takes its rays in the
 * same order, which matters because compositing is order dependent.
 */
#include "filters/stylize/lensstar/LensStarRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include <smmintrin.h>

#include "filters/stylize/lensstar/LensStarCrossings.h"
#include "filters/stylize/lensstar/LensStarParams.h"
#include "image/BuildPixel.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "platform/cpu/CpuFeatures.h"
#include "platform/math/Saturate.h"

namespace LensStarFilterNS {

namespace {

using Channel = BuildTraits::Channel;

// This is 2^-23. It keeps divisors such as alpha or a sine away from zero, and it is also the
// margin within which two scores count as equal.
constexpr float kEpsilon = 1.1920929e-7f;
// Parameter colours are 8-bit in every build, so they use this 1/255 factor, while image channels
// use the build's own white level below.
constexpr float kByteToUnit = 0.003921569f;
constexpr float kInverseWhite = 1.0f / float(kBuildWhiteLevel);
// Passes over the rows: the star search's two (with or without the copy), the copy with the
// drawing.
constexpr uint32_t kCopyAndCountPass = 1, kCountPass = 2, kListPass = 3, kCopyAndDrawPass = 4;
// The rows a job copies and then draws into while they are at hand.
constexpr int32_t kBlockRows = 32;

inline float Unit(Channel c) {
  if constexpr (BuildTraits::kIsInteger) {
    return float(c) * kInverseWhite;
  } else {
    return c;
  }
}

// In integer builds the negated test sends NaN to 0 along with negative values, and the result is
// rounded: with a white level of 255, 0.5 gives 127.5 and then 128. In the float build values pass
// through unclamped, so colours above 1 survive.
inline Channel FromUnit(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    const float level = v * float(kBuildWhiteLevel);
    if (!(level > 0.0f)) return Channel(0);
    if (level >= float(kBuildWhiteLevel)) return Channel(kBuildWhiteLevel);
    return Channel(std::lround(level));
  } else {
    return v;
  }
}

// The integrand of the cone's share beyond an edge: the cone's cross-section at x, that is
// the integral of 1 - sqrt(x^2 + y^2) over the chord, s - x^2 artanh(s) with s = sqrt(1 - x^2).
double ConeSection(double x) {
  const double ax = std::fabs(x);
  if (ax >= 1.0) return 0.0;
  // At 0 the formula would multiply 0 by an infinite logarithm and give NaN, so the limit 1 is
  // returned. The test before it keeps the square root's argument positive.
  if (ax == 0.0) return 1.0;
  const double s = std::sqrt(1.0 - x * x);
  // The logarithm is artanh(s) rewritten: since 1 - s^2 = x^2, it equals log((1 + s) / |x|), which
  // avoids the subtraction 1 - s.
  return s - x * x * std::log((1.0 + s) / ax);
}

// Entry i holds the share of the cone's volume beyond the edge t = i / 127.5 - 1, so entry 0
// stands for t = -1 and entry 255 for t = 1.
std::array<float, 256> MakeConeTable() {
  // Simpson's rule over every table step, summed from the far edge inward.
  constexpr int kSteps = 256;
  std::array<double, 256> beyond{};
  double sum = 0.0;
  // Entry 255 keeps its initial 0. Going downward lets every entry reuse the sum of those after
  // it, and adds the small outer slices first.
  for (int i = 254; i >= 0; --i) {
    const double a = double(i) / 127.5 - 1.0, b = double(i + 1) / 127.5 - 1.0;
    const double step = (b - a) / kSteps;
    double part = ConeSection(a) + ConeSection(b);
    for (int k = 1; k < kSteps; ++k) part += ConeSection(a + k * step) * (k % 2 == 1 ? 4.0 : 2.0);
    sum += part * step / 3.0;
    beyond[size_t(i)] = sum;
  }
  std::array<float, 256> table{};
  // When the loop ends, sum equals beyond[0], so dividing by it makes the first entry exactly 1
  // whatever the integration error.
  for (size_t i = 0; i < 256; ++i) table[i] = float(beyond[i] / sum);
  return table;
}

// 6p below 1/6, 1 up to 1/2, 4 - 6p below 2/3, then 0 (NaN gives 0): the smaller of the two
// slopes held to 0..1, without branches on the hue.
inline float Ramp(float p) {
  const float v = std::min(6.0f * p, 4.0f - 6.0f * p);
  return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

// Makes no bounds check. DrawCrossing and DrawBatch compare the index with their limits before
// they come here.
inline Pix* PixelAt(const ImageView& view, int32_t x, int32_t y) { return view.PixelRow<Pix>(long(y)) + x; }

// The table's ends give 1 at t = -1 and 0 at t = 1 exactly, so t is only held to them (NaN
// to 1, giving 0), without branches on the distance.
inline float ConeIn(const float* table, float t) {
  t = t < 1.0f ? t : 1.0f;
  t = t > -1.0f ? t : -1.0f;
  const float u = (t + 1.0f) * 127.5f;
  // The cap at 254 keeps table[n + 1] inside the 256 entries. At t = 1, u is 255, so n = 254 and f
  // = 1, which selects the last entry. At t = 0, u is 127.5 and the two middle entries are
  // averaged to about 0.5.
  const int32_t n = std::min(int32_t(u), 254);
  const float f = u - float(n);
  return (1.0f - f) * table[n] + f * table[n + 1];
}

// Red and blue read the same ramp a third of a turn to either side of green: f = 0 gives red, 1/3
// green and 2/3 blue. Each shift wraps only once, so f must already lie in 0..1.
inline RayRgb RainbowIn(float f) {
  float r = f + 1.0f / 3.0f;
  if (r > 1.0f) r -= 1.0f;
  float b = f - 1.0f / 3.0f;
  if (b < 0.0f) b += 1.0f;
  return {Ramp(r), Ramp(f), Ramp(b)};
}

// A ray's strength at distance `along` from its star, 0..1.
inline float RayIntensity(float length, float inverseLength, float brightness, float strength, float along) {
  // Falls linearly from the star to the ray's end: length 100, along 25, brightness 1 and strength
  // 0.5 give 0.375. A brightness above 1 is cut off at 1, so the ray stays at full strength for a
  // stretch before it fades.
  const float v = (length - along) * inverseLength * brightness * strength;
  return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

// A ray's colour at distance `along`: the star's mixed toward the rainbow there.
inline RayRgb RayColourAt(const RayRgb& star, float rainbow, float hueRate, float huePhase, float along) {
  // With no rainbow the star's colour comes back untouched and the hue arithmetic is skipped.
  if (rainbow == 0.0f) return star;
  const float u = along * hueRate + huePhase;
  // Subtracting the floor brings the hue into the 0..1 that RainbowIn needs, also for negative
  // values: a phase of 90 degrees is stored as -0.25 and gives hue 0.75 at the star.
  const RayRgb bow = RainbowIn(u - std::floor(u));
  const float q = rainbow;
  return {q * bow.red + (1.0f - q) * star.red, q * bow.green + (1.0f - q) * star.green,
          q * bow.blue + (1.0f - q) * star.blue};
}

// Splits x^0.3 into a power of two, a leading part of the mantissa in 256 steps, and a small
// remainder. steps[i] turns the low 15 mantissa bits into that remainder relative to entry i. The
// tables are filled during static initialisation, so code run from another file's static
// initialiser must not rely on them.
const PowerTables kPowerTables = [] {
  PowerTables t;
  for (size_t i = 0; i < t.twos.size(); ++i) t.twos[i] = float(std::exp2(-0.3 * double(i)));
  for (size_t i = 0; i < t.mantissas.size(); ++i) {
    const double m = 1.0 + double(i) / 256.0;
    t.mantissas[i] = float(std::pow(m, 0.3));
    t.steps[i] = float(std::ldexp(1.0, -23) / m);
  }
  return t;
}();

// x^0.3 for normal x in (0, 1], within a few parts in 10^7: the tables, then (1 + s)^0.3 for
// the step s below 2^-8 from its series.
inline float PowPointThree(float x) {
  if (x < 1.17549435e-38f) return std::pow(x, 0.3f);  // subnormal
  // The sign bit would land in the exponent, so x must be positive. For 0.75, e is -1, i is 128
  // and s is 0, and the result is 2^-0.3 * 1.5^0.3, about 0.917.
  const auto bits = std::bit_cast<uint32_t>(x);
  const int32_t e = int32_t(bits >> 23) - 127;
  const uint32_t i = (bits >> 15) & 0xFFu;
  const float s = float(bits & 0x7FFFu) * kPowerTables.steps[i];
  // The coefficients are the binomial ones for the exponent 0.3: 0.3, 0.3 * -0.7 / 2 = -0.105 and
  // 0.3 * -0.7 * -1.7 / 6 = 0.0595.
  const float series = 1.0f + s * (0.3f + s * (-0.105f + s * 0.0595f));
  return kPowerTables.twos[size_t(std::clamp(-e, 0, 127))] * kPowerTables.mantissas[i] * series;
}

// ConeIn in four lanes, with the same operations in the same order (min and max keep the
// scalar form's NaN rule: a NaN edge gives 0).
inline __m128 ConeIn4(const float* table, __m128 t) {
  const __m128 one = _mm_set1_ps(1.0f);
  // _mm_min_ps returns its second operand when either is NaN, so the limit must stay second for a
  // NaN edge to become 1. Swapping the operands would let NaN through to the table index.
  t = _mm_min_ps(t, one);
  t = _mm_max_ps(t, _mm_set1_ps(-1.0f));
  const __m128 u = _mm_mul_ps(_mm_add_ps(t, one), _mm_set1_ps(127.5f));
  const __m128i n = _mm_min_epi32(_mm_cvttps_epi32(u), _mm_set1_epi32(254));
  const __m128 f = _mm_sub_ps(u, _mm_cvtepi32_ps(n));
  // SSE4.1 has no gather instruction, so the indices go through memory and the table is read lane
  // by lane.
  alignas(16) int32_t k[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(k), n);
  const __m128 a = _mm_setr_ps(table[k[0]], table[k[1]], table[k[2]], table[k[3]]);
  const __m128 b = _mm_setr_ps(table[k[0] + 1], table[k[1] + 1], table[k[2] + 1], table[k[3] + 1]);
  return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(one, f), a), _mm_mul_ps(f, b));
}

// CoverWeight in four lanes: PowPointThree's tables and series, lane by lane; a subnormal
// share (never seen in practice) takes the scalar road.
inline __m128 CoverWeight4(__m128 cover) {
  // Here cover is the second operand, so NaN passes through. The mask at the end then clears that
  // lane, as it does for zero and negative shares.
  const __m128 x = _mm_min_ps(_mm_set1_ps(1.0f), cover);
  const __m128i bits = _mm_castps_si128(x);
  const __m128i e = _mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(127));
  const __m128i i = _mm_and_si128(_mm_srli_epi32(bits, 15), _mm_set1_epi32(0xFF));
  // The clamp matters for lanes that are masked out later too: zero, negative and NaN inputs yield
  // exponents outside the table, and the lookup still happens for them.
  const __m128i twoIndex = _mm_min_epi32(_mm_max_epi32(_mm_sub_epi32(_mm_setzero_si128(), e), _mm_setzero_si128()),
                                         _mm_set1_epi32(127));
  alignas(16) int32_t ki[4], kt[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(ki), i);
  _mm_store_si128(reinterpret_cast<__m128i*>(kt), twoIndex);
  const PowerTables& t = kPowerTables;
  const __m128 steps = _mm_setr_ps(t.steps[ki[0]], t.steps[ki[1]], t.steps[ki[2]], t.steps[ki[3]]);
  const __m128 mantissas = _mm_setr_ps(t.mantissas[ki[0]], t.mantissas[ki[1]], t.mantissas[ki[2]], t.mantissas[ki[3]]);
  const __m128 twos = _mm_setr_ps(t.twos[kt[0]], t.twos[kt[1]], t.twos[kt[2]], t.twos[kt[3]]);
  const __m128 s = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(bits, _mm_set1_epi32(0x7FFF))), steps);
  __m128 series = _mm_add_ps(_mm_set1_ps(-0.105f), _mm_mul_ps(s, _mm_set1_ps(0.0595f)));
  series = _mm_add_ps(_mm_set1_ps(0.3f), _mm_mul_ps(s, series));
  series = _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(s, series));
  __m128 power = _mm_mul_ps(_mm_mul_ps(twos, mantissas), series);
  const __m128 positive = _mm_cmpgt_ps(cover, _mm_setzero_ps());
  // The exponent trick fails for subnormals, which have no implicit leading bit, so those lanes
  // alone are recomputed with std::pow.
  const __m128 subnormal = _mm_and_ps(positive, _mm_cmplt_ps(x, _mm_set1_ps(1.17549435e-38f)));
  if (_mm_movemask_ps(subnormal) != 0) {
    alignas(16) float lanes[4], shares[4];
    _mm_store_ps(lanes, power);
    _mm_store_ps(shares, x);
    for (int k = 0; k < 4; ++k)
      if (shares[k] > 0.0f && shares[k] < 1.17549435e-38f) lanes[k] = std::pow(shares[k], 0.3f);
    power = _mm_load_ps(lanes);
  }
  // Clears lanes whose share is zero, negative or NaN, matching the scalar CoverWeight.
  return _mm_and_ps(positive, power);
}

// The ray's colour at alpha a over pixel p.
inline void Composite(Pix& p, float a, const RayRgb& ray) {
  const float ad = Unit(p.alpha);
  const float keep = 1.0f - a;
  float r = Unit(p.red), g = Unit(p.green), b = Unit(p.blue), alpha = ad;
  // Over an opaque pixel this is a plain mix and alpha stays as it was. Otherwise colours are
  // weighted by their alpha and divided by the combined one: alpha 0.5 under a = 0.5 gives 0.75,
  // and a red of 0 under a ray red of 1 becomes 0.5 / 0.75, about 0.667.
  if (ad >= 1.0f) {
    r = r * keep + ray.red * a;
    g = g * keep + ray.green * a;
    b = b * keep + ray.blue * a;
  } else {
    alpha = a + ad * keep;
    // The epsilon avoids dividing by zero when both alphas are 0, and the numerator just above 1
    // cancels it when alpha is 1.
    const float scale = 1.00000012f / (alpha + kEpsilon);
    const float under = ad * keep;
    r = (r * under + ray.red * a) * scale;
    g = (g * under + ray.green * a) * scale;
    b = (b * under + ray.blue * a) * scale;
  }
  if constexpr (BuildTraits::kIsInteger) {
    if (ad < 1.0f) p.alpha = FromUnit(alpha);
  } else {
    p.alpha = alpha;
  }
  p.red = FromUnit(r);
  p.green = FromUnit(g);
  p.blue = FromUnit(b);
}

#if defined(KRV_BUILD_FLOAT)
// Composite in the float build with the four channels in lanes (the ray's colour in lanes 1
// to 3), the same operations per channel; lane 0 then takes the alpha.
inline void CompositeLanes(PixFloatBase& p, float a, __m128 ray) {
  // Reads and writes four floats from alpha onward, so it depends on the channels lying side by
  // side as alpha, red, green, blue.
  float* at = &p.alpha;
  const __m128 pixel = _mm_loadu_ps(at);
  const float ad = p.alpha;
  const float keep = 1.0f - a;
  const __m128 over = _mm_mul_ps(ray, _mm_set1_ps(a));
  if (ad >= 1.0f) {
    const __m128 mixed = _mm_add_ps(_mm_mul_ps(pixel, _mm_set1_ps(keep)), over);
    // Mask 1 takes lane 0 from the second operand, so the pixel's own alpha replaces the mixed
    // one.
    _mm_storeu_ps(at, _mm_blend_ps(mixed, pixel, 1));
  } else {
    const float alpha = a + ad * keep;
    const float scale = 1.00000012f / (alpha + kEpsilon);
    const float under = ad * keep;
    const __m128 mixed = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(pixel, _mm_set1_ps(under)), over), _mm_set1_ps(scale));
    _mm_storeu_ps(at, _mm_blend_ps(mixed, _mm_set_ss(alpha), 1));
  }
}
#endif

}  // namespace

// Built on the first call, once even if several threads arrive together. The array is never freed
// or changed, which is why the renderer can keep a bare pointer into it.
const std::array<float, 256>& ConeTable() {
  static const std::array<float, 256> sTable = MakeConeTable();
  return sTable;
}

// Gives 1 at t = -1, about 0.5 at 0 and 0 at 1. Loops use the stored table pointer and ConeIn4
// instead, which spares the static's check on each call.
float ConeBeyond(float t) { return ConeIn(ConeTable().data(), t); }

// f must be within 0..1, because the hue is not wrapped here.
RayRgb RainbowAt(float f) { return RainbowIn(f); }

// Zero, negative and NaN shares give 0, and larger ones are capped at 1, the top of the range
// PowPointThree handles. The power lifts partial cover: 0.5 becomes about 0.81.
float CoverWeight(float cover) { return cover > 0.0f ? PowPointThree(std::min(cover, 1.0f)) : 0.0f; }

namespace {

// Weights the pixel c and its neighbours c + 1 and c - 1, in that order, by how much of each one's
// cone lies within halfWidth of the ray's centre line. The raised share is multiplied by the
// intensity v and capped at 1.
inline void CrossingWeightsIn(const float* cone, float m, int32_t c, float across, float halfWidth, float v,
                              float out[3]) {
  // For m = 10.25 and c = 10 the distances along the line are 0.25, 0.75 and 1.25, and across
  // turns them into distances at right angles to the ray. A negative across does no harm, because
  // the cone is symmetric. The fourth lane is filler and is never copied out.
  const __m128 d = _mm_mul_ps(_mm_setr_ps(m - float(c), float(c + 1) - m, m - float(c - 1), 0.0f), _mm_set1_ps(across));
  const __m128 h = _mm_set1_ps(halfWidth);
  const __m128 cover = _mm_sub_ps(ConeIn4(cone, _mm_sub_ps(d, h)), ConeIn4(cone, _mm_add_ps(d, h)));
  const __m128 w = _mm_min_ps(_mm_set1_ps(1.0f), _mm_mul_ps(_mm_set1_ps(v), CoverWeight4(cover)));
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, w);
  out[0] = lanes[0];
  out[1] = lanes[1];
  out[2] = lanes[2];
}

}  // namespace

// Gives callers elsewhere the same arithmetic as the drawing code here.
void CrossingWeights(const float* cone, float m, int32_t c, float across, float halfWidth, float v, float out[3]) {
  CrossingWeightsIn(cone, m, c, across, halfWidth, v, out);
}

const PowerTables& CoverPowerTables() { return kPowerTables; }

// Works out where one ray meets count consecutive lines from first on. Bit i of drawn is set only
// after slot i has been filled, and slots without their bit keep old contents, so a reader must go
// by the mask. count must not exceed the batch's lanes.
void WorkCrossingsScalar(const CrossingRun& run, int32_t first, int32_t count, CrossingBatch& out) {
  out.drawn = 0;
  for (int32_t i = 0; i < count; ++i) {
    const float offset = run.lineOrigin - float(first + i);
    const float m = run.crossOrigin + offset * run.slope;
    const int32_t c = PixelIndex(m);
    // Drops crossings that cannot touch lo..hi even with a neighbour pixel, before the costlier
    // colour and weight work.
    if (c + run.reach < run.lo || c - run.reach > run.hi) continue;
    // Turns a step across lines into distance along the ray at full size: an offset of 6 at scale
    // 0.5 with trig 0.6 gives 6 / 0.5 / 0.6 = 20.
    const float along = std::fabs(offset / run.scale / (run.trig + kEpsilon));
    if (along > run.length) continue;
    const float v = RayIntensity(run.length, run.inverseLength, run.brightness, run.strength, along);
    const RayRgb ray = RayColourAt({run.red, run.green, run.blue}, run.rainbow, run.hueRate, run.huePhase, along);
    out.pixel[i] = c;
    out.red[i] = ray.red;
    out.green[i] = ray.green;
    out.blue[i] = ray.blue;
    if (run.highQuality) {
      float w[3];
      CrossingWeightsIn(run.cone, m, c, run.across, run.halfWidth, v, w);
      for (int k = 0; k < 3; ++k) out.weight[k][i] = w[k];
    } else {
      // Only the centre weight is written in this mode, so the other two must not be read unless
      // highQuality is set.
      out.weight[0][i] = std::min(v, 1.0f);
    }
    out.drawn |= 1u << i;
  }
}

// The processor is asked once and the answer kept. Both routines fill the same batch form, so
// DrawBatch need not know which one ran.
void WorkCrossings(const CrossingRun& run, int32_t first, int32_t count, CrossingBatch& out) {
  static const bool sWide = CpuHasAvx2();
  if (sWide) {
    WorkCrossingsAvx2(run, first, count, out);
  } else {
    WorkCrossingsScalar(run, first, count, out);
  }
}

int32_t PixelIndex(float p) {
  // Far outside every image either way; the limit keeps index arithmetic from overflowing.
  constexpr double kFar = 1073741824.0;
  // Adding a half picks the nearest pixel: 2.4 gives 2 and 2.5 gives 3. The limit of 2^30 leaves
  // room for the later additions and subtractions of 1.
  return TruncateToInt32(std::clamp(double(p) + 0.5, -kFar, kFar), int32_t(-kFar));
}

// Fits a parabola through three scores and returns its top relative to the middle one: 0.2, 0.8,
// 0.6 has curvature -0.8 and gives 0.25, toward the higher side. A flat, upward-curving or NaN set
// gives 0. ForEachReaching counts on the half-pixel limit.
float PeakOffset(float left, float centre, float right) {
  const float curvature = left - 2.0f * centre + right;
  if (!(curvature < 0.0f)) return 0.0f;
  const float offset = 0.5f * (left - right) / curvature;
  return std::clamp(offset, -0.5f, 0.5f);
}

// Reads the parameters once and converts them to the units the loops use. The star buffer is
// allocated at full capacity without being cleared, so only the first mStarCount entries may be
// read, and only after FindStars.
LensStarRenderer::LensStarRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                   const PixWorld& destination, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, chooserMap),
      mStars(std::make_unique_for_overwrite<Star[]>(size_t(kStarCapacity))),
      mCone(ConeTable().data()) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  auto rgb = [&value](uint32_t id) {
    const Pix32 c = value(id).Colour();
    return RayRgb{float(c.red) * kByteToUnit, float(c.green) * kByteToUnit, float(c.blue) * kByteToUnit};
  };
  mMatchColour = rgb(kColorToMatchID);
  mStarColour = rgb(kStarColorID);
  mHardMatch = value(kHardMatchID).Int() != 0;
  const double tolerance = double(value(kMatchToleranceID).Float()) / 100.0;
  // The 0.002 keeps the factor finite at tolerance 0. A tolerance of 10 gives 1 / (0.102 * 3),
  // about 3.27, so a pixel matches while its summed channel difference stays below 0.306.
  mToleranceFactor = float(1.0 / ((tolerance + 0.002) * 3.0));
  // Dividing by the scales undoes reduced-resolution rendering, so ray length keeps its proportion
  // to the frame. For a 1920-pixel longer side, a Star Length of 30 gives 0.3 * 0.5 * 1920 = 288.
  const float fullSize = std::max(float(mDstWidth) / mScaleX, float(mDstHeight) / mScaleY);
  mLength = value(kStarLengthID).Float() / 100.0f * 0.5f * fullSize;
  // Infinite when the length is 0. DrawsRays refuses that case before any ray uses it.
  mInverseLength = 1.0f / mLength;
  // Measures the angle from the vertical: 0 becomes pi / 2, an upright line, and 30 becomes pi /
  // 3.
  mAngle = float((90.0 - double(value(kStarAngleID).Float())) * std::numbers::pi / 180.0);
  mBrightness = value(kStarBrightnessID).Float() / 100.0f;
  mColorize = value(kColorizeID).Float() / 100.0f;
  mRainbow = value(kRainbowID).Float() / 100.0f;
  // Hue turns per unit of distance, so the chosen number of loops fits one ray. The small addend
  // prevents a division by zero.
  mHueRate = value(kRainbowLoopsID).Float() / (0.0001f + mLength);
  mHuePhase = value(kRainbowPhaseID).Float() / -360.0f;
  // Held as a whole number of 1024ths so that integer builds can scale alpha with a multiply and a
  // shift: 50 becomes 512.
  const double k = std::round(double(value(kAddOriginalID).Float()) / 100.0 * 1024.0);
  mAlphaScale = std::clamp(TruncateToInt32(k, 1024), 0, 1024);
}

LensStarRenderer::~LensStarRenderer() = default;

// Compares alpha-weighted channels with the wanted colour. An exact match scores 1 and the score
// falls linearly with the summed difference. Zero or less means no match, and a positive score
// later becomes the star's strength.
float LensStarRenderer::Score(const Pix& p) const {
  const float a = Unit(p.alpha);
  const float distance = std::fabs(a * Unit(p.red) - mMatchColour.red) +
                         std::fabs(a * Unit(p.green) - mMatchColour.green) +
                         std::fabs(a * Unit(p.blue) - mMatchColour.blue);
  return 1.0f - distance * mToleranceFactor;
}

// A quick test for the float build only: it reads sixteen consecutive floats as four whole pixels,
// so the caller must have four left in the row. It must accept every pixel that SearchRow's own
// tests accept, or stars would be lost.
bool LensStarRenderer::AnyMatchOfFour(const Pix* pixels) const {
  // The four pixels' channels in lanes, then the alpha test and Score's operations in order.
  const auto* f = reinterpret_cast<const float*>(pixels);
  __m128 a = _mm_loadu_ps(f), r = _mm_loadu_ps(f + 4), g = _mm_loadu_ps(f + 8), b = _mm_loadu_ps(f + 12);
  _MM_TRANSPOSE4_PS(a, r, g, b);
  // Clearing the sign bit gives the absolute value of each difference.
  const __m128 sign = _mm_set1_ps(-0.0f);
  auto off = [&](__m128 c, float match) { return _mm_andnot_ps(sign, _mm_sub_ps(_mm_mul_ps(a, c), _mm_set1_ps(match))); };
  const __m128 distance =
      _mm_add_ps(_mm_add_ps(off(r, mMatchColour.red), off(g, mMatchColour.green)), off(b, mMatchColour.blue));
  const __m128 score = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(distance, _mm_set1_ps(mToleranceFactor)));
  const __m128 opaque = _mm_cmpgt_ps(a, _mm_set1_ps(10.0f / 255.0f));
  return _mm_movemask_ps(_mm_and_ps(opaque, _mm_cmpgt_ps(score, _mm_setzero_ps()))) != 0;
}

// Mirrors columns at the image edge: -1 reads column 1, and the column just past the end reads
// width - 2. In a one-pixel row the mirrored index is still outside, so 0 is used. Negative and
// NaN scores come back as 0.
float LensStarRenderer::NeighbourScore(const Pix* row, int32_t column) const {
  int32_t c = column < 0 ? -column : column;
  if (c >= mSrcWidth) c = 2 * (mSrcWidth - 1) - c;
  if (c < 0 || c >= mSrcWidth) c = 0;
  const float s = Score(row[c]);
  return s > 0.0f ? s : 0.0f;
}

// Returns how many stars the row holds, even when out is null or the buffer fills up. The listing
// pass depends on this, because a count larger than the kept buffer tells it to search again. Both
// searches must therefore find the same stars in the same order.
int32_t LensStarRenderer::SearchRow(int32_t row, Star* out, Star* end) const {
  const auto* line = static_cast<const Pix*>(GetRelectedSrcLine(row));
  const auto* above = static_cast<const Pix*>(GetRelectedSrcLine(row - 1));
  const auto* below = static_cast<const Pix*>(GetRelectedSrcLine(row + 1));
  if (line == nullptr) return 0;
  const int32_t width = std::min(mDstWidth, mSrcWidth);
  int32_t count = 0;
  for (int32_t j = 0; j < width; ++j) {
    // Skips groups of four without a match. Once a group has one, its pixels go through the full
    // tests singly, and a tail shorter than four never reaches the four-pixel read.
    if constexpr (!BuildTraits::kIsInteger) {
      while (j + 4 <= width && !AnyMatchOfFour(line + j)) j += 4;
      if (j >= width) break;
    }
    const Pix& p = line[j];
    // At 8 bits the 10/255 threshold is tested on the raw byte. The other form is negated so that
    // a NaN alpha is skipped too.
    if constexpr (BuildTraits::kWhiteLevel == 255) {
      if (p.alpha <= 10) continue;
    } else {
      if (!(Unit(p.alpha) > 10.0f / 255.0f)) continue;
    }
    const float s = Score(p);
    if (!(s > 0.0f)) continue;  // NaN is no match either
    float dx = 0.0f, dy = 0.0f;
    // Without hard match every matching pixel becomes a star at its own centre. With it, only a
    // local peak among the eight neighbours does.
    if (mHardMatch) {
      const float upLeft = NeighbourScore(above, j - 1), up = NeighbourScore(above, j),
                  upRight = NeighbourScore(above, j + 1), left = NeighbourScore(line, j - 1),
                  downLeft = NeighbourScore(below, j - 1);
      // Earlier neighbours must score lower, later ones no higher: a plateau keeps its first.
      if (s <= upLeft + kEpsilon || s <= up + kEpsilon || s <= upRight + kEpsilon || s <= left + kEpsilon ||
          s <= downLeft + kEpsilon)
        continue;
      // These three scores are worked out only for pixels that passed the first five comparisons.
      const float right = NeighbourScore(line, j + 1), down = NeighbourScore(below, j),
                  downRight = NeighbourScore(below, j + 1);
      if (right > s + kEpsilon || down > s + kEpsilon || downRight > s + kEpsilon) continue;
      // Shifts the star between pixels according to the neighbours' scores, so its position need
      // not be a whole pixel.
      dx = PeakOffset(left, s, right);
      dy = PeakOffset(up, s, down);
    }
    ++count;
    if (out != nullptr && out < end) {
      out->x = float(j) + dx;
      out->y = float(row) + dy;
      out->strength = s;
      out->colour = PixFloat{{Unit(p.alpha), Unit(p.red), Unit(p.green), Unit(p.blue)}};
      ++out;
    }
  }
  return count;
}

// Scales alpha only and leaves the colour channels as they are. Destination columns beyond the
// source's width are not written.
void LensStarRenderer::CopyRowScaled(int32_t row) const {
  const ImageView out = UprightPixels(*mDestination);
  const auto* line = static_cast<const Pix*>(GetRelectedSrcLine(row));
  if (!out.HasPixels() || line == nullptr) return;
  Pix* dst = out.PixelRow<Pix>(long(row));
  const int32_t width = std::min(mDstWidth, mSrcWidth);
  const int32_t k = mAlphaScale;
  for (int32_t j = 0; j < width; ++j) {
    Pix p = line[j];
    if constexpr (BuildTraits::kIsInteger) {
      // At k = 1024 the shift returns alpha exactly, and at 512 an alpha of 200 becomes 100. The
      // 32-bit product avoids overflow in the channel's own type.
      p.alpha = Channel((uint32_t(p.alpha) * uint32_t(k)) >> 10);
    } else {
      p.alpha = float(k) * p.alpha / 1024.0f;
    }
    dst[j] = p;
  }
}

void LensStarRenderer::BuildStarMapAndCopyBlendedSource() { FindStars(true); }

// Builds the list in two passes so that rows can be handled independently: count each row, add the
// counts up into starting positions, then let each row fill its own slice. Row counts 3, 0, 2 give
// starts 0, 3, 3 and a total of 5.
void LensStarRenderer::FindStars(bool copy) {
  // Reset first, so that any early return leaves an empty list and not the stars of an earlier
  // search.
  mStarCount = 0;
  if (mDstWidth <= 0 || mDstHeight <= 0 || mSrcFirstRow == nullptr || mSrcHeight < mDstHeight) return;
  mRowStars.assign(size_t(mDstHeight), 0);
  mRowFirstStar.assign(size_t(mDstHeight), 0);
  mRowKept.resize(size_t(mDstHeight));
  KRVRenderProcess process(GetHost(), this, false);
  if (process.Process(copy ? kCopyAndCountPass : kCountPass, false, kStyleLines)) return;
  int64_t total = 0;
  for (int32_t row = 0; row < mDstHeight; ++row) {
    // The running total is 64-bit and each start is capped at the capacity, so rows past a full
    // list get a start that the listing pass recognises and skips.
    mRowFirstStar[size_t(row)] = int32_t(std::min<int64_t>(total, kStarCapacity));
    total += mRowStars[size_t(row)];
  }
  const int32_t count = int32_t(std::min<int64_t>(total, kStarCapacity));
  mStarCount = count;
  if (count == 0) return;
  // If the pass was cut short some slices may be unfilled, so the whole list is dropped.
  if (process.Process(kListPass, false, kStyleLines)) mStarCount = 0;
}

// Handles one row of the search passes and writes only that row's entries and its slice of the
// list, so calls for different rows do not meet.
void LensStarRenderer::RenderLine(uint32_t line, uint32_t pass) {
  const auto row = int32_t(line);
  if (row >= mDstHeight) return;
  if (pass == kCopyAndCountPass || pass == kCountPass) {
    if (pass == kCopyAndCountPass) CopyRowScaled(row);
    Star* kept = mRowKept[size_t(row)].data();
    mRowStars[size_t(row)] = SearchRow(row, kept, kept + kKeptPerRow);
  } else if (pass == kListPass) {
    const int32_t first = mRowFirstStar[size_t(row)], count = mRowStars[size_t(row)];
    if (count <= 0 || first >= mStarCount) return;
    // A row whose stars all fitted the kept buffer is copied. A fuller row is searched again
    // straight into the list: its end is the whole list's, but the search finds the same count as
    // before and so stays inside its slice.
    if (count <= kKeptPerRow) {
      std::copy_n(mRowKept[size_t(row)].data(), std::min(count, mStarCount - first), mStars.get() + first);
    } else {
      SearchRow(row, mStars.get() + first, mStars.get() + mStarCount);
    }
  }
}

// Rejects an empty list and lengths or angles that cannot be drawn. It has to pass before
// SetDirections and the drawing loops run.
bool LensStarRenderer::DrawsRays() const {
  return mStarCount > 0 && std::isfinite(mLength) && mLength > 0.0f && std::isfinite(mAngle);
}

// Prepares two lines at right angles. Each runs both ways from its star, which makes the four
// points. At equal scales and a Star Angle of 30, the first has phi 60 degrees, is steep and has
// slope 0.577. The second has phi 150 degrees, is flat and has slope -0.577.
void LensStarRenderer::SetDirections() {
  const float sx = mScaleX, sy = mScaleY;
  for (int k = 0; k < 2; ++k) {
    Direction& dir = mDirections[k];
    const float phi = mAngle + (k == 1 ? float(std::numbers::pi / 2.0) : 0.0f);
    dir.sine = std::sin(phi);
    dir.cosine = std::cos(phi);
    // Judged in output pixels, so unequal scales count. A steep line moves more in rows than in
    // columns and is walked by row, which leaves it no gaps.
    dir.steep = std::fabs(dir.sine * sy) > std::fabs(dir.cosine * sx);
    float slope = 0.0f, across = 0.0f, half = 0.0f;
    if (dir.steep) {
      const float ex = dir.cosine * sx, ey = dir.sine * sy;
      slope = ex / ey;
      across = ey / std::sqrt(ex * ex + ey * ey);
      const float a = dir.sine / sx, b = dir.cosine / sy;
      half = 0.5f * std::sqrt(a * a + b * b);
    } else {
      const float cx = dir.cosine / sx, cy = dir.sine / sy;
      slope = cy / cx;
      across = cx / std::sqrt(cx * cx + cy * cy);
      const float a = dir.sine * sx, b = dir.cosine * sy;
      half = 0.5f * std::sqrt(a * a + b * b);
    }
    // An upright or level line has a tiny leftover slope from rounding pi. Making it exactly 0
    // keeps the line straight and lets DrawFlatBlock avoid dividing by it.
    dir.slope = std::fabs(slope) <= kEpsilon ? 0.0f : slope;
    dir.across = across;
    dir.halfWidth = half;
  }
}

namespace {

// The lines lo..hi (clamped to 0..limit - 1) a ray reaches within `reach` of `centre`; false
// when none.
bool ReachedLines(double centre, double reach, int32_t limit, int32_t& lo, int32_t& hi) {
  const double a = std::floor(centre - reach), b = std::ceil(centre + reach);
  // The negated comparisons also reject a NaN centre or reach.
  if (!(b >= 0.0) || !(a <= double(limit - 1))) return false;
  lo = int32_t(std::max(a, 0.0));
  hi = int32_t(std::min(b, double(limit - 1)));
  return true;
}

}  // namespace

// Needs SetDirections first. The reach may be too large but not too small, since WorkCrossings
// still tests each crossing exactly. With length 288 at full scale and the two directions for 30
// degrees, the steep reach is about 252 rows and the flat one about 148.
void LensStarRenderer::SetReaches() {
  const double length = double(mLength) * (1.0 + 1e-5);
  // The rows each direction's rays reach from their star: a steep ray along its length, a flat
  // one across the columns it reaches; three more for rounding and the neighbour pixels.
  for (int k = 0; k < 2; ++k) {
    const Direction& dir = mDirections[k];
    if (dir.steep) {
      mReach[k] = length * double(mScaleY) * std::fabs(double(dir.sine) + double(kEpsilon));
    } else {
      const double columns = length * double(mScaleX) * std::fabs(double(dir.cosine) + double(kEpsilon)) + 2.0;
      mReach[k] = columns * std::fabs(double(dir.slope));
    }
    mReach[k] += 3.0;
  }
}

// Calls visit, in list order, for each star whose rays may enter rows first..last, passing the
// clamped range of rows they reach. It relies on the row-ordered list and on mRowFirstStar from
// FindStars.
template <typename Visit>
void LensStarRenderer::ForEachReaching(int k, int32_t first, int32_t last, Visit&& visit) const {
  const double reach = mReach[k];
  const int32_t h = mDstHeight;
  int32_t begin = 0, end = mStarCount;
  if (std::isfinite(reach)) {
    // The list runs in row order and a star lies within half a pixel of its row: only the
    // stars of rows within the reach (and two more) can come near these rows.
    const double top = std::floor(double(first) - reach) - 2.0, bottom = std::ceil(double(last) + reach) + 2.0;
    if (bottom < 0.0 || top > double(h - 1)) return;
    const auto r0 = int32_t(std::max(top, 0.0)), r1 = int32_t(std::min(bottom, double(h - 1)));
    begin = mRowFirstStar[size_t(r0)];
    // The start of the next row marks the end of r1's stars. The last row has no successor, so the
    // list's end is used.
    end = r1 + 1 < h ? std::min(mRowFirstStar[size_t(r1 + 1)], mStarCount) : mStarCount;
  }
  for (int32_t i = begin; i < end; ++i) {
    int32_t lo = 0, hi = 0;
    if (ReachedLines(mStars[i].y, reach, h, lo, hi) && lo <= last && hi >= first) visit(mStars[i], lo, hi);
  }
}

// At Colorize 0 the star keeps its source pixel's colour, and at 100 it takes the chosen one.
RayRgb LensStarRenderer::StarColour(const Star& star) const {
  const float z = mColorize;
  return {(1.0f - z) * star.colour.red + z * mStarColour.red, (1.0f - z) * star.colour.green + z * mStarColour.green,
          (1.0f - z) * star.colour.blue + z * mStarColour.blue};
}

// Shares its arithmetic with the batch routine, as RayColour does, so both ways of drawing give a
// crossing the same strength and colour.
float LensStarRenderer::Intensity(const Star& star, float along) const {
  return RayIntensity(mLength, mInverseLength, mBrightness, star.strength, along);
}

RayRgb LensStarRenderer::RayColour(const Star& star, float along) const {
  return RayColourAt(StarColour(star), mRainbow, mHueRate, mHuePhase, along);
}

// Gathers all that WorkCrossings needs for one star and direction. For a steep ray the lines are
// rows and the crossings columns, and for a flat ray the two swap. lo and hi always limit the
// crossing index, not the lines.
CrossingRun LensStarRenderer::RunOf(const Star& star, const Direction& dir, int32_t lo, int32_t hi) const {
  CrossingRun run;
  run.lineOrigin = dir.steep ? star.y : star.x;
  run.crossOrigin = dir.steep ? star.x : star.y;
  run.slope = dir.slope;
  run.scale = dir.steep ? mScaleY : mScaleX;
  run.trig = dir.steep ? dir.sine : dir.cosine;
  run.lo = lo;
  run.hi = hi;
  // High quality also touches the pixels beside the crossing, so one lying a pixel outside the
  // limits can still contribute.
  run.reach = mHighQuality ? 1 : 0;
  run.length = mLength;
  run.inverseLength = mInverseLength;
  run.brightness = mBrightness;
  run.strength = star.strength;
  const RayRgb base = StarColour(star);
  run.red = base.red;
  run.green = base.green;
  run.blue = base.blue;
  run.rainbow = mRainbow;
  run.hueRate = mHueRate;
  run.huePhase = mHuePhase;
  run.cone = mCone;
  run.across = dir.across;
  run.halfWidth = dir.halfWidth;
  run.highQuality = mHighQuality;
  return run;
}

void LensStarRenderer::DrawCrossing(const Star& star, const Direction& dir, float m, float along, bool rowPass,
                                    int32_t line, int32_t lo, int32_t hi) const {
  const int32_t c = PixelIndex(m);
  const float v = Intensity(star, along);
  const RayRgb ray = RayColour(star, along);
  auto draw = [&](int32_t index, float a) {
    // With rowPass the line is a row and index a column; otherwise they change places.
    Composite(*(rowPass ? PixelAt(mOut, index, line) : PixelAt(mOut, line, index)), a, ray);
  };
  if (!mHighQuality) {
    if (c >= lo && c <= hi) draw(c, std::min(v, 1.0f));
    return;
  }
  float weights[3];
  CrossingWeightsIn(mCone, m, c, dir.across, dir.halfWidth, v, weights);
  // Each of the three pixels is tested separately, since a crossing at the border may have only
  // some of them inside.
  if (c >= lo && c <= hi) draw(c, weights[0]);
  if (c + 1 >= lo && c + 1 <= hi) draw(c + 1, weights[1]);
  if (c - 1 >= lo && c - 1 <= hi) draw(c - 1, weights[2]);
}

// Draws the lanes marked in the mask, lowest first. first must be the value given to
// WorkCrossings, because a lane's line is worked out from it.
void LensStarRenderer::DrawBatch(const CrossingBatch& batch, int32_t first, bool rowPass, int32_t lo,
                                 int32_t hi) const {
  // Clearing the lowest set bit moves to the next crossing: a mask of binary 1010 visits lanes 1
  // and 3.
  for (uint32_t lanes = batch.drawn; lanes != 0; lanes &= lanes - 1) {
    const int i = std::countr_zero(lanes);
    const int32_t line = first + i, c = batch.pixel[i];
    const RayRgb ray{batch.red[i], batch.green[i], batch.blue[i]};
#if defined(KRV_BUILD_FLOAT)
    const __m128 channels = _mm_setr_ps(0.0f, ray.red, ray.green, ray.blue);
#endif
    auto draw = [&](int32_t index, float a) {
      // For flat rays this limit is the block's rows, and it keeps a block from writing into
      // pixels that belong to another.
      if (index < lo || index > hi) return;
      Pix& p = *(rowPass ? PixelAt(mOut, index, line) : PixelAt(mOut, line, index));
#if defined(KRV_BUILD_FLOAT)
      CompositeLanes(p, a, channels);
#else
      Composite(p, a, ray);
#endif
    };
    draw(c, batch.weight[0][i]);
    if (mHighQuality) {
      draw(c + 1, batch.weight[1][i]);
      draw(c - 1, batch.weight[2][i]);
    }
  }
}

// Draws one whole row of steep rays by going through the full star list, without the reach limits
// the block version uses. Its tests must agree with those in WorkCrossingsScalar if both are to
// draw the same picture.
void LensStarRenderer::DrawSteepRays(int32_t row) const {
  const int32_t lastColumn = mDstWidth - 1;
  const int32_t reach = mHighQuality ? 1 : 0;
  const float here = float(row);
  for (int k = 0; k < 2; ++k) {
    const Direction& dir = mDirections[k];
    if (!dir.steep) continue;
    for (int32_t i = 0; i < mStarCount; ++i) {
      const Star& star = mStars[i];
      const float offset = star.y - here;
      const float m = star.x + offset * dir.slope;
      const int32_t c = PixelIndex(m);
      if (c + reach < 0 || c - reach > lastColumn) continue;
      const float along = std::fabs(offset / mScaleY / (dir.sine + kEpsilon));
      if (along > mLength) continue;
      DrawCrossing(star, dir, m, along, true, row, 0, lastColumn);
    }
  }
}

// The column-wise counterpart for one star. Rows outside firstRow..lastRow are left alone, so a
// column can be drawn in pieces.
void LensStarRenderer::DrawFlatCrossing(const Star& star, const Direction& dir, int32_t column, int32_t firstRow,
                                        int32_t lastRow) const {
  const int32_t reach = mHighQuality ? 1 : 0;
  const float offset = star.x - float(column);
  const float m = star.y + offset * dir.slope;
  const int32_t r = PixelIndex(m);
  if (r + reach < firstRow || r - reach > lastRow) return;
  const float along = std::fabs(offset / mScaleX / (dir.cosine + kEpsilon));
  if (along > mLength) return;
  DrawCrossing(star, dir, m, along, false, column, firstRow, lastRow);
}

void LensStarRenderer::DrawSteepBlock(int32_t firstRow, int32_t lastRow) const {
  CrossingBatch batch;
  for (int k = 0; k < 2; ++k) {
    const Direction& dir = mDirections[k];
    if (!dir.steep) continue;
    // Star by star: the crossings of one ray lie in different rows, so each pixel still
    // takes its rays in list order.
    ForEachReaching(k, firstRow, lastRow, [&](const Star& star, int32_t lo, int32_t hi) {
      // The limits here are columns, so a steep ray is cut at the frame's sides, while the loop
      // below keeps it to the block's rows.
      const CrossingRun run = RunOf(star, dir, 0, mDstWidth - 1);
      const int32_t last = std::min(lastRow, hi);
      for (int32_t row = std::max(firstRow, lo); row <= last; row += kCrossingLanes) {
        // The last batch takes only the lines that are left, so no row past the range is worked.
        WorkCrossings(run, row, std::min(kCrossingLanes, last - row + 1), batch);
        DrawBatch(batch, row, true, run.lo, run.hi);
      }
    });
  }
}

void LensStarRenderer::DrawFlatBlock(int32_t firstRow, int32_t lastRow) const {
  const double lastColumn = double(mDstWidth - 1);
  CrossingBatch batch;
  for (int k = 0; k < 2; ++k) {
    const Direction& dir = mDirections[k];
    if (dir.steep) continue;
    // The two extra columns allow for rounding. The exact length test follows in WorkCrossings.
    const double reach = double(mLength) * double(mScaleX) * std::fabs(double(dir.cosine) + double(kEpsilon)) + 2.0;
    const double slope = double(dir.slope);
    ForEachReaching(k, firstRow, lastRow, [&](const Star& star, int32_t, int32_t) {
      // The columns whose crossings come within two and a half pixels of the rows, inside the
      // ray's reach; each is then drawn as the column walk draws it, limited to these rows.
      double lo = double(star.x) - reach, hi = double(star.x) + reach;
      const double top = double(firstRow) - 2.5 - double(star.y), bottom = double(lastRow) + 2.5 - double(star.y);
      if (slope == 0.0) {
        if (top > 0.0 || bottom < 0.0) return;
      } else {
        // Solves the crossing equation for the column. For a star at (100, 50), slope 0.5 and rows
        // 64 to 95, top is 11.5 and bottom 47.5, which gives columns 77 and 5, widened to 4..78. A
        // negative slope swaps the two, hence the min and max.
        const double a = double(star.x) - top / slope, b = double(star.x) - bottom / slope;
        lo = std::max(lo, std::min(a, b) - 1.0);
        hi = std::min(hi, std::max(a, b) + 1.0);
      }
      lo = std::max(std::floor(lo), 0.0);
      hi = std::min(std::ceil(hi), lastColumn);
      // Also leaves when a limit is NaN, before either is converted to an integer.
      if (!(lo <= hi)) return;
      const CrossingRun run = RunOf(star, dir, firstRow, lastRow);
      const auto last = int32_t(hi);
      for (auto column = int32_t(lo); column <= last; column += kCrossingLanes) {
        WorkCrossings(run, column, std::min(kCrossingLanes, last - column + 1), batch);
        DrawBatch(batch, column, false, firstRow, lastRow);
      }
    });
  }
}

void LensStarRenderer::RenderStrip(ShortRect&, uint32_t pass, KRVRenderLineSequence*) {
  if (pass != kCopyAndDrawPass) return;
  // Blocks of rows in turn from a shared count rather than the job's own band: rows near the
  // middle of the frame meet far more rays than those near its edges, and each block writes
  // only its own rows. A block is drawn while its rows are at hand: the copy, then the steep
  // rays' pixels in those rows, then the flat rays'.
  for (;;) {
    // Each fetch hands out a block number once: the value 2 means rows 64 to 95. Relaxed order is
    // enough, since the counter only shares out work and the stars and directions were set before
    // the pass began.
    const int32_t first = mNextBlock.fetch_add(1, std::memory_order_relaxed) * kBlockRows;
    if (first >= mDstHeight) return;
    const int32_t end = std::min(mDstHeight, first + kBlockRows);
    for (int32_t row = first; row < end; ++row) {
      // A stop leaves this block partly copied and without its rays.
      if (row % int32_t(kLinesPerStopCheck) == 0 && HostSaysStop(GetHost())) return;
      CopyRowScaled(row);
    }
    // All rows of the block must be copied before this point, because the rays are composited over
    // the copy and a later copy would erase them.
    if (mDrawRays) {
      DrawSteepBlock(first, end - 1);
      DrawFlatBlock(first, end - 1);
    }
  }
}

// The overload without a pass number serves the frame-wide walk and draws the steep rays only.
void LensStarRenderer::RenderLine(uint32_t line) {
  const auto row = int32_t(line);
  if (row < mDstHeight) DrawSteepRays(row);
}

// Draws the flat rays' pixels of one column between two rows, direction by direction and in list
// order.
void LensStarRenderer::RenderColumnChunk(uint32_t column, int32_t firstRow, int32_t lastRow, uint32_t,
                                         KRVRenderLineSequence*) {
  const auto x = int32_t(column);
  if (x >= mDstWidth) return;
  for (int k = 0; k < 2; ++k) {
    const Direction& dir = mDirections[k];
    if (dir.steep) continue;
    for (int32_t i = 0; i < mStarCount; ++i) DrawFlatCrossing(mStars[i], dir, x, firstRow, lastRow);
  }
}

// Chooses between two ways of drawing. One copies the frame during the star search and then walks
// all rows and all columns. The other searches first and then copies and draws block by block.
void LensStarRenderer::Render() {
  mOut = UprightPixels(*mDestination);
  if (!mOut.HasPixels() || mOut.width < mDstWidth || mOut.height < mDstHeight) return;
  if (!mBinned) {
    // Every star for every row, then for every column of every group.
    BuildStarMapAndCopyBlendedSource();
    // The source copy has already been made, so leaving here shows the layer without stars.
    if (!DrawsRays()) return;
    SetDirections();
    KRVRenderProcess process(GetHost(), this, false);
    // Steep rays come first and flat ones after, as in the block version. Exchanging the two calls
    // would change pixels where rays overlap.
    process.Process(0, false, kStyleLines);
    // After a stop this returns at its first check.
    process.Process(0, true, kStyleColumnChunks);
    return;
  }
  // The frame is copied and drawn a block of rows at a time while they are at hand: their
  // steep rays, then their pixels of the flat rays, each direction's stars in list order, as
  // the two walks order them.
  FindStars(false);
  // Even when this is false the strip pass below still has to run, because it is what copies the
  // source.
  mDrawRays = DrawsRays();
  if (mDrawRays) {
    SetDirections();
    SetReaches();
  }
  // Must be back at 0 before the pass starts, or the first rows would be skipped.
  mNextBlock.store(0, std::memory_order_relaxed);
  KRVRenderProcess process(GetHost(), this, false);
  process.Process(kCopyAndDrawPass, false, kStyleStrip);
}

}  // namespace LensStarFilterNS
