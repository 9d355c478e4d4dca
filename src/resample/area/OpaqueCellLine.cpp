// A line of cells mixed with every source pixel taken as opaque. Nearly every cell of a warp
// has a footprint inside the source touching 2 or 3 pixels per axis; the float build queues
// those and, with AVX2, mixes them two to a 256-bit register in one form for every such shape:
// three columns and three rows, the cells a smaller footprint does not touch weighted 0 and
// their products masked to +0. Sums start at +0 and so are never −0, and a whole cell's
// product is the pixel itself, so the sums are MixOpaqueInside's bit for bit, without its
// branch on the shape, which the footprints of a warp change from pixel to pixel.
#include "resample/area/BaseResample.h"

#if defined(__SSE4_1__)

#include "platform/cpu/CpuFeatures.h"

namespace {

#if defined(KRV_BUILD_FLOAT)

// Footprints queued before they are mixed: a multiple of 8, for the eight-wide coverages.
constexpr int kQueueLength = 32;

struct OpaqueQueue {
  alignas(32) int32_t edges[kQueueLength][4];  // widened (x0, x1, y0, y1)
  int at[kQueueLength];
  int count = 0;
};

#include "platform/cpu/Avx2Begin.h"

// The queued footprints' pixels, as MixOpaqueInside forms them (the form above).
void MixQueued(const Pix* const* rows, std::ptrdiff_t stride, OpaqueQueue& q, Pix* out) {
  if (q.count == 0) return;
  // Pairs and eights filled up with the last footprint, mixed again into its own pixel.
  const int pairs = (q.count + 1) & ~1, eights = (q.count + 7) & ~7;
  for (int i = q.count; i < eights; ++i) {
    for (int e = 0; e < 4; ++e) q.edges[i][e] = q.edges[q.count - 1][e];
    q.at[i] = q.at[q.count - 1];
  }
  alignas(32) int32_t column[kQueueLength], row[kQueueLength], columnSpan[kQueueLength], rowSpan[kQueueLength];
  alignas(32) float wx[3][kQueueLength], wy[3][kQueueLength], inverse[kQueueLength];
  const __m256i low = _mm256_set1_epi32(255), whole = _mm256_set1_epi32(256), two = _mm256_set1_epi32(2);
  const __m256 toPixels = _mm256_set1_ps(1.0f / 256.0f), one = _mm256_set1_ps(1.0f);
  for (int k = 0; k < eights; k += 8) {
    auto two4 = [&](int i) {
      return _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(q.edges[k + i]))),
          _mm_load_si128(reinterpret_cast<const __m128i*>(q.edges[k + i + 4])), 1);
    };
    // Edges (x0, x1, y0, y1) of footprints k..k + 7 transposed into one register per edge.
    const __m256i a = two4(0), b = two4(1), c = two4(2), d = two4(3);
    const __m256i t0 = _mm256_unpacklo_epi32(a, b), t1 = _mm256_unpacklo_epi32(c, d);
    const __m256i t2 = _mm256_unpackhi_epi32(a, b), t3 = _mm256_unpackhi_epi32(c, d);
    const __m256i x0 = _mm256_unpacklo_epi64(t0, t1), x1 = _mm256_unpackhi_epi64(t0, t1);
    const __m256i y0 = _mm256_unpacklo_epi64(t2, t3), y1 = _mm256_unpackhi_epi64(t2, t3);
    const __m256i c0 = _mm256_srai_epi32(x0, 8), r0 = _mm256_srai_epi32(y0, 8);
    const __m256i cs = _mm256_sub_epi32(_mm256_srai_epi32(x1, 8), c0), rs = _mm256_sub_epi32(_mm256_srai_epi32(y1, 8), r0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(column + k), c0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(row + k), r0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(columnSpan + k), cs);
    _mm256_store_si256(reinterpret_cast<__m256i*>(rowSpan + k), rs);
    // First cell 256 − (start & 255), last end & 255, a middle one whole (1): a footprint of
    // two cells has its last coverage second and 0 third.
    auto coverages = [&](__m256i s, __m256i e, __m256i span, float (*w)[kQueueLength]) {
      const __m256 first = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(whole, _mm256_and_si256(s, low))), toPixels);
      const __m256 last = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(e, low)), toPixels);
      const __m256 three = _mm256_castsi256_ps(_mm256_cmpeq_epi32(span, two));
      _mm256_store_ps(w[0] + k, first);
      _mm256_store_ps(w[1] + k, _mm256_blendv_ps(last, one, three));
      _mm256_store_ps(w[2] + k, _mm256_and_ps(last, three));
    };
    coverages(x0, x1, cs, wx);
    coverages(y0, y1, rs, wy);
    // The area, a multiple of 1/65536 below 9 that float holds exactly, and its inverse.
    const __m256 area = _mm256_mul_ps(
        _mm256_cvtepi32_ps(_mm256_mullo_epi32(_mm256_sub_epi32(x1, x0), _mm256_sub_epi32(y1, y0))),
        _mm256_set1_ps(1.0f / 65536.0f));
    _mm256_store_ps(inverse + k, _mm256_div_ps(one, area));
  }
  const __m256 zero = _mm256_setzero_ps();
  for (int k = 0; k < pairs; k += 2) {
    auto pair = [&](const float* v) { return _mm256_set_m128(_mm_broadcast_ss(v + k + 1), _mm_broadcast_ss(v + k)); };
    const __m256 fx0 = pair(wx[0]), fx1 = pair(wx[1]), fx2 = pair(wx[2]);
    const __m256 fy0 = pair(wy[0]), fy1 = pair(wy[1]), fy2 = pair(wy[2]);
    const __m256 keepX1 = _mm256_cmp_ps(fx1, zero, _CMP_NEQ_OQ), keepX2 = _mm256_cmp_ps(fx2, zero, _CMP_NEQ_OQ);
    const __m256 keepY1 = _mm256_cmp_ps(fy1, zero, _CMP_NEQ_OQ), keepY2 = _mm256_cmp_ps(fy2, zero, _CMP_NEQ_OQ);
    // A footprint's rows and columns: one of two cells reads its second again as the third,
    // inside the source, its products masked.
    const Pix* rowsOf[2][3];
    int lastColumn[2];
    for (int p = 0; p < 2; ++p) {
      const int i = k + p;
      const Pix* const* r = rows + row[i];
      rowsOf[p][0] = r[0] + column[i];
      rowsOf[p][1] = r[1] + column[i];
      rowsOf[p][2] = r[rowSpan[i]] + column[i];
      lastColumn[p] = columnSpan[i];
      smallfootprint::PrefetchAhead<3>(rowsOf[p][0], stride);
    }
    auto rowSum = [&](int j) {
      auto cells = [&](int c0, int c1) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(&rowsOf[0][j][c0].alpha)),
                                    _mm_loadu_ps(&rowsOf[1][j][c1].alpha), 1);
      };
      __m256 acc = _mm256_add_ps(zero, _mm256_mul_ps(cells(0, 0), fx0));
      acc = _mm256_add_ps(acc, _mm256_and_ps(_mm256_mul_ps(cells(1, 1), fx1), keepX1));
      return _mm256_add_ps(acc, _mm256_and_ps(_mm256_mul_ps(cells(lastColumn[0], lastColumn[1]), fx2), keepX2));
    };
    __m256 total = _mm256_add_ps(zero, _mm256_mul_ps(rowSum(0), fy0));
    total = _mm256_add_ps(total, _mm256_and_ps(_mm256_mul_ps(rowSum(1), fy1), keepY1));
    total = _mm256_add_ps(total, _mm256_and_ps(_mm256_mul_ps(rowSum(2), fy2), keepY2));
    // Colour times the inverse of the weight, alpha full.
    const __m256 colour = _mm256_blend_ps(_mm256_mul_ps(total, pair(inverse)), one, 0x11);
    _mm_storeu_ps(&out[q.at[k]].alpha, _mm256_castps256_ps128(colour));
    _mm_storeu_ps(&out[q.at[k + 1]].alpha, _mm256_extractf128_ps(colour, 1));
  }
  q.count = 0;
}

#include "platform/cpu/Avx2End.h"

#endif

}  // namespace

void BaseResample::MixOpaqueCellLine(const Fixed24Point* top, const Fixed24Point* bottom, int first, int end,
                                     Pix* out) {
  const uint32_t wide = WideLimit();
#if defined(KRV_BUILD_FLOAT)
  if (CpuHasAvx2()) {
    OpaqueQueue queue;
    for (int x = first; x < end; ++x) {
      const __m128i edges = CellEdges(top + x, bottom + x);
      const __m128i sizes = _mm_sub_epi32(_mm_shuffle_epi32(edges, 0xF5), edges);
      if (uint32_t(_mm_cvtsi128_si32(sizes)) > wide || uint32_t(_mm_extract_epi32(sizes, 2)) > wide) {
        out[x] = MixFootprintEdges(edges);
        continue;
      }
      __m128i placed = edges;
      const FootprintPlace place = PlaceFootprint(placed);
      if (place == FootprintPlace::kInside) {
        // Cells touched per axis less 1: 1 or 2 for the queued shapes.
        const __m128i cells = _mm_srai_epi32(placed, 8);
        const __m128i spans = _mm_sub_epi32(_mm_shuffle_epi32(cells, 0xF5), cells);
        if (uint32_t(_mm_cvtsi128_si32(spans)) - 1u <= 1u && uint32_t(_mm_extract_epi32(spans, 2)) - 1u <= 1u) {
          _mm_store_si128(reinterpret_cast<__m128i*>(queue.edges[queue.count]), placed);
          queue.at[queue.count] = x;
          if (++queue.count == kQueueLength) MixQueued(mRows.data(), mRowStride, queue, out);
          continue;
        }
      }
      out[x] = MixOpaqueFootprintEdges(edges);
    }
    MixQueued(mRows.data(), mRowStride, queue, out);
    ComputeFirstRightVSpan(top[end], bottom[end]);
    return;
  }
#endif
  for (int x = first; x < end; ++x) {
    const __m128i edges = CellEdges(top + x, bottom + x);
    const __m128i sizes = _mm_sub_epi32(_mm_shuffle_epi32(edges, 0xF5), edges);
    const bool isWide = uint32_t(_mm_cvtsi128_si32(sizes)) > wide || uint32_t(_mm_extract_epi32(sizes, 2)) > wide;
    out[x] = isWide ? MixFootprintEdges(edges) : MixOpaqueFootprintEdges(edges);
  }
  ComputeFirstRightVSpan(top[end], bottom[end]);
}

#endif
