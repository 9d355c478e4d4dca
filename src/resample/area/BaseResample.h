#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE4_1__)
#include <immintrin.h>
#endif

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"
#include "resample/area/AlphaProbe.h"
#include "resample/area/SmallFootprint.h"
#include "resample/area/WeightedPixel.h"
#include "host/HostDependent.h"

class PixWorld;

// Where a footprint lies against the source rectangle.
enum class FootprintPlace { kOutside, kAcrossEdge, kInside };

// The source view every resampler samples, and exact area sampling over it.
//
// Positions and sizes are 24.8 fixed point: source pixel k covers [256k, 256k + 256). A
// footprint's colour is the coverage- and alpha-weighted mean of the source pixels it
// touches, with partial coverage at its edges; whatever lies outside the source rectangle
// counts as transparent area, so edges of mapped images come out anti-aliased.
//
// The accumulators and alpha estimates only read the source, so any number of threads may
// call them on one resampler. The cell mixer remembers the right edge of the cell it mixed
// last, so one resampler mixes the cells of one line at a time.
class BaseResample : public HostDependent {
 public:
  // Footprints wider or taller than this (25600 pixels) contribute nothing, and the
  // edge-aware walk accumulates at most kMaxWalkSize (256 pixels) in each direction.
  static constexpr uint32_t kMaxFootprint = 0x640000;
  static constexpr uint32_t kMaxWalkSize = 0x10000;

  // A source of another pixel depth (or without pixels) is sampled as an empty image.
  // lineLength is the destination line length; a second image replaces it with its width.
  BaseResample(Host* host, const PixWorld* source, const PixWorld* secondImage, bool ownsTables,
               uint32_t lineLength);
  ~BaseResample() override;
  BaseResample(const BaseResample&) = delete;
  BaseResample& operator=(const BaseResample&) = delete;

  // Remembers the vertical span of the first cell's left edge before a line is mixed.
  void ComputeFirstRightVSpan(Fixed24Point a, Fixed24Point b);

  // Adds the span [x, x + w) of one source row (row must be a source row).
  void AccumulatePixelSegmentEdge(const Pix* row, int32_t x, int32_t w, WeightedPixel& sum) const;
  // Adds the footprint [x, x + w) x [y, y + h), honouring the source alpha, or taking every
  // pixel inside as opaque. Parts outside the source add area only.
  void AccumulatePixelAreaEdge(int32_t x, uint32_t w, int32_t y, uint32_t h, WeightedPixel& sum) const;
  void AccumulateOpaquePixelAreaEdge(int32_t x, uint32_t w, int32_t y, uint32_t h, WeightedPixel& sum) const;

  // The pixel of the footprint [x0, x1] x [y0, y1]: classified against the source rectangle,
  // widened to at least one pixel, accumulated, finished. Footprints inside the source that
  // touch at most 3 x 3 pixels take an inlined direct path with the general path's results.
  Pix MixFootprint(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  // The same pixel through the general paths only (the reference of the small-footprint path).
  Pix MixFootprintGeneral(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  // The pixel of a footprint that PrepareFootprint found inside the source, every pixel taken
  // as opaque: the general opaque walk's pixel with alpha full. Footprints that touch at most
  // 4 x 4 pixels take an inlined direct path with the same results bit for bit.
  Pix MixOpaqueInside(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  // The same through the general walk only.
  Pix MixOpaqueInsideGeneral(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  // The opaque pixel of a widened footprint across the source's edge: the part outside counts
  // as transparent area.
  Pix MixOpaqueAcross(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  // Classifies the footprint against the source rectangle (inside tells whether it lies
  // wholly inside) and widens it to at least one pixel; false when it misses the source.
  bool PrepareFootprint(int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1, bool& inside) const;
#if defined(__SSE4_1__)
  // The same for the edges (x0, x1, y0, y1) in one vector, and the pixel of such edges.
  FootprintPlace PlaceFootprint(__m128i& edges) const;
  // Writes the pixel into out rather than returning it: a returned pixel leaves the vector
  // registers for the general ones and back on its way to the caller's pixel, which costs
  // the small path more than its sums.
  void MixFootprintEdges(__m128i edges, Pix& out) const;
  // The small path of a footprint inside, widened, that touches 2 or 3 cells per axis.
  void MixSmallInside(__m128i edges, __m128i cells, Pix& out) const;
  // The pixel of such edges with every source pixel taken as opaque: MixOpaqueInside inside,
  // MixOpaqueAcross across the edge.
  Pix MixOpaqueFootprintEdges(__m128i edges) const;
  static __m128i CellEdges(const Fixed24Point* top, const Fixed24Point* bottom);
  // The pixels [first, end) of a line of cells (corners as MixCellLine takes them) with every
  // source pixel taken as opaque: MixOpaqueFootprintEdges of each cell's footprint, or
  // MixFootprintEdges where it is wider or taller than WideLimit. Leaves the remembered span
  // as the cell mixer leaves it.
  void MixOpaqueCellLine(const Fixed24Point* top, const Fixed24Point* bottom, int first, int end, Pix* out);
#endif
  // The pixel of one mapped cell from its four corners (the cell's bounding box, its left edge
  // taken from the previous cell's right edge). Cells of a line go left to right.
  void MixPixelNoMotionBlurComposite(Fixed24Point topLeft, Fixed24Point topRight, Fixed24Point bottomLeft,
                                     Fixed24Point bottomRight, Pix& out);
  // The footprint of that cell, remembering its right edge for the next cell.
  void CellFootprint(Fixed24Point topLeft, Fixed24Point topRight, Fixed24Point bottomLeft, Fixed24Point bottomRight,
                     int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1);
  // The pixels [first, end) of a line of cells as MixPixelNoMotionBlurComposite mixes them
  // left to right from ComputeFirstRightVSpan on the first cell's left edge: cell x has the
  // corners top[x], top[x + 1], bottom[x] and bottom[x + 1].
  void MixCellLine(const Fixed24Point* top, const Fixed24Point* bottom, int first, int end, Pix* out);

  // Alpha coverage of the box [x0, x1) x [y0, y1), in 1/65536 square pixel (alpha as a
  // fraction of full).
  virtual void AccumulateAlphaPointsInSource(int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                                             WeightedAlpha& sum) const;
  // Mean alpha of a large box estimated from a regular subset of its rows, columns or both.
  virtual float MixOneBigBoxAlphaSubSample(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1, uint32_t h,
                                           int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                           int32_t fullBottom) const;
  virtual float MixOneTallBoxAlphaSubSample(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1, uint32_t h,
                                            int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                            int32_t fullBottom) const;
  virtual float MixOneWideBoxAlphaSubSample(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1, uint32_t h,
                                            int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                            int32_t fullBottom) const;

  // For a source that does not change while this resampler samples it: whether each source
  // row is wholly opaque is then found once and kept, and the float build sums the cells of
  // footprints over opaque rows without weighting each by its alpha (the same bits, fewer
  // operations). Call before sampling starts.
  void KeepRowOpacity();
  // Whether every pixel of rows r0 .. r1 has alpha exactly full, once KeepRowOpacity was
  // called (false before, and for rows outside the source). Each row is looked at once, by
  // whichever thread asks first.
  bool RowsOpaque(int32_t r0, int32_t r1) const;

  const PixWorld* GetSource() const { return mSource; }
  const PixWorld* GetSecondImage() const { return mSecondImage; }
  const Pix* Row(int32_t y) const { return mRows[y]; }
  const AlphaProbe* GetAlphaProbe() const { return mAlphaProbe.get(); }
  int32_t BoundLeft() const { return mBoundLeft; }
  int32_t BoundTop() const { return mBoundTop; }
  int32_t BoundRight() const { return mBoundRight; }
  int32_t BoundBottom() const { return mBoundBottom; }
  int32_t PixelWidth() const { return mPixelWidth; }
  int32_t PixelHeight() const { return mPixelHeight; }
  uint32_t LineLength() const { return mLineLength; }
  int32_t LineCount() const { return mLineCount; }
  uint32_t WideLimit() const { return mWideLimit; }
  uint32_t SubsampleUnit() const { return mSubsampleUnit; }
  int32_t SpanTop() const { return mSpanTop; }
  int32_t SpanBottom() const { return mSpanBottom; }
  bool IsOpaque() const { return mOpaque; }
  void SetOpaque(bool opaque) { mOpaque = opaque; }

 protected:
  template <bool kOpaque>
  void AccumulateSegment(const Pix* row, int32_t x, int32_t w, WeightedPixel& sum) const;
  template <bool kOpaque>
  void AccumulateArea(int32_t x, uint32_t w, int32_t y, uint32_t h, WeightedPixel& sum) const;
  // The direct path of a footprint wholly inside the source, and the edge-aware walk.
  Pix MixInside(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
#if defined(KRV_BUILD_FLOAT)
  template <bool kOpaque>
  Pix MixInsideRows(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
#endif
  Pix MixEdge(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  float AlphaFraction(int32_t row, int32_t column) const;

  const PixWorld* mSource = nullptr;
  const PixWorld* mSecondImage = nullptr;
  bool mOwnsTables = false;
  std::vector<const Pix*> mRows;
  std::ptrdiff_t mRowStride = 0;  // bytes from one source row to the next
  int32_t mBoundLeft = 0;
  int32_t mBoundTop = 0;
  int32_t mBoundRight = 0;
  int32_t mBoundBottom = 0;
  int32_t mLastRight = -1;
  int32_t mLastBottom = -1;
  uint32_t mLineLength = 0;
  int32_t mLineCount = -1;
  int32_t mPixelLeft = 0;
  int32_t mPixelTop = 0;
  int32_t mPixelWidth = 0;
  int32_t mPixelHeight = 0;
  int32_t mPixelRight = -1;
  int32_t mPixelBottom = -1;
  int32_t mSpanBottom = 0;
  int32_t mSpanTop = 0;
  std::unique_ptr<AlphaProbe> mAlphaProbe;
  mutable std::unique_ptr<std::atomic<uint8_t>[]> mRowOpacity;  // per row: 0 not looked at, 1 opaque, 2 not
  uint32_t mWideLimit = 0;
  uint32_t mSubsampleUnit = 0;
  bool mOpaque = false;
};

// end − start of a footprint edge pair (end ≥ start), without signed overflow.
inline uint32_t FootprintSize(int32_t start, int32_t end) {
  return static_cast<uint32_t>(end) - static_cast<uint32_t>(start);
}

#if defined(__SSE4_1__)

// Inline: the samplers call it once per destination pixel. Both tests and the widening run on
// all four edges at once.
[[gnu::always_inline]] inline FootprintPlace BaseResample::PlaceFootprint(__m128i& edges) const {
  // Meets the source: x0 < right, x1 ≥ left, y0 < bottom, y1 ≥ top.
  const __m128i far = _mm_setr_epi32(mBoundRight, mBoundLeft, mBoundBottom, mBoundTop);
  if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(edges, far))) != 0b0101) return FootprintPlace::kOutside;
  // Footprints narrower or lower than one pixel grow symmetrically to at least one pixel:
  // by (257 − size) >> 1 on each side, which is 0 from a size of 256 on. Sizes are unsigned:
  // a box between cells without a source point spans the whole 32-bit range.
  const __m128i sizes = _mm_sub_epi32(_mm_shuffle_epi32(edges, 0xF5), _mm_shuffle_epi32(edges, 0xA0));
  const __m128i pad = _mm_srli_epi32(_mm_sub_epi32(_mm_set1_epi32(257), _mm_min_epu32(sizes, _mm_set1_epi32(256))), 1);
  edges = _mm_add_epi32(edges, _mm_sign_epi32(pad, _mm_setr_epi32(-1, 1, -1, 1)));
  // Wholly inside, widened: x0 ≥ left, x1 < right, y0 ≥ top, y1 < bottom.
  const __m128i near = _mm_setr_epi32(mBoundLeft, mBoundRight, mBoundTop, mBoundBottom);
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(edges, near))) == 0b1010 ? FootprintPlace::kInside
                                                                                   : FootprintPlace::kAcrossEdge;
}

inline bool BaseResample::PrepareFootprint(int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1, bool& inside) const {
  __m128i edges = _mm_setr_epi32(x0, x1, y0, y1);
  const FootprintPlace place = PlaceFootprint(edges);
  if (place == FootprintPlace::kOutside) return false;
  x0 = _mm_cvtsi128_si32(edges);
  x1 = _mm_extract_epi32(edges, 1);
  y0 = _mm_extract_epi32(edges, 2);
  y1 = _mm_extract_epi32(edges, 3);
  inside = place == FootprintPlace::kInside;
  return true;
}

// The small path of a footprint inside the source, widened, that touches 2 or 3 cells per axis
// (cells: its edges' cells).
[[gnu::always_inline]] inline void BaseResample::MixSmallInside(__m128i edges, __m128i cells, Pix& out) const {
  const __m128i spans = _mm_sub_epi32(_mm_shuffle_epi32(cells, 0xF5), _mm_shuffle_epi32(cells, 0xA0));
  // Bit 0: three columns; bit 2: three rows.
  const int three = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(spans, _mm_set1_epi32(2)))) & 0b0101;
  const Pix* const* table = mRows.data();
#if defined(KRV_BUILD_FLOAT)
  const int32_t c0 = _mm_cvtsi128_si32(cells), r0 = _mm_extract_epi32(cells, 2);
  bool done;
  switch (three) {
    case 0b0000: done = smallfootprint::MixSmallInside<2, 2>(table, mRowStride, edges, c0, r0, out); break;
    case 0b0100: done = smallfootprint::MixSmallInside<2, 3>(table, mRowStride, edges, c0, r0, out); break;
    case 0b0001: done = smallfootprint::MixSmallInside<3, 2>(table, mRowStride, edges, c0, r0, out); break;
    default: done = smallfootprint::MixSmallInside<3, 3>(table, mRowStride, edges, c0, r0, out); break;
  }
  if (!done) {
    out = MixInside(_mm_cvtsi128_si32(edges), _mm_extract_epi32(edges, 1), _mm_extract_epi32(edges, 2),
                    _mm_extract_epi32(edges, 3));
  }
#else
  const int32_t x0 = _mm_cvtsi128_si32(edges), x1 = _mm_extract_epi32(edges, 1);
  const int32_t y0 = _mm_extract_epi32(edges, 2), y1 = _mm_extract_epi32(edges, 3);
  switch (three) {
    case 0b0000: out = smallfootprint::MixInside<2, 2>(table, mRowStride, x0, x1, y0, y1); break;
    case 0b0100: out = smallfootprint::MixInside<2, 3>(table, mRowStride, x0, x1, y0, y1); break;
    case 0b0001: out = smallfootprint::MixInside<3, 2>(table, mRowStride, x0, x1, y0, y1); break;
    default: out = smallfootprint::MixInside<3, 3>(table, mRowStride, x0, x1, y0, y1); break;
  }
#endif
}

[[gnu::always_inline]] inline void BaseResample::MixFootprintEdges(__m128i edges, Pix& out) const {
  // Nearly every footprint of a warp is one to two pixels wide and high and lies inside the
  // source: it needs no widening and touches 2 or 3 cells per axis. Sizes between 256 and 511
  // and the edges in order and inside (x0 ≤ x1, y0 ≤ y1, x0 ≥ left, x1 < right, y0 ≥ top,
  // y1 < bottom) tell it in one pass, before the classification of every other footprint. (In
  // order: a far position converts to the lowest integer, and an edge there after one just
  // below 2^31 would give a small size.)
  const __m128i ends = _mm_shuffle_epi32(edges, 0xF5);  // (x1, x1, y1, y1)
  const __m128i sizes = _mm_sub_epi32(ends, _mm_shuffle_epi32(edges, 0xA0));
  const __m128i oneToTwo = _mm_cmpeq_epi32(_mm_srli_epi32(sizes, 8), _mm_set1_epi32(1));
  const __m128i near = _mm_setr_epi32(mBoundLeft, mBoundRight, mBoundTop, mBoundBottom);
  const int reversed = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(edges, ends))) & 0b0101;
  if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(edges, near))) == 0b1010 &&
      _mm_movemask_ps(_mm_castsi128_ps(oneToTwo)) == 0b1111 && reversed == 0) {
    MixSmallInside(edges, _mm_srai_epi32(edges, 8), out);
    return;
  }
  const FootprintPlace place = PlaceFootprint(edges);
  if (place == FootprintPlace::kOutside) {
    out = Pix::Transparent;
    return;
  }
  const int32_t x0 = _mm_cvtsi128_si32(edges), x1 = _mm_extract_epi32(edges, 1);
  const int32_t y0 = _mm_extract_epi32(edges, 2), y1 = _mm_extract_epi32(edges, 3);
  if (place == FootprintPlace::kAcrossEdge) {
    out = MixEdge(x0, x1, y0, y1);
    return;
  }
  // Cells touched per axis less 2, (c1 − c0 − 1, the same, r1 − r0 − 1, the same), is 0 or 1
  // for a small footprint; a reversed footprint, which no caller makes, wraps around and is
  // not small.
  const __m128i cells = _mm_srai_epi32(edges, 8);
  const __m128i spans = _mm_sub_epi32(_mm_shuffle_epi32(cells, 0xF5), _mm_shuffle_epi32(cells, 0xA0));
  const __m128i extra = _mm_and_si128(_mm_sub_epi32(spans, _mm_set1_epi32(1)), _mm_set1_epi32(-2));
  if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(extra, _mm_setzero_si128()))) == 0b1111) {
    MixSmallInside(edges, cells, out);
    return;
  }
  out = MixInside(x0, x1, y0, y1);
}

inline Pix BaseResample::MixFootprint(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  Pix out;
  MixFootprintEdges(_mm_setr_epi32(x0, x1, y0, y1), out);
  return out;
}

// The bounding box (x0, x1, y0, y1) of the cell with the top corners top[0], top[1] and the
// bottom corners bottom[0], bottom[1]. Along a line it is the cell mixer's footprint: the
// remembered right edge of the cell before is this cell's left edge.
inline __m128i BaseResample::CellEdges(const Fixed24Point* top, const Fixed24Point* bottom) {
  // (v, h) of the left corner, then of the right one.
  const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
  __m128i low = _mm_min_epi32(t, b), high = _mm_max_epi32(t, b);
  low = _mm_min_epi32(low, _mm_shuffle_epi32(low, 0x4E));
  high = _mm_max_epi32(high, _mm_shuffle_epi32(high, 0x4E));
  // (low v, high v, low h, high h), halves swapped into (x0, x1, y0, y1).
  return _mm_shuffle_epi32(_mm_unpacklo_epi32(low, high), 0x4E);
}

inline void BaseResample::MixCellLine(const Fixed24Point* top, const Fixed24Point* bottom, int first, int end,
                                      Pix* out) {
  if (first >= end) return;
  for (int x = first; x < end; ++x) MixFootprintEdges(CellEdges(top + x, bottom + x), out[x]);
  ComputeFirstRightVSpan(top[end], bottom[end]);  // the right edge of the last cell, as the mixer leaves it
}

#else

// Inline: the samplers call it once per destination pixel.
inline bool BaseResample::PrepareFootprint(int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1, bool& inside) const {
  inside = x1 < mBoundRight && x0 >= mBoundLeft && y1 < mBoundBottom && y0 >= mBoundTop;
  if (!inside && !(x1 >= mBoundLeft && x0 < mBoundRight && y1 >= mBoundTop && y0 < mBoundBottom)) return false;
  // Footprints narrower or lower than one pixel grow symmetrically to at least one pixel.
  // Sizes in unsigned arithmetic: a box between cells without a source point spans the
  // whole 32-bit range.
  if (FootprintSize(x0, x1) <= 255u) {
    const int32_t pad = (257 - (x1 - x0)) >> 1;
    x0 -= pad;
    x1 += pad;
    if (x0 < mBoundLeft || x1 >= mBoundRight) inside = false;
  }
  if (FootprintSize(y0, y1) <= 255u) {
    const int32_t pad = (257 - (y1 - y0)) >> 1;
    y0 -= pad;
    y1 += pad;
    if (y0 < mBoundTop || y1 >= mBoundBottom) inside = false;
  }
  return true;
}

inline void BaseResample::MixCellLine(const Fixed24Point* top, const Fixed24Point* bottom, int first, int end,
                                      Pix* out) {
  if (first >= end) return;
  ComputeFirstRightVSpan(top[first], bottom[first]);
  for (int x = first; x < end; ++x) MixPixelNoMotionBlurComposite(top[x], top[x + 1], bottom[x], bottom[x + 1], out[x]);
}

inline Pix BaseResample::MixFootprint(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  bool inside = false;
  if (!PrepareFootprint(x0, x1, y0, y1, inside)) return Pix::Transparent;
  if (!inside) return MixEdge(x0, x1, y0, y1);
  // Cells touched per axis, less 2 (a widened footprint touches at least 2); a reversed
  // footprint, which no caller makes, wraps around and takes the general path.
  const uint32_t columns = uint32_t((x1 >> 8) - (x0 >> 8)) - 1u, rows = uint32_t((y1 >> 8) - (y0 >> 8)) - 1u;
  if (columns <= 1 && rows <= 1) {
    const Pix* const* table = mRows.data();
    switch (columns * 2 + rows) {
      case 0: return smallfootprint::MixInside<2, 2>(table, mRowStride, x0, x1, y0, y1);
      case 1: return smallfootprint::MixInside<2, 3>(table, mRowStride, x0, x1, y0, y1);
      case 2: return smallfootprint::MixInside<3, 2>(table, mRowStride, x0, x1, y0, y1);
      default: return smallfootprint::MixInside<3, 3>(table, mRowStride, x0, x1, y0, y1);
    }
  }
  return MixInside(x0, x1, y0, y1);
}

#endif

// Inlined into the line mixers: the shape switch then costs next to nothing.
[[gnu::always_inline]] inline Pix BaseResample::MixOpaqueInside(int32_t x0, int32_t x1, int32_t y0,
                                                                int32_t y1) const {
  // Cells touched per axis, less 2 (a widened footprint touches at least 2).
  const uint32_t columns = uint32_t((x1 >> 8) - (x0 >> 8)) - 1u, rows = uint32_t((y1 >> 8) - (y0 >> 8)) - 1u;
  if (columns <= 2 && rows <= 2) {
    const Pix* const* table = mRows.data();
    switch (columns * 3 + rows) {
      case 0: return smallfootprint::MixOpaqueInside<2, 2>(table, mRowStride, x0, x1, y0, y1);
      case 1: return smallfootprint::MixOpaqueInside<2, 3>(table, mRowStride, x0, x1, y0, y1);
      case 2: return smallfootprint::MixOpaqueInside<2, 4>(table, mRowStride, x0, x1, y0, y1);
      case 3: return smallfootprint::MixOpaqueInside<3, 2>(table, mRowStride, x0, x1, y0, y1);
      case 4: return smallfootprint::MixOpaqueInside<3, 3>(table, mRowStride, x0, x1, y0, y1);
      case 5: return smallfootprint::MixOpaqueInside<3, 4>(table, mRowStride, x0, x1, y0, y1);
      case 6: return smallfootprint::MixOpaqueInside<4, 2>(table, mRowStride, x0, x1, y0, y1);
      case 7: return smallfootprint::MixOpaqueInside<4, 3>(table, mRowStride, x0, x1, y0, y1);
      default: return smallfootprint::MixOpaqueInside<4, 4>(table, mRowStride, x0, x1, y0, y1);
    }
  }
  return MixOpaqueInsideGeneral(x0, x1, y0, y1);
}

#if defined(__SSE4_1__)
[[gnu::always_inline]] inline Pix BaseResample::MixOpaqueFootprintEdges(__m128i edges) const {
  const FootprintPlace place = PlaceFootprint(edges);
  if (place == FootprintPlace::kOutside) return Pix::Transparent;
  const int32_t x0 = _mm_cvtsi128_si32(edges), x1 = _mm_extract_epi32(edges, 1);
  const int32_t y0 = _mm_extract_epi32(edges, 2), y1 = _mm_extract_epi32(edges, 3);
  return place == FootprintPlace::kInside ? MixOpaqueInside(x0, x1, y0, y1) : MixOpaqueAcross(x0, x1, y0, y1);
}
#endif
