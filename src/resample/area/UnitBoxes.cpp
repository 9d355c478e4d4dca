// One-pixel boxes along a run of positions. Every box is ResamplePix's: a box inside the
// source, widened to one pixel by half a pixel each way, touches 2 x 2 pixels and takes the
// small-footprint sums in their order; the float build forms those sums two pixels to a
// 256-bit register, eight boxes' edges and coverages at once.
#include "resample/area/AreaResample.h"

#include <immintrin.h>

#include "platform/cpu/CpuFeatures.h"

void AreaResample::ResampleUnitBoxes(const float* x, const float* y, int count, Pix* out) const {
  const int done = ResampleUnitBoxEights(x, y, count, out);
  for (int i = done; i < count; ++i) ResamplePix(x[i], y[i], 0.0f, 0.0f, out[i]);
}

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)

namespace {

#include "platform/cpu/Avx2Begin.h"

// The eights of the run: ResamplePix's fixed-point position (truncated 1/256 pixels), its
// inside test on the box widened by 128 each way, the two coverages per axis (256 − f and f
// for the start offset f of the widened box), then per box the 2 x 2 sums of the small
// footprint path. A box not wholly inside, or whose sums the small path hands on (not finite,
// no weight), takes ResamplePix itself.
template <class Sample>
int UnitBoxEights(const Pix* const* rows, int32_t left, int32_t right, int32_t top, int32_t bottom, const float* x,
                  const float* y, int count, Pix* out, const Sample& sample) {
  const __m256 scale = _mm256_set1_ps(256.0f), toPixels = _mm256_set1_ps(1.0f / 256.0f);
  const __m256i half = _mm256_set1_epi32(128), low = _mm256_set1_epi32(255), whole = _mm256_set1_epi32(256);
  const float inf = __builtin_inff();
  const __m256 limits = _mm256_setr_ps(1.0f, inf, inf, inf, 1.0f, inf, inf, inf);
  alignas(32) int32_t columns[8], rowsAt[8];
  alignas(32) float firstX[8], lastX[8], firstY[8], lastY[8];
  int done = 0;
  for (; done + 8 <= count; done += 8) {
    const __m256i fx = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(x + done), scale));
    const __m256i fy = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(y + done), scale));
    // Wholly inside once widened: left ≤ f − 128 and f + 128 < right, compared on f itself so
    // that positions converted to the lowest integer (far off, not numbers) cannot wrap in.
    const __m256i in = _mm256_andnot_si256(
        _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(left + 128), fx),
                            _mm256_cmpgt_epi32(fx, _mm256_set1_epi32(right - 129))),
            _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(top + 128), fy),
                            _mm256_cmpgt_epi32(fy, _mm256_set1_epi32(bottom - 129)))),
        _mm256_set1_epi32(-1));
    const int inside = _mm256_movemask_ps(_mm256_castsi256_ps(in));
    const __m256i x0 = _mm256_sub_epi32(fx, half), y0 = _mm256_sub_epi32(fy, half);
    const __m256i ox = _mm256_and_si256(x0, low), oy = _mm256_and_si256(y0, low);
    _mm256_store_si256(reinterpret_cast<__m256i*>(columns), _mm256_srai_epi32(x0, 8));
    _mm256_store_si256(reinterpret_cast<__m256i*>(rowsAt), _mm256_srai_epi32(y0, 8));
    _mm256_store_ps(firstX, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(whole, ox)), toPixels));
    _mm256_store_ps(lastX, _mm256_mul_ps(_mm256_cvtepi32_ps(ox), toPixels));
    _mm256_store_ps(firstY, _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(whole, oy)), toPixels));
    _mm256_store_ps(lastY, _mm256_mul_ps(_mm256_cvtepi32_ps(oy), toPixels));
    // The sums of a box inside, as MixSmallInside<2, 2> forms them.
    auto sums = [&](int k) {
      // (first column's coverage x 4, last column's x 4): the two pixels of a row in one register.
      const __m256 wx = _mm256_set_m128(_mm_broadcast_ss(&lastX[k]), _mm_broadcast_ss(&firstX[k]));
      // (a, a·r, a·g, a·b) · coverage for both pixels of a row, as WeightedUnmasked forms them.
      auto rowSum = [&](const Pix* p) {
        const __m256 v = _mm256_loadu_ps(&p->alpha);
        const __m256 alphaScale = _mm256_blend_ps(_mm256_permute_ps(v, 0), _mm256_set1_ps(1.0f), 0x11);
        const __m256 weighted = _mm256_mul_ps(v, _mm256_mul_ps(alphaScale, wx));
        return _mm_add_ps(_mm256_castps256_ps128(weighted), _mm256_extractf128_ps(weighted, 1));
      };
      const __m128 total = _mm_mul_ps(rowSum(rows[rowsAt[k]] + columns[k]), _mm_broadcast_ss(&firstY[k]));
      return _mm_add_ps(total, _mm_mul_ps(rowSum(rows[rowsAt[k] + 1] + columns[k]), _mm_broadcast_ss(&lastY[k])));
    };
    // Two boxes finished at once, as FinishSmall finishes each: (alpha / area, colours / alpha)
    // with the area 1 and the alpha at most 1, unless a sum is not finite or the alpha sum or
    // a colour sum has its sign bit set (FinishSmall reads the colour lanes' signs too), which
    // goes to ResamplePix; so do the boxes not wholly inside.
    for (int k = 0; k < 8; k += 2) {
      const bool in0 = ((inside >> k) & 1) != 0, in1 = ((inside >> (k + 1)) & 1) != 0;
      const __m256 t = _mm256_set_m128(in1 ? sums(k + 1) : _mm_setzero_ps(), in0 ? sums(k) : _mm_setzero_ps());
      const __m256 spread = _mm256_sub_ps(t, t);
      const __m256 bad = _mm256_or_ps(_mm256_cmp_ps(spread, spread, _CMP_UNORD_Q),
                                      _mm256_blend_ps(t, _mm256_cmp_ps(t, _mm256_setzero_ps(), _CMP_LE_OQ), 0x11));
      const int refused = _mm256_movemask_ps(bad);
      const __m256 divisors = _mm256_blend_ps(_mm256_permute_ps(t, 0), _mm256_set1_ps(1.0f), 0x11);
      _mm256_storeu_ps(&out[done + k].alpha, _mm256_min_ps(_mm256_div_ps(t, divisors), limits));
      if (!in0 || (refused & 0x0F) != 0) sample(x[done + k], y[done + k], out[done + k]);
      if (!in1 || (refused & 0xF0) != 0) sample(x[done + k + 1], y[done + k + 1], out[done + k + 1]);
    }
  }
  return done;
}

#include "platform/cpu/Avx2End.h"

}  // namespace

int AreaResample::ResampleUnitBoxEights(const float* x, const float* y, int count, Pix* out) const {
  // A sparse source probes its boxes first: ResamplePix does.
  if (mMode == kLayerSparse || !CpuHasAvx2()) return 0;
  return UnitBoxEights(mRows.data(), mBoundLeft, mBoundRight, mBoundTop, mBoundBottom, x, y, count, out,
                       [this](float px, float py, Pix& pixel) { ResamplePix(px, py, 0.0f, 0.0f, pixel); });
}

#else

int AreaResample::ResampleUnitBoxEights(const float*, const float*, int, Pix*) const { return 0; }

#endif
