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

// Footprints queued before they are mixed: up to 32, eight at a time.
constexpr int kQueueLength = 32;

struct OpaqueQueue {
  // Widened edges and the pixel each footprint is mixed into, with room for a last eight.
  alignas(32) int32_t x0[kQueueLength + 8], x1[kQueueLength + 8], y0[kQueueLength + 8], y1[kQueueLength + 8];
  alignas(32) int32_t at[kQueueLength + 8];
  int count = 0;

  void Add(__m128i edges, int x) {
    x0[count] = _mm_cvtsi128_si32(edges);
    x1[count] = _mm_extract_epi32(edges, 1);
    y0[count] = _mm_extract_epi32(edges, 2);
    y1[count] = _mm_extract_epi32(edges, 3);
    at[count++] = x;
  }
};

// For each mask of eight lanes, the set lanes' indices first: packs the lanes a mask keeps.
struct PackTable {
  uint64_t lanes[256];
  constexpr PackTable() : lanes() {
    for (int mask = 0; mask < 256; ++mask) {
      int n = 0;
      for (int lane = 0; lane < 8; ++lane)
        if ((mask >> lane) & 1) lanes[mask] |= uint64_t(lane) << (8 * n++);
    }
  }
};
constexpr PackTable kPack;

#include "platform/cpu/Avx2Begin.h"

// The queued footprints' pixels, as MixOpaqueInside forms them (the form above). Nothing is
// prefetched: with every worker walking the source, the hardware's own prefetching does better.
void MixQueued(const Pix* const* rows, OpaqueQueue& q, Pix* out) {
  if (q.count == 0) return;
  // Pairs and eights filled up with the last footprint, mixed again into its own pixel.
  const int pairs = (q.count + 1) & ~1, eights = (q.count + 7) & ~7;
  for (int i = q.count; i < eights; ++i) {
    q.x0[i] = q.x0[q.count - 1];
    q.x1[i] = q.x1[q.count - 1];
    q.y0[i] = q.y0[q.count - 1];
    q.y1[i] = q.y1[q.count - 1];
    q.at[i] = q.at[q.count - 1];
  }
  alignas(32) int32_t column[kQueueLength], row[kQueueLength], columnSpan[kQueueLength], rowSpan[kQueueLength];
  alignas(32) float wx[3][kQueueLength], wy[3][kQueueLength], inverse[kQueueLength];
  const __m256i low = _mm256_set1_epi32(255), whole = _mm256_set1_epi32(256), two = _mm256_set1_epi32(2);
  const __m256 toPixels = _mm256_set1_ps(1.0f / 256.0f), one = _mm256_set1_ps(1.0f);
  for (int k = 0; k < eights; k += 8) {
    auto edge = [&](const int32_t* e) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(e + k)); };
    const __m256i x0 = edge(q.x0), x1 = edge(q.x1), y0 = edge(q.y0), y1 = edge(q.y1);
    const __m256i c0 = _mm256_srai_epi32(x0, 8), r0 = _mm256_srai_epi32(y0, 8);
    const __m256i cs = _mm256_sub_epi32(_mm256_srai_epi32(x1, 8), c0);
    const __m256i rs = _mm256_sub_epi32(_mm256_srai_epi32(y1, 8), r0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(column + k), c0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(row + k), r0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(columnSpan + k), cs);
    _mm256_store_si256(reinterpret_cast<__m256i*>(rowSpan + k), rs);
    // First cell 256 − (start & 255), last end & 255, a middle one whole (1): a footprint of
    // two cells has its last coverage second and 0 third.
    auto coverages = [&](__m256i s, __m256i e, __m256i span, float (*w)[kQueueLength]) {
      const __m256i firstCover = _mm256_sub_epi32(whole, _mm256_and_si256(s, low));
      const __m256 first = _mm256_mul_ps(_mm256_cvtepi32_ps(firstCover), toPixels);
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

[[gnu::always_inline]] inline __m256i Points(const Fixed24Point* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The v (0x88: even) or h (0xDD: odd) halves of eight cells' (v, h) pairs, in cell order.
template <int kPick>
[[gnu::always_inline]] inline __m256i Halves(__m256i a, __m256i b) {
  const __m256 picked = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), kPick);
  return _mm256_permute4x64_epi64(_mm256_castps_si256(picked), 0xD8);
}

// Sizes are unsigned, as PlaceFootprint and the wide test take them.
[[gnu::always_inline]] inline __m256i AtMost(__m256i size, __m256i limit) {
  return _mm256_cmpeq_epi32(_mm256_min_epu32(size, limit), size);
}

// PlaceFootprint's widening on each side: (257 − min(size, 256)) >> 1.
[[gnu::always_inline]] inline __m256i Pad(__m256i size) {
  return _mm256_srli_epi32(_mm256_sub_epi32(_mm256_set1_epi32(257), _mm256_min_epu32(size, _mm256_set1_epi32(256))), 1);
}

// Cells x..x + 7 of a line, eight lanes at a time, as the line mixer takes them one by one:
// the footprints neither wide nor tall, inside the source once widened and touching 2 or 3
// pixels per axis are queued, widened; returns the mask of the others.
int QueueEight(const Fixed24Point* top, const Fixed24Point* bottom, int x, int32_t left, int32_t right, int32_t upper,
               int32_t lower, uint32_t wide, OpaqueQueue& q) {
  // The lowest and the highest (v, h) of the four corners of four cells, as CellEdges takes them.
  auto corners = [&](int at, __m256i& low, __m256i& high) {
    const __m256i t0 = Points(top + at), t1 = Points(top + at + 1);
    const __m256i b0 = Points(bottom + at), b1 = Points(bottom + at + 1);
    low = _mm256_min_epi32(_mm256_min_epi32(t0, b0), _mm256_min_epi32(t1, b1));
    high = _mm256_max_epi32(_mm256_max_epi32(t0, b0), _mm256_max_epi32(t1, b1));
  };
  __m256i lowA, highA, lowB, highB;
  corners(x, lowA, highA);
  corners(x + 4, lowB, highB);
  __m256i x0 = Halves<0xDD>(lowA, lowB), x1 = Halves<0xDD>(highA, highB);
  __m256i y0 = Halves<0x88>(lowA, lowB), y1 = Halves<0x88>(highA, highB);
  const __m256i sx = _mm256_sub_epi32(x1, x0), sy = _mm256_sub_epi32(y1, y0);
  const __m256i wideLimit = _mm256_set1_epi32(int32_t(wide));
  __m256i keep = _mm256_and_si256(AtMost(sx, wideLimit), AtMost(sy, wideLimit));
  const __m256i l = _mm256_set1_epi32(left), r = _mm256_set1_epi32(right);
  const __m256i t = _mm256_set1_epi32(upper), b = _mm256_set1_epi32(lower);
  // Meets the source: x0 < right, x1 ≥ left, y0 < bottom, y1 ≥ top.
  keep = _mm256_and_si256(keep, _mm256_and_si256(_mm256_cmpgt_epi32(r, x0), _mm256_cmpgt_epi32(b, y0)));
  keep = _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpgt_epi32(l, x1), _mm256_cmpgt_epi32(t, y1)), keep);
  // Widened, then wholly inside.
  const __m256i px = Pad(sx), py = Pad(sy);
  x0 = _mm256_sub_epi32(x0, px);
  x1 = _mm256_add_epi32(x1, px);
  y0 = _mm256_sub_epi32(y0, py);
  y1 = _mm256_add_epi32(y1, py);
  keep = _mm256_and_si256(keep, _mm256_and_si256(_mm256_cmpgt_epi32(r, x1), _mm256_cmpgt_epi32(b, y1)));
  keep = _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpgt_epi32(l, x0), _mm256_cmpgt_epi32(t, y0)), keep);
  // 2 or 3 cells per axis.
  const __m256i one = _mm256_set1_epi32(1);
  auto fewCells = [&](__m256i s, __m256i e) {
    return AtMost(_mm256_sub_epi32(_mm256_sub_epi32(_mm256_srai_epi32(e, 8), _mm256_srai_epi32(s, 8)), one), one);
  };
  keep = _mm256_and_si256(keep, _mm256_and_si256(fewCells(x0, x1), fewCells(y0, y1)));
  const int mask = _mm256_movemask_ps(_mm256_castsi256_ps(keep));
  const __m256i pack = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(kPack.lanes[mask])));
  auto put = [&](int32_t* to, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + q.count), _mm256_permutevar8x32_epi32(v, pack));
  };
  put(q.x0, x0);
  put(q.x1, x1);
  put(q.y0, y0);
  put(q.y1, y1);
  put(q.at, _mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
  q.count += __builtin_popcount(unsigned(mask));
  return ~mask & 0xFF;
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
    auto single = [&](int x) {
      const __m128i edges = CellEdges(top + x, bottom + x);
      const __m128i sizes = _mm_sub_epi32(_mm_shuffle_epi32(edges, 0xF5), edges);
      if (uint32_t(_mm_cvtsi128_si32(sizes)) > wide || uint32_t(_mm_extract_epi32(sizes, 2)) > wide) {
        MixFootprintEdges(edges, out[x]);
        return;
      }
      __m128i placed = edges;
      if (PlaceFootprint(placed) == FootprintPlace::kInside) {
        // Cells touched per axis less 1: 1 or 2 for the queued shapes.
        const __m128i cells = _mm_srai_epi32(placed, 8);
        const __m128i spans = _mm_sub_epi32(_mm_shuffle_epi32(cells, 0xF5), cells);
        if (uint32_t(_mm_cvtsi128_si32(spans)) - 1u <= 1u && uint32_t(_mm_extract_epi32(spans, 2)) - 1u <= 1u) {
          queue.Add(placed, x);
          return;
        }
      }
      out[x] = MixOpaqueFootprintEdges(edges);
    };
    int x = first;
    for (; x + 8 <= end; x += 8) {
      // The cells the eight leaves are mixed one by one (the same tests queue none of them).
      for (int others = QueueEight(top, bottom, x, mBoundLeft, mBoundRight, mBoundTop, mBoundBottom, wide, queue);
           others != 0; others &= others - 1) {
        single(x + __builtin_ctz(unsigned(others)));
      }
      if (queue.count > kQueueLength - 8) MixQueued(mRows.data(), queue, out);
    }
    for (; x < end; ++x) {
      single(x);
      if (queue.count == kQueueLength) MixQueued(mRows.data(), queue, out);
    }
    MixQueued(mRows.data(), queue, out);
    ComputeFirstRightVSpan(top[end], bottom[end]);
    return;
  }
#endif
  for (int x = first; x < end; ++x) {
    const __m128i edges = CellEdges(top + x, bottom + x);
    const __m128i sizes = _mm_sub_epi32(_mm_shuffle_epi32(edges, 0xF5), edges);
    const bool isWide = uint32_t(_mm_cvtsi128_si32(sizes)) > wide || uint32_t(_mm_extract_epi32(sizes, 2)) > wide;
    if (isWide) MixFootprintEdges(edges, out[x]);
    else out[x] = MixOpaqueFootprintEdges(edges);
  }
  ComputeFirstRightVSpan(top[end], bottom[end]);
}

#endif
