/*
 * Draws one destination row of the radial rays in steps of sixteen pixels. Each pixel's position
 * is pulled along its line through the centre, converted to a fixed-point sample point and read
 * bilinearly from the source. The sample's alpha then sets the ray's alpha. Positions and weights
 * are worked out for sixteen pixels at once, but reading, colouring and storing go four pixels at
 * a time, as four float pixels fill one vector. The code relies on a pixel being 16 bytes with
 * alpha first.
 */
#include "filters/light/lightrays/LightRaysWideRows.h"

#if defined(KRV_BUILD_FLOAT)
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "pixelops/blend/RowStreaming.h"

namespace LightRaysFilterNS {

#include "platform/cpu/Avx512Begin.h"

namespace {

constexpr long kLanes = 16;

// A sample point in 24.8 fixed point as the sampler forms it: truncated, saturated, NaN at 0.
__m512i Fixed(__m512 v) {
  __m512 f = _mm512_mul_ps(v, _mm512_set1_ps(256.0f));
  // NaN lanes are zeroed before the limits are applied, because the max below would otherwise turn
  // them into the lower limit.
  f = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(f, f, _CMP_ORD_Q), f);
  f = _mm512_max_ps(f, _mm512_set1_ps(-2147483648.0f));
  // 2147483520 is the largest float below 2^31. Anything greater would convert to the most
  // negative integer and throw a far right sample to the far left.
  f = _mm512_min_ps(f, _mm512_set1_ps(2147483520.0f));
  return _mm512_cvttps_epi32(f);
}

// Four pixels, one to each 128-bit lane.
__m512 LoadFour(const uint8_t* const at[4], long offset) {
  __m512 z = _mm512_castps128_ps512(_mm_loadu_ps(reinterpret_cast<const float*>(at[0] + offset)));
  z = _mm512_insertf32x4(z, _mm_loadu_ps(reinterpret_cast<const float*>(at[1] + offset)), 1);
  z = _mm512_insertf32x4(z, _mm_loadu_ps(reinterpret_cast<const float*>(at[2] + offset)), 2);
  return _mm512_insertf32x4(z, _mm_loadu_ps(reinterpret_cast<const float*>(at[3] + offset)), 3);
}

// The lanes of pixel 4q + l spread over 128-bit lane l.
__m512 Spread(int q, __m512 perPixel) {
  // For q = 2 the indices are 8 four times, then 9, 10 and 11, so each pixel's weight covers its
  // four channels.
  const __m512i index = _mm512_add_epi32(_mm512_set1_epi32(4 * q),
                                         _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3));
  return _mm512_permutexvar_ps(index, perPixel);
}

}  // namespace

void RenderRadialRowWide(const LightRaysParams& p, const PixWorldAccessor& accessor, const ImageView& source,
                         float t, long y, long width, Pix* row, bool stream) {
  const __m512 ix = _mm512_set1_ps(p.mInverseScaleX), cx = _mm512_set1_ps(p.mCenterX);
  const __m512 cy = _mm512_set1_ps(p.mCenterY), sx = _mm512_set1_ps(p.mScaleX), sy = _mm512_set1_ps(p.mScaleY);
  const __m512 radius = _mm512_set1_ps(p.mRadius), area = _mm512_set1_ps(p.mCenterArea);
  const __m512 blend = _mm512_set1_ps(t), intensity = _mm512_set1_ps(p.mIntensity);
  const float pyScalar = float(y) * p.mInverseScaleY - p.mCenterY;
  const __m512 py = _mm512_set1_ps(pyScalar), py2 = _mm512_set1_ps(pyScalar * pyScalar);
  const __m512 yf = _mm512_set1_ps(float(y)), one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps();
  // This is 1/256: the integer weights sum to 256, so the scaled ones sum to 1.
  const __m512 sixteenth = _mm512_set1_ps(0.00390625f);
  const __m512i low = _mm512_set1_epi32(0xFF), whole = _mm512_set1_epi32(256);
  const __m512i lastH = _mm512_set1_epi32(int32_t(source.width - 1));
  const __m512i lastV = _mm512_set1_epi32(int32_t(source.height - 1));
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const bool fromSource = p.mColourFromSource != 0;
  const __m512 colour = _mm512_broadcast_f32x4(_mm_loadu_ps(&p.mColour.alpha));
  const long below = source.rowBytes;
  // Four pixels fill a cache line: a line-aligned row streams its whole fours.
  stream = stream && (reinterpret_cast<uintptr_t>(row) & 63) == 0;
  alignas(64) int32_t fh[kLanes], fv[kLanes];
  for (long left = 0; left < width; left += kLanes) {
    const long n = std::min(kLanes, width - left);
    const __m512 x = _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(int32_t(left)), lane));
    const __m512 px = _mm512_sub_ps(_mm512_mul_ps(x, ix), cx);
    // With R = 100 and A = 0, a pixel 50 units from the centre has k = 2 and its pulled point lies
    // 100 units out. Blend 0 samples that point and blend 1 the pixel itself. At the centre with A
    // = 0, d is 0 and the position becomes NaN, which Fixed turns into 0.
    const __m512 d = _mm512_add_ps(_mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(px, px), py2)), area);
    const __m512 k = _mm512_div_ps(radius, d);
    const __m512 qx = _mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(k, px), cx), sx);
    const __m512 qy = _mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(k, py), cy), sy);
    const __m512i h = Fixed(_mm512_add_ps(qx, _mm512_mul_ps(_mm512_sub_ps(x, qx), blend)));
    const __m512i v = Fixed(_mm512_add_ps(qy, _mm512_mul_ps(_mm512_sub_ps(yf, qy), blend)));
    _mm512_store_si512(fh, h);
    _mm512_store_si512(fv, v);
    const __m512i ax = _mm512_and_si512(h, low), ay = _mm512_and_si512(v, low);
    // Example: ax = 128 and ay = 64 give dd = 32 and the weights 96, 96, 32 and 32, which sum to
    // 256. Taking the other three from dd keeps that sum exact despite the shift.
    const __m512i dd = _mm512_srli_epi32(_mm512_mullo_epi32(ax, ay), 8);
    const __m512 w0 = _mm512_mul_ps(
        _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_sub_epi32(_mm512_sub_epi32(whole, ax), ay), dd)), sixteenth);
    const __m512 w1 = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_sub_epi32(ax, dd)), sixteenth);
    const __m512 w2 = _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_sub_epi32(ay, dd)), sixteenth);
    const __m512 w3 = _mm512_mul_ps(_mm512_cvtepi32_ps(dd), sixteenth);
    // Samples whose four neighbours all lie inside the image are summed here; the others by
    // the sampler, which reads the neighbours outside as transparent.
    const __m512i ph = _mm512_srai_epi32(h, 8), pv = _mm512_srai_epi32(v, 8);
    // The upper comparisons are strict because the right and lower neighbours, at ph + 1 and pv +
    // 1, are read too.
    const unsigned inside =
        _mm512_cmpge_epi32_mask(ph, _mm512_setzero_si512()) & _mm512_cmpge_epi32_mask(pv, _mm512_setzero_si512()) &
        _mm512_cmplt_epi32_mask(ph, lastH) & _mm512_cmplt_epi32_mask(pv, lastV);
    for (int q = 0; 4 * q < n; ++q) {
      __m512 s;
      // One outside pixel sends its whole four to the accessor, and so does a last group cut short
      // by the row's end.
      if (4 * q + 4 <= n && ((inside >> (4 * q)) & 0xF) == 0xF) {
        const uint8_t* at[4];
        for (int j = 0; j < 4; ++j) at[j] = source.Row(fv[4 * q + j] >> 8) + long(fh[4 * q + j] >> 8) * 16;
        s = _mm512_mul_ps(Spread(q, w0), LoadFour(at, 0));
        s = _mm512_add_ps(s, _mm512_mul_ps(Spread(q, w1), LoadFour(at, 16)));
        s = _mm512_add_ps(s, _mm512_mul_ps(Spread(q, w2), LoadFour(at, below)));
        s = _mm512_add_ps(s, _mm512_mul_ps(Spread(q, w3), LoadFour(at, below + 16)));
      } else {
        alignas(64) Pix samples[4] = {Pix::Transparent, Pix::Transparent, Pix::Transparent, Pix::Transparent};
        // Slots past the row's end stay transparent and are never stored. Fixed24Point takes the
        // vertical coordinate first.
        for (long j = 0; j < 4 && 4 * q + j < n; ++j)
          samples[j] = accessor.PixelNoAlphaPremult(Fixed24Point{fv[4 * q + j], fh[4 * q + j]});
        s = _mm512_load_ps(&samples[0].alpha);
      }
      // The ray alpha k x a x intensity held at 1; a negative or NaN alpha or ray clears the pixel.
      const __m512 a = _mm512_permute_ps(s, 0);
      const __m512 i = _mm512_mul_ps(_mm512_mul_ps(Spread(q, k), a), intensity);
      // Ordered comparisons are false for NaN, so one mask catches both negative and NaN values.
      const __mmask16 keep = _mm512_cmp_ps_mask(a, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask(i, zero, _CMP_GE_OQ);
      // Mask 0x1111 picks the first float of each pixel, its alpha; the colour channels come from
      // the sample or the fixed colour.
      __m512 o = _mm512_mask_mov_ps(fromSource ? s : colour, 0x1111, _mm512_min_ps(i, one));
      o = _mm512_maskz_mov_ps(keep, o);
      float* to = &row[left + 4 * q].alpha;
      const long pixels = std::min<long>(4, n - 4 * q);
      // Streaming needs a 64-byte aligned address, which holds for each four once the row itself
      // is aligned. The masked store writes only the 1 to 3 pixels left, so nothing beyond the
      // width is touched.
      if (pixels == 4 && stream) _mm512_stream_ps(to, o);
      else if (pixels == 4) _mm512_storeu_ps(to, o);
      else _mm512_mask_storeu_ps(to, __mmask16((1u << (4 * pixels)) - 1), o);
    }
  }
  // Streamed stores are weakly ordered; the fence puts them ahead of whatever is stored
  // afterwards.
  if (stream) RowStreaming::Fence();
}

#include "platform/cpu/Avx512End.h"

}  // namespace LightRaysFilterNS
#endif
