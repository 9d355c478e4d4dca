#include "pixelops/channel/ChannelSweep.h"

#include <cmath>

#include "pixelops/channel/RingSweep.h"

namespace ChannelSweep {

#if defined(KRV_BUILD_FLOAT)
namespace {

using namespace FourChannelBlur::detail;

constexpr long kAcrossRows = 8;  // two vectors of four rows in lock step: enough to hide the sums' latency

#include "platform/cpu/Avx2Begin.h"

// Sample x of four rows as the four lanes of pixel x, for x < width.
void Interleave(const float* const rows[4], Pix* out, long width) {
  long x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128 a = _mm_loadu_ps(rows[0] + x), b = _mm_loadu_ps(rows[1] + x);
    __m128 c = _mm_loadu_ps(rows[2] + x), d = _mm_loadu_ps(rows[3] + x);
    _MM_TRANSPOSE4_PS(a, b, c, d);
    _mm_storeu_ps(&out[x].alpha, a);
    _mm_storeu_ps(&out[x + 1].alpha, b);
    _mm_storeu_ps(&out[x + 2].alpha, c);
    _mm_storeu_ps(&out[x + 3].alpha, d);
  }
  for (; x < width; ++x) out[x] = Pix{{rows[0][x], rows[1][x], rows[2][x], rows[3][x]}};
}

// The lanes of pixels 0 .. width - 1 back to the rows; a null row is skipped.
void Deinterleave(const Pix* in, float* const rows[4], long width) {
  long x = 0;
  if (rows[0] && rows[1] && rows[2] && rows[3]) {
    for (; x + 4 <= width; x += 4) {
      __m128 a = _mm_loadu_ps(&in[x].alpha), b = _mm_loadu_ps(&in[x + 1].alpha);
      __m128 c = _mm_loadu_ps(&in[x + 2].alpha), d = _mm_loadu_ps(&in[x + 3].alpha);
      _MM_TRANSPOSE4_PS(a, b, c, d);
      _mm_storeu_ps(rows[0] + x, a);
      _mm_storeu_ps(rows[1] + x, b);
      _mm_storeu_ps(rows[2] + x, c);
      _mm_storeu_ps(rows[3] + x, d);
    }
  }
  for (; x < width; ++x)
    for (size_t l = 0; l < 4; ++l)
      if (rows[l]) rows[l][x] = Element(in[x], l);
}

// Rows first .. end - 1 (first on a block of eight) made by make across into the ring,
// through two interleaved rows of scratch, each result stored as keep(result).
template <BlurShape kShape, typename Keep>
void Across(const RingSweep& s, const RowQuadMaker& make, long width, const WideLanes& w, const Keep& keep,
            const ImageView& scratch, long first, long end) {
  const ImageView lanes = RowsFrom(scratch, 0), blurred = RowsFrom(scratch, 2);
  for (long y = first; y < end; y += kAcrossRows) {
    for (long q = 0; q < 2; ++q) {
      // Lanes past the last row blur a copy of it and are not kept.
      long rows[4];
      for (long l = 0; l < 4; ++l) rows[l] = std::min(y + 4 * q + l, end - 1);
      make(rows, lanes.PixelRow<Pix>(q), width);
    }
    BlockWide<kShape, 2>(RowLines{lanes, blurred, 0}, width, w, false, keep);
    for (long q = 0; q < 2; ++q) {
      float* out[4];
      for (long l = 0; l < 4; ++l) {
        const long row = y + 4 * q + l;
        out[l] = row < end ? reinterpret_cast<float*>(s.ring.Row(row % s.ringRows)) : nullptr;
      }
      Deinterleave(blurred.PixelRow<Pix>(q), out, width);
    }
  }
}

#include "platform/cpu/Avx2End.h"

WideLanes Uniform(BlurShape shape, float radius) {
  return Widen(PlanLanes(shape, FourChannelBlur::Radii{radius, radius, radius, radius}), shape);
}

}  // namespace

bool Blur(const ImageView& dst, const ImageView& src, BlurShape shape, float horizontal, float vertical, Host* host,
          bool useJobs) {
  if (!src.Holds(32) || dst.width != src.width || dst.height != src.height) return false;
  const RowQuadMaker interleave = [&src](const long (&rows)[4], Pix* lanes, long width) {
    const float* in[4];
    for (size_t l = 0; l < 4; ++l) in[l] = reinterpret_cast<const float*>(src.Row(rows[l]));
    Interleave(in, lanes, width);
  };
  return BlurMadeRows(dst, interleave, shape, horizontal, vertical, host, useJobs);
}

bool BlurMadeRows(const ImageView& dst, const RowQuadMaker& make, BlurShape shape, float horizontal, float vertical,
                  Host* host, bool useJobs) {
  if (!dst.Holds(32)) return false;
  if (!(horizontal >= kMinRadius) || !(vertical >= kMinRadius) || !std::isfinite(horizontal) ||
      !std::isfinite(vertical) || !CpuHasAvx2())
    return false;
  const WideLanes across = Uniform(shape, horizontal);
  RingSweep s;
  s.columns = (dst.width + 3) / 4;
  s.down = Uniform(shape, vertical);
  s.shape.height = dst.height;
  s.shape.whole = s.down.whole;
  s.shape.acrossBlock = kAcrossRows;
  s.shape.band = 128;  // sixteen blocks of rows across per band
  s.shape.slack = 1;
  s.dst = dst;
  s.tailLanes = dst.width - 4 * (s.columns - 1);
  s.stream = Aligned16(dst) && dst.width * dst.height * long(sizeof(float)) >= kSweepStreamBytes;
  const int groups = SweepGroups(useJobs);
  // Four rows of interleaved scratch per group: two of samples, two blurred.
  const RingStorage storage(s, 4L * groups, dst.width);
  const ImageView scratch = storage.Extra();
  auto run = [&](auto shapeTag, const auto& keep) {
    constexpr BlurShape kShape = decltype(shapeTag)::value;
    RunRingSweep<kShape>(s, host, useJobs, nullptr, [&](long first, long end, int g) {
      Across<kShape>(s, make, dst.width, across, keep, RowsFrom(scratch, 4L * g), first, end);
    });
  };
  // Box results lie within 0 .. 1, where sanitising changes nothing.
  if (shape == BlurShape::kBox)
    run(std::integral_constant<BlurShape, BlurShape::kBox>{}, StoreAsIs{});
  else
    run(std::integral_constant<BlurShape, BlurShape::kTriangle>{}, StoreForDown{_mm_setzero_ps()});
  return true;
}

#else

bool Blur(const ImageView&, const ImageView&, BlurShape, float, float, Host*, bool) { return false; }

bool BlurMadeRows(const ImageView&, const RowQuadMaker&, BlurShape, float, float, Host*, bool) { return false; }

#endif

}  // namespace ChannelSweep
