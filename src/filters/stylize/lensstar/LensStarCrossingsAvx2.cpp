/*
 * Works out up to eight ray crossings at once. A lane mask is settled first, then the fall-off
 * along the ray, the colour, and the pixel weights through the cone and power tables. Stores write
 * all eight lanes, so only those with a bit in `drawn` mean anything.
 */
#include <immintrin.h>

#include <cmath>

#include "filters/stylize/lensstar/LensStarCrossings.h"

namespace LensStarFilterNS {

namespace {

#include "platform/cpu/Avx2Begin.h"

// Each step is the scalar form's operation in the same order. std::min(x, y) is y < x ? y : x,
// which _mm256_min_ps(y, x) gives for every input, NaN included; likewise for max.

constexpr float kEpsilon = 1.1920929e-7f;
// Below this |m| + 0.5 is exact in single precision, so truncating it there gives the pixel
// the scalar form finds in double.
constexpr float kExactIndex = 4194304.0f;

[[gnu::always_inline]] inline __m256 Splat(float v) { return _mm256_set1_ps(v); }
// -0.0f holds the sign bit alone, so the and-not clears just that bit.
[[gnu::always_inline]] inline __m256 Abs(__m256 v) { return _mm256_andnot_ps(Splat(-0.0f), v); }

// t held to -1..1 (NaN to 1), then the table interpolated.
[[gnu::always_inline]] inline __m256 ConeIn8(const float* table, __m256 t) {
  // The operand order matters: with a NaN the min returns its second operand, here 1.
  const __m256 one = Splat(1.0f);
  t = _mm256_min_ps(t, one);
  t = _mm256_max_ps(t, Splat(-1.0f));
  const __m256 u = _mm256_mul_ps(_mm256_add_ps(t, one), Splat(127.5f));
  // The cap keeps the second gather within entry 255. At t = 1, u is 255, n is 254 and f is 1,
  // which gives entry 255 exactly; at t = 0, entries 127 and 128 are averaged.
  const __m256i n = _mm256_min_epi32(_mm256_cvttps_epi32(u), _mm256_set1_epi32(254));
  const __m256 f = _mm256_sub_ps(u, _mm256_cvtepi32_ps(n));
  const __m256 a = _mm256_i32gather_ps(table, n, 4);
  const __m256 b = _mm256_i32gather_ps(table + 1, n, 4);
  return _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(one, f), a), _mm256_mul_ps(f, b));
}

// cover^0.3 from the power tables and the series (0 where nothing is covered); a subnormal
// share takes the library's power, as the scalar form does.
[[gnu::always_inline]] inline __m256 CoverWeight8(__m256 cover) {
  const PowerTables& t = CoverPowerTables();
  const __m256 x = _mm256_min_ps(Splat(1.0f), cover);
  const __m256i bits = _mm256_castps_si256(x);
  // Splits x by its bits: 0.375 = 2^-2 × 1.5 has e = -2 and i = 128, so it takes twos[2] and
  // mantissas[128] with s = 0.
  const __m256i e = _mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(127));
  const __m256i i = _mm256_and_si256(_mm256_srli_epi32(bits, 15), _mm256_set1_epi32(0xFF));
  // Holds the index inside the 128 entries. A negative cover leaves its sign bit in e and lands on
  // entry 0; the final mask discards that lane.
  const __m256i twoIndex = _mm256_min_epi32(
      _mm256_max_epi32(_mm256_sub_epi32(_mm256_setzero_si256(), e), _mm256_setzero_si256()), _mm256_set1_epi32(127));
  const __m256 steps = _mm256_i32gather_ps(t.steps.data(), i, 4);
  const __m256 mantissas = _mm256_i32gather_ps(t.mantissas.data(), i, 4);
  const __m256 twos = _mm256_i32gather_ps(t.twos.data(), twoIndex, 4);
  const __m256 s = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(bits, _mm256_set1_epi32(0x7FFF))), steps);
  // The cubic expansion of (1 + s)^0.3, evaluated from the highest term down; s stays below 1/256.
  __m256 series = _mm256_add_ps(Splat(-0.105f), _mm256_mul_ps(s, Splat(0.0595f)));
  series = _mm256_add_ps(Splat(0.3f), _mm256_mul_ps(s, series));
  series = _mm256_add_ps(Splat(1.0f), _mm256_mul_ps(s, series));
  __m256 power = _mm256_mul_ps(_mm256_mul_ps(twos, mantissas), series);
  const __m256 positive = _mm256_cmp_ps(cover, _mm256_setzero_ps(), _CMP_GT_OQ);
  // A subnormal has no implied leading 1, so the split into 2^e and m does not hold for it.
  const __m256 subnormal = _mm256_and_ps(positive, _mm256_cmp_ps(x, Splat(1.17549435e-38f), _CMP_LT_OQ));
  if (_mm256_movemask_ps(subnormal) != 0) {
    alignas(32) float lanes[8], shares[8];
    _mm256_store_ps(lanes, power);
    _mm256_store_ps(shares, x);
    for (int k = 0; k < 8; ++k)
      if (shares[k] > 0.0f && shares[k] < 1.17549435e-38f) lanes[k] = std::pow(shares[k], 0.3f);
    power = _mm256_load_ps(lanes);
  }
  // The ordered compare is false for NaN too, so zero, negative and NaN shares all weigh 0.
  return _mm256_and_ps(positive, power);
}

// min(v × cover^0.3, 1) for the pixel at signed distance d (already scaled across the ray).
[[gnu::always_inline]] inline __m256 PixelWeight8(const float* cone, __m256 d, __m256 h, __m256 v) {
  // The cone's difference between the edges d - h and d + h. When both lie past the same end of
  // the table they clamp to one entry, and the weight is 0.
  const __m256 cover = _mm256_sub_ps(ConeIn8(cone, _mm256_sub_ps(d, h)), ConeIn8(cone, _mm256_add_ps(d, h)));
  return _mm256_min_ps(Splat(1.0f), _mm256_mul_ps(v, CoverWeight8(cover)));
}

// 6p below 1/6, 1 up to 1/2, 4 - 6p below 2/3, then 0.
[[gnu::always_inline]] inline __m256 Ramp8(__m256 p) {
  // The smaller of the two slopes wins: at p = 0.6 they are 3.6 and 0.4, giving 0.4; at p = 0.25
  // they are 1.5 and 2.5, held to 1.
  const __m256 six = _mm256_mul_ps(Splat(6.0f), p);
  const __m256 v = _mm256_min_ps(_mm256_sub_ps(Splat(4.0f), six), six);
  return _mm256_and_ps(_mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ), _mm256_min_ps(Splat(1.0f), v));
}

// q × rainbow + (1 - q) × star in one channel.
[[gnu::always_inline]] inline __m256 Towards(__m256 bow, float q, float star) {
  return _mm256_add_ps(_mm256_mul_ps(Splat(q), bow), _mm256_mul_ps(Splat(1.0f - q), Splat(star)));
}

#include "platform/cpu/Avx2End.h"

}  // namespace

#include "platform/cpu/Avx2Begin.h"

void WorkCrossingsAvx2(const CrossingRun& run, int32_t first, int32_t count, CrossingBatch& out) {
  const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256 lines = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(first), laneIndex));
  const __m256 offset = _mm256_sub_ps(Splat(run.lineOrigin), lines);
  const __m256 m = _mm256_add_ps(Splat(run.crossOrigin), _mm256_mul_ps(offset, Splat(run.slope)));
  const __m256i active = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), laneIndex);
  // NaN fails this compare as well. One such active lane sends the whole batch to the scalar form;
  // lanes at or past `count` are ignored.
  const __m256 exact = _mm256_cmp_ps(Abs(m), Splat(kExactIndex), _CMP_LT_OQ);
  if ((_mm256_movemask_ps(_mm256_andnot_ps(exact, _mm256_castsi256_ps(active))) & 0xFF) != 0) {
    // Far outside the frame (or not a number): the scalar form's double arithmetic.
    WorkCrossingsScalar(run, first, count, out);
    return;
  }
  // Truncation goes towards zero: 3.6 gives 4, and -1.2 gives 0.
  const __m256i c = _mm256_cvttps_epi32(_mm256_add_ps(m, Splat(0.5f)));
  const __m256i reach = _mm256_set1_epi32(run.reach);
  // With reach 1 and lo = 0, a crossing at pixel -1 still draws, for its neighbour 0. A drawn lane
  // can therefore name pixels outside lo..hi.
  const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(run.lo), _mm256_add_epi32(c, reach)),
                                          _mm256_cmpgt_epi32(_mm256_sub_epi32(c, reach), _mm256_set1_epi32(run.hi)));
  // Distance from the star along the ray; the epsilon keeps a zero `trig` from dividing by zero.
  const __m256 along = Abs(_mm256_div_ps(_mm256_div_ps(offset, Splat(run.scale)), Splat(run.trig + kEpsilon)));
  const __m256 beyond = _mm256_cmp_ps(along, Splat(run.length), _CMP_GT_OQ);
  const __m256 drawn =
      _mm256_andnot_ps(_mm256_or_ps(beyond, _mm256_castsi256_ps(outside)), _mm256_castsi256_ps(active));
  out.drawn = uint32_t(_mm256_movemask_ps(drawn));
  // With no lane drawn, the other arrays keep their old contents.
  if (out.drawn == 0) return;

  __m256 v = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_sub_ps(Splat(run.length), along), Splat(run.inverseLength)),
                                         Splat(run.brightness)),
                           Splat(run.strength));
  // Holds v to 0..1, with NaN becoming 0.
  v = _mm256_and_ps(_mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ), _mm256_min_ps(Splat(1.0f), v));

  if (run.rainbow != 0.0f) {
    // Red runs a third of a turn ahead of green and blue a third behind, each wrapped back into
    // one turn. For f = 0.8, r is about 0.133 and b about 0.467, so the ramps give 0.8, 0 and 1.
    const __m256 u = _mm256_add_ps(_mm256_mul_ps(along, Splat(run.hueRate)), Splat(run.huePhase));
    const __m256 f = _mm256_sub_ps(u, _mm256_floor_ps(u));
    __m256 r = _mm256_add_ps(f, Splat(1.0f / 3.0f));
    r = _mm256_blendv_ps(r, _mm256_sub_ps(r, Splat(1.0f)), _mm256_cmp_ps(r, Splat(1.0f), _CMP_GT_OQ));
    __m256 b = _mm256_sub_ps(f, Splat(1.0f / 3.0f));
    b = _mm256_blendv_ps(b, _mm256_add_ps(b, Splat(1.0f)), _mm256_cmp_ps(b, _mm256_setzero_ps(), _CMP_LT_OQ));
    _mm256_store_ps(out.red, Towards(Ramp8(r), run.rainbow, run.red));
    _mm256_store_ps(out.green, Towards(Ramp8(f), run.rainbow, run.green));
    _mm256_store_ps(out.blue, Towards(Ramp8(b), run.rainbow, run.blue));
  } else {
    _mm256_store_ps(out.red, Splat(run.red));
    _mm256_store_ps(out.green, Splat(run.green));
    _mm256_store_ps(out.blue, Splat(run.blue));
  }
  _mm256_store_si256(reinterpret_cast<__m256i*>(out.pixel), c);

  if (!run.highQuality) {
    // The two neighbour rows of `weight` are not written here.
    _mm256_store_ps(out.weight[0], _mm256_min_ps(Splat(1.0f), v));
    return;
  }
  const __m256i one = _mm256_set1_epi32(1);
  const __m256 across = Splat(run.across), h = Splat(run.halfWidth);
  // Distances to the pixel, the next and the previous one: m = 5.3 gives 0.3, 0.7 and 1.3 before
  // scaling by `across`.
  const __m256 d0 = _mm256_mul_ps(_mm256_sub_ps(m, _mm256_cvtepi32_ps(c)), across);
  const __m256 d1 = _mm256_mul_ps(_mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(c, one)), m), across);
  const __m256 d2 = _mm256_mul_ps(_mm256_sub_ps(m, _mm256_cvtepi32_ps(_mm256_sub_epi32(c, one))), across);
  _mm256_store_ps(out.weight[0], PixelWeight8(run.cone, d0, h, v));
  _mm256_store_ps(out.weight[1], PixelWeight8(run.cone, d1, h, v));
  _mm256_store_ps(out.weight[2], PixelWeight8(run.cone, d2, h, v));
}

#include "platform/cpu/Avx2End.h"

}  // namespace LensStarFilterNS
