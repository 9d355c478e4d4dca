/*
 * Prepares the per-column terms of a light sweep and, in the float build, lights the whole groups
 * of eight pixels in a row with AVX2. The column tables are filled once and read by each row,
 * which adds its own vertical term. A row's kernel picks a template by cone profile, reception and
 * edge light, so the inner loop carries no such branches, and it returns how many pixels it wrote.
 * A return of 0 leaves the whole row to the caller's pixel loop, which is also what the other
 * builds get.
 */
#include "filters/light/lightsweep/LightSweepWideRow.h"

#include "filters/light/lightsweep/KRVLightSweepRenderer.h"

namespace lightsweep {

namespace {

// An edge sample position kept inside 0 .. last, in 256ths; a position that is not a number
// samples 0, so the fixed-point conversion never sees it.
int32_t EdgeFixed(double position, long size) {
  const float v = float(position), last = float(size - 1);
  // The conversion truncates: position 3.7 becomes 947, which is column 3 with a fraction of 179
  // in 256ths. The largest result is the last column with a fraction of 0.
  return int32_t((v > 0.0f ? (v > last ? last : v) : 0.0f) * 256.0f);
}

}  // namespace

// Both tables have one entry per destination column, and the kernel loads eight entries at a time
// from them, so they must cover the row width it is given.
SweepColumns::SweepColumns(const KRVLightSweepParams& p, long sourceWidth, long width)
    : across(size_t(width)), edge(size_t(width)) {
  for (long x = 0; x < width; ++x) {
    across[size_t(x)] = AcrossOfColumn(p, x);
    edge[size_t(x)] = EdgeColumn(p, sourceWidth, x);
  }
}

double SweepColumns::AcrossOfColumn(const KRVLightSweepParams& p, long x) {
  // The subtraction is done in float and widened afterwards. Subtracting in double would change
  // the low bits and break the match with the pixel loop.
  return double(float(x) - p.mCenterX) * p.mNormalX;
}

double SweepColumns::AcrossOfRow(const KRVLightSweepParams& p, long y) {
  return double(float(y) - p.mCenterY) * p.mNormalY;
}

int32_t SweepColumns::EdgeColumn(const KRVLightSweepParams& p, long sourceWidth, long x) {
  return EdgeFixed(double(x) - p.mEdgeStepX, sourceWidth);
}

int32_t SweepColumns::EdgeRow(const KRVLightSweepParams& p, long sourceHeight, long y) {
  return EdgeFixed(double(y) - p.mEdgeStepY, sourceHeight);
}

}  // namespace lightsweep

#if defined(KRV_BUILD_FLOAT)

#include <immintrin.h>

#include "image/PixelPlanes8.h"
#include "platform/cpu/CpuFeatures.h"

namespace lightsweep {

namespace {

#include "platform/cpu/Avx2Begin.h"

using ::Pick;
// Takes b in the lanes where the mask is set and a elsewhere. The using-declaration above is
// needed because this overload would otherwise hide the global one that the four calls use.
[[gnu::always_inline]] inline Planes8 Pick(const Planes8& a, const Planes8& b, __m256 where) {
  return {Pick(a.alpha, b.alpha, where), Pick(a.red, b.red, where), Pick(a.green, b.green, where),
          Pick(a.blue, b.blue, where)};
}

// float(a[0 .. 7] + b) for eight doubles.
[[gnu::always_inline]] inline __m256 SumToSingle(const double* a, double b) {
  // The sums are made in double, four at a time, and rounded to float once. Adding in float would
  // round twice and could move a pixel across the band's border.
  const __m256d lo = _mm256_add_pd(_mm256_loadu_pd(a), _mm256_set1_pd(b));
  const __m256d hi = _mm256_add_pd(_mm256_loadu_pd(a + 4), _mm256_set1_pd(b));
  return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(lo)), _mm256_cvtpd_ps(hi), 1);
}

// The alphas of row[h] where `use` holds, else 0.
[[gnu::always_inline]] inline __m256 GatherAlpha(const Pix* row, __m256i h, __m256i use) {
  // A pixel is four floats and the gather counts in floats, so pixel index 5 becomes float index
  // 20. Lanes that are masked off are not read from memory, which lets the caller pass a right
  // neighbour beyond the row's end.
  return _mm256_mask_i32gather_ps(_mm256_setzero_ps(), &row->alpha, _mm256_slli_epi32(h, 2),
                                  _mm256_castsi256_ps(use), 4);
}

// The bilinear alpha at fixed-point columns `fixedX` of the rows the row's edge samples read,
// summed as the sampler sums it: weights in 256ths, neighbours outside adding nothing.
struct EdgeRows {
  // The row holding the sample's whole part; it is always read, so it must not be null.
  const Pix* upper;
  const Pix* lower;  // null below the last row
  int32_t fy;        // the rows' fraction in 256ths
  // Source pixels per row, the limit for right neighbours.
  int32_t width;

  [[gnu::always_inline]] __m256 Alpha(__m256i fixedX) const {
    // The shift gives the left column and the low eight bits give the fraction; column 947 splits
    // into 3 and 179.
    const __m256i h = _mm256_srai_epi32(fixedX, 8), fx = _mm256_and_si256(fixedX, _mm256_set1_epi32(0xFF));
    const __m256i fyv = _mm256_set1_epi32(fy);
    // The four weights always add up to 256, because the product d is truncated once and reused in
    // the other three. With fx 128 and fy 64, d is 32 and the weights are 96, 96, 32 and 32.
    const __m256i d = _mm256_srai_epi32(_mm256_mullo_epi32(fx, fyv), 8);
    const __m256i w0 = _mm256_add_epi32(_mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi32(256), fx), fyv), d);
    const __m256i w1 = _mm256_sub_epi32(fx, d), w2 = _mm256_sub_epi32(fyv, d);
    const __m256i all = _mm256_set1_epi32(-1);
    const __m256i right = _mm256_add_epi32(h, _mm256_set1_epi32(1));
    // False only for a sample in the last column, whose right neighbour then counts as alpha 0.
    const __m256i rightInside = _mm256_cmpgt_epi32(_mm256_set1_epi32(width), right);
    const __m256 unit = Splat(0.00390625f);
    auto weight = [unit](__m256i w) { return _mm256_mul_ps(_mm256_cvtepi32_ps(w), unit); };
    // Mostly the eight columns follow one another with their right neighbours inside: the
    // alphas then come from two runs of nine pixels instead of gathers.
    const int32_t first = _mm256_cvtsi256_si32(h);
    const __m256i run = _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    // The run reads pixels first to first + 8, so that last one must exist: in a row of 100
    // pixels, 91 is the highest start that passes. Columns clamped to an edge repeat their index,
    // fail the comparison and go to the gathers.
    const bool consecutive = first + 8 < width && _mm256_movemask_epi8(_mm256_cmpeq_epi32(h, run)) == -1;
    __m256 upperLeft, upperRight, lowerLeft = _mm256_setzero_ps(), lowerRight = _mm256_setzero_ps();
    if (consecutive) {
      upperLeft = RunAlphas(upper + first, upperRight);
      if (lower != nullptr) lowerLeft = RunAlphas(lower + first, lowerRight);
    } else {
      upperLeft = GatherAlpha(upper, h, all);
      upperRight = GatherAlpha(upper, right, rightInside);
      if (lower != nullptr) {
        lowerLeft = GatherAlpha(lower, h, all);
        lowerRight = GatherAlpha(lower, right, rightInside);
      }
    }
    // The terms are added one by one in a fixed order. Float addition is not associative, so
    // regrouping them or fusing the multiplications would change the low bits.
    __m256 a = _mm256_add_ps(_mm256_setzero_ps(), _mm256_mul_ps(weight(w0), upperLeft));
    a = _mm256_add_ps(a, _mm256_mul_ps(weight(w1), upperRight));
    if (lower != nullptr) {
      a = _mm256_add_ps(a, _mm256_mul_ps(weight(w2), lowerLeft));
      a = _mm256_add_ps(a, _mm256_mul_ps(weight(d), lowerRight));
    }
    return a;
  }

  // The alphas of p[0] .. p[7] in lane order; `next` receives those of p[1] .. p[8].
  [[gnu::always_inline]] static __m256 RunAlphas(const Pix* p, __m256& next) {
    // The alpha is at f[0] and each load of eight floats covers two pixels, so the shuffles below
    // can pick every fourth float.
    const float* f = &p->alpha;
    // Within each half: pixels 0, 2, 4, 6 below and 1, 3, 5, 7 above, then into order.
    const __m256 t0 = _mm256_shuffle_ps(_mm256_loadu_ps(f), _mm256_loadu_ps(f + 8), 0x00);
    const __m256 t1 = _mm256_shuffle_ps(_mm256_loadu_ps(f + 16), _mm256_loadu_ps(f + 24), 0x00);
    // Here the lanes hold pixels 0, 2, 4, 6, 1, 3, 5, 7; the permutation interleaves the two
    // halves into 0 to 7.
    const __m256 alphas = _mm256_permutevar8x32_ps(_mm256_shuffle_ps(t0, t1, 0x88),
                                                   _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    // Moves each alpha down one lane. Lane 7 has no successor among the eight, so the blend fills
    // it from the ninth pixel.
    const __m256 shifted = _mm256_permutevar8x32_ps(alphas, _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7));
    next = _mm256_blend_ps(shifted, _mm256_set1_ps(p[8].alpha), 0x80);
    return alphas;
  }
};

template <int32_t kProfile>
[[gnu::always_inline]] inline __m256 ProfileWeight(__m256 t) {
  if constexpr (kProfile == kConeLinear) {
    return t;
  } else if constexpr (kProfile == kConeSmooth) {
    return _mm256_mul_ps(_mm256_mul_ps(t, t), _mm256_sub_ps(Splat(3.0f), _mm256_mul_ps(Splat(2.0f), t)));
  } else {
    return _mm256_mul_ps(t, t);
  }
}

// (w0 x s + w1 x l) x inverse per colour channel.
[[gnu::always_inline]] inline Planes8 Blend(__m256 A, __m256 w0, const Planes8& s, __m256 w1, const Planes8& light,
                                            __m256 inverse) {
  auto channel = [&](__m256 sc, __m256 lc) {
    return _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(w0, sc), _mm256_mul_ps(w1, lc)), inverse);
  };
  return {A, channel(s.red, light.red), channel(s.green, light.green), channel(s.blue, light.blue)};
}

// The reception of light amount l over source pixels s with alpha > 0; the later picks are
// the earlier returns of the pixel loop.
template <int32_t kReception>
[[gnu::always_inline]] inline Planes8 Receive(const Planes8& s, __m256 l, const Planes8& light) {
  // Every lane computes every case, and the picks then choose. Divisions by an alpha of 0 may
  // leave infinities or not-a-numbers in r, but only in lanes that a later pick replaces, so the
  // picks must stay after the blend and in this order.
  const __m256 a = s.alpha, zero = _mm256_setzero_ps(), one = Splat(1.0f);
  const Planes8 cut{l, light.red, light.green, light.blue};
  if constexpr (kReception == kReceptionAdd) {
    // Alphas join as a screen: l 0.5 over a 0.5 gives 0.75. Over an opaque pixel A is 1 and the
    // colour becomes s + l x light, a plain addition with no upper limit.
    const __m256 A = _mm256_sub_ps(_mm256_add_ps(l, a), _mm256_mul_ps(l, a));
    Planes8 r = Blend(A, a, s, l, light, _mm256_div_ps(one, A));
    r = Pick(r, cut, Cmp<_CMP_LE_OQ>(a, zero));
    return Pick(r, s, Cmp<_CMP_LE_OQ>(l, zero));
  } else if constexpr (kReception == kReceptionComposite) {
    // The light lies over the source: l 0.25 on a 0.5 gives c 0.375 and A 0.625, so source and
    // light enter at 0.6 and 0.4.
    const __m256 c = _mm256_mul_ps(_mm256_sub_ps(one, l), a);
    const __m256 A = _mm256_add_ps(l, c);
    Planes8 r = Blend(A, c, s, l, light, _mm256_div_ps(one, A));
    auto toward = [l](__m256 sc, __m256 lc) { return _mm256_add_ps(sc, _mm256_mul_ps(_mm256_sub_ps(lc, sc), l)); };
    // An opaque pixel uses a direct interpolation without the division. It equals the blend in
    // exact arithmetic but rounds differently, so the two are not interchangeable here.
    const Planes8 opaque{a, toward(s.red, light.red), toward(s.green, light.green), toward(s.blue, light.blue)};
    r = Pick(r, opaque, Cmp<_CMP_EQ_OQ>(a, one));
    r = Pick(r, cut, Cmp<_CMP_EQ_OQ>(l, one));
    return Pick(r, s, Cmp<_CMP_EQ_OQ>(l, zero));
  } else {
    return cut;
  }
}

template <int32_t kProfile, int32_t kReception, bool kEdge>
long LightEights(const SweepRow& row) {
  const KRVLightSweepParams& p = *row.params;
  const ImageView& in = *row.source;
  const Pix* source = in.PixelRow<const Pix>(row.y);
  Pix* dest = row.dest;
  // Rounds down to a multiple of eight: 1923 pixels give 1920, and the last 3 are left to the
  // caller. A row narrower than eight returns 0.
  const long eights = row.width & ~7L;

  const double rowTerm = SweepColumns::AcrossOfRow(p, row.y);
  const double* across = row.columns->across.data();
  const int32_t* edgeColumns = row.columns->edge.data();
  const __m256 halfWidth = Splat(p.mHalfWidth), inverse = Splat(p.mInverseHalfWidth);
  const __m256 sweep = Splat(p.mSweepIntensity), edge = Splat(p.mEdgeIntensity), zero = _mm256_setzero_ps();
  const __m256 one = Splat(1.0f), sign = Splat(-0.0f);
  const Planes8 light{zero, Splat(p.mLightColor.red), Splat(p.mLightColor.green), Splat(p.mLightColor.blue)};

  EdgeRows edgeRows{};
  if constexpr (kEdge) {
    // The row's edge position is the same for all its pixels, so its two source rows are found
    // once. On the last source row the lower pointer is null and adds nothing.
    const int32_t fixedY = SweepColumns::EdgeRow(p, in.height, row.y), v = fixedY >> 8;
    edgeRows = {in.PixelRow<const Pix>(v), v + 1 < in.height ? in.PixelRow<const Pix>(v + 1) : nullptr,
                fixedY & 0xFF, int32_t(in.width)};
  }

  for (long x = 0; x < eights; x += 8) {
    const Planes8 s = LoadPlanes8(source + x);
    const __m256 a = s.alpha;
    // Clearing the sign bit gives the absolute distance from the band's centre line, so both sides
    // are lit alike.
    const __m256 d = _mm256_andnot_ps(sign, SumToSingle(across + x, rowTerm));
    // With an inverse of 0.01, a distance of 25 gives 0.75. Beyond the border t turns negative,
    // but those lanes are replaced by the outside pick below.
    const __m256 t = _mm256_sub_ps(one, _mm256_mul_ps(d, inverse));
    const __m256 w = ProfileWeight<kProfile>(t);
    __m256 e = zero;
    if constexpr (kEdge) {
      const __m256i fixedX = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(edgeColumns + x));
      // Only a pixel whose alpha exceeds that at the shifted position gets edge light. The operand
      // order in the maximum matters: with zero second, a rise that is not a number becomes 0.
      const __m256 rise = _mm256_sub_ps(a, edgeRows.Alpha(fixedX));
      e = _mm256_mul_ps(_mm256_mul_ps(w, edge), _mm256_max_ps(rise, zero));
    }
    // The source alpha scales the sum of both lights. With w 0.5, sweep 0.25, edge 0.5, rise 1 and
    // alpha 1, l is 0.125 + 0.25 = 0.375.
    __m256 l = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(w, sweep), e), a);
    // The clamp belongs to this profile alone; applying it to the others would change their
    // results.
    if constexpr (kProfile == kConeSharp) {
      // std::clamp(l, 0, 1): not a number stays so.
      l = Pick(Pick(l, one, Cmp<_CMP_LT_OQ>(one, l)), zero, Cmp<_CMP_LT_OQ>(l, zero));
    }
    Planes8 r = Receive<kReception>(s, l, light);
    // Outside the band the source passes unchanged, except in cutout, which keeps the colours but
    // clears the alpha. A half width of 0 puts every distance in this case.
    Planes8 outside = s;
    if constexpr (kReception == kReceptionCutout) outside.alpha = zero;
    r = Pick(r, outside, Cmp<_CMP_GE_OQ>(d, halfWidth));
    // Comes last so that a fully transparent source pixel is kept whole, whatever the band or the
    // reception chose.
    r = Pick(r, s, Cmp<_CMP_EQ_OQ>(a, zero));
    if (row.bypassCache) StreamPlanes8(r, dest + x);
    else StorePlanes8(r, dest + x);
  }
  // Streamed stores are weakly ordered. The fence completes them before any later store, such as
  // one telling another thread that the row is done.
  if (row.bypassCache) _mm_sfence();
  return eights;
}

template <int32_t kProfile, int32_t kReception>
long LightEightsEdged(const SweepRow& row) {
  // Decided once per row: without edge intensity the variant chosen never reads the edge columns
  // or the neighbouring rows.
  return row.params->mEdgeIntensity > 0.0f ? LightEights<kProfile, kReception, true>(row)
                                           : LightEights<kProfile, kReception, false>(row);
}

template <int32_t kProfile>
long LightEightsReceived(const SweepRow& row) {
  switch (row.params->mReception) {
    case kReceptionAdd: return LightEightsEdged<kProfile, kReceptionAdd>(row);
    case kReceptionComposite: return LightEightsEdged<kProfile, kReceptionComposite>(row);
    case kReceptionCutout: return LightEightsEdged<kProfile, kReceptionCutout>(row);
    // An unknown reception lights nothing here, so the pixel loop handles the whole row.
    default: return 0;
  }
}

long LightEightsOfRow(const SweepRow& row) {
  switch (row.params->mConeProfile) {
    case kConeLinear: return LightEightsReceived<kConeLinear>(row);
    case kConeSmooth: return LightEightsReceived<kConeSmooth>(row);
    case kConeSharp: return LightEightsReceived<kConeSharp>(row);
    default: return 0;
  }
}

#include "platform/cpu/Avx2End.h"

}  // namespace

// Tests the processor itself, so a direct call without AVX2 returns 0 instead of reaching
// unsupported instructions.
long SweepRowAvx2(const SweepRow& row) { return CpuHasAvx2() ? LightEightsOfRow(row) : 0; }

// Null tells the caller that no row will be handled here, which saves it a call per row.
SweepRowKernel ChooseSweepRowKernel() { return CpuHasAvx2() ? &SweepRowAvx2 : nullptr; }

}  // namespace lightsweep

#else

namespace lightsweep {

long SweepRowAvx2(const SweepRow&) { return 0; }

SweepRowKernel ChooseSweepRowKernel() { return nullptr; }

}  // namespace lightsweep

#endif
