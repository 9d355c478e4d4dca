#include "pixelops/convolve/FloatTapPasses.h"

#if defined(KRV_BUILD_FLOAT)

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pixelops/convolve/ConvolveJobs.h"
#include "pixelops/convolve/SteppedConvolution.h"
#include "pixelops/convolve/TapKernels.h"

namespace FloatTapPasses {

namespace {

// A tile keeps one line of its width per vertical tap: this many bytes stay in a core's
// second-level cache beside the rows being read and written.
constexpr long kTileCacheBytes = 640 * 1024;
constexpr long kMaxTilePixels = 256;
constexpr long kMinTilePixels = 16;
// Units a pass aims for at most (the groups of the job queue), so sixteen workers end close
// together.
constexpr long kTargetUnits = 64;
constexpr int kCheckEvery = 32;
// Rows ahead of the one being read whose pixels are asked for.
constexpr long kPrefetchRows = 4;

// Direct access to a world's rows without a virtual call per row.
struct Rows {
  uint8_t* base;
  long rowBytes;
  explicit Rows(const PixWorld& w) : base(static_cast<uint8_t*>(w.GetBaseAddress())), rowBytes(w.GetRowBytes()) {}
  PixFloat* operator[](long y) const { return reinterpret_cast<PixFloat*>(base + y * rowBytes); }
};

// One direction's kernel: float taps (exact small integers) and 1 / divisor per position
// along lines of `length`, the taps inside the line making the divisor.
struct Direction {
  std::vector<float> taps;
  long centre = 0;
  std::vector<float> padded;   // the taps with three zeros on either side
  std::vector<float> inverse;  // per position along the line
  Direction(const SteppedConvolution& c, long length) : taps(c.Taps().begin(), c.Taps().end()), centre(c.Centre()) {
    padded.assign(3, 0.0f);
    padded.insert(padded.end(), taps.begin(), taps.end());
    padded.insert(padded.end(), 3, 0.0f);
    inverse.resize(size_t(std::max(length, 0L)));
    for (long a = 0; a < length; ++a) {
      const long inside = c.InsideSum(a, length);
      inverse[size_t(a)] = 1.0f / float(inside == 0 ? 1 : inside);
    }
  }
  long Count() const { return long(taps.size()); }
};

// Positions first .. first + count - 1 of a row of `width` pixels as four floats each, zero
// outside the row: alpha and alpha-weighted colours (better) or the colours alone.
void Prepare(const PixFloat* row, long first, long count, long width, bool better, float* out) {
  const long inFirst = std::clamp(first, 0L, width), inEnd = std::clamp(first + count, inFirst, width);
  const long before = std::min(inFirst - first, count);
  std::fill(out, out + 4 * before, 0.0f);
  if (inEnd > inFirst)
    TapKernels::PrepareLine(reinterpret_cast<const float*>(row + inFirst), inEnd - inFirst, better, out + 4 * before);
  const long after = count - before - (inEnd - inFirst);
  std::fill(out + 4 * (count - after), out + 4 * count, 0.0f);
}

// Asks for a row's pixels first .. first + count - 1 (within the row) ahead of their use: the
// tiles read short runs of rows a page or more apart, which the processor does not foresee.
void Prefetch(const PixFloat* row, long first, long count, long width) {
  const long from = std::clamp(first, 0L, width), to = std::clamp(first + count, from, width);
  const char* p = reinterpret_cast<const char*>(row + from);
  for (long b = 0; b < (to - from) * long(sizeof(PixFloat)); b += 64) __builtin_prefetch(p + b);
}

void Finish(const float* sums, const float* scale, bool perPixel, long count, bool better, PixFloat* out,
            bool stream = false) {
  TapKernels::FinishLine(sums, scale, perPixel, count, better, reinterpret_cast<float*>(out), stream);
}

// Floats on a 64-byte boundary, kept by their thread from one use to the next.
class AlignedFloats {
 public:
  float* Get(long count) {
    mStorage.resize(size_t(count) + 16);
    const auto at = (reinterpret_cast<uintptr_t>(mStorage.data()) + 63) & ~uintptr_t(63);
    return reinterpret_cast<float*>(at);
  }

 private:
  std::vector<float> mStorage;
};

// The horizontal sums of a row over output columns x0 .. x0 + pixels - 1, times `scale` per
// column when given.
void HorizontalLine(const Direction& h, const PixFloat* row, long width, long x0, long pixels, bool better,
                    const float* scale, float* out) {
  thread_local AlignedFloats padded;
  const long n = h.Count();
  float* in = padded.Get(4 * (pixels + n - 1));
  Prepare(row, x0 - h.centre, pixels + n - 1, width, better, in);
  TapKernels::ConvolveAlong(in, h.taps.data(), int(n), pixels, scale, out);
}

// A vertical tile: output rows y0 .. y1 - 1 of columns x0 .. x0 + pixels - 1 from the lines
// produce(row, line) gives for the source rows their taps reach, kept in a ring of one line
// per tap.
struct Tile {
  long x0, pixels, y0, y1;
};

template <class Produce>
void RenderTile(const Direction& v, long height, const Tile& tile, bool better, const Rows& out, bool stream,
                const Produce& produce) {
  constexpr long kRows = TapKernels::kAcrossRows;
  thread_local AlignedFloats ringStore, sumStore, zeroStore;
  thread_local std::vector<const float*> lines;
  // Lines start on cache lines, so a block of sixteen floats is one cache line.
  const long n = v.Count(), floats = 4 * tile.pixels, stride = (floats + 15) / 16 * 16, slots = n + kRows - 1;
  float* const ring = ringStore.Get(slots * stride);
  float* const sums = sumStore.Get(kRows * stride);
  float* const zero = zeroStore.Get(stride);
  std::fill(zero, zero + floats, 0.0f);
  lines.resize(size_t(slots));
  float* const outputs[kRows] = {sums, sums + stride, sums + 2 * stride, sums + 3 * stride};
  // Rows outside the image, and rows only outputs past the tile would use, read as zero.
  const long rowEnd = std::min(height, tile.y1 - v.centre + n - 1);
  long next = std::max(0L, tile.y0 - v.centre);
  for (long y = tile.y0; y < tile.y1; y += kRows) {
    const long top = y - v.centre;  // the source row under tap 0 of output y
    for (long i = 0; i < slots; ++i) {
      const long r = top + i;
      if (r < 0 || r >= rowEnd) {
        lines[size_t(i)] = zero;
        continue;
      }
      for (; next <= r; ++next) produce(next, ring + (next % slots) * stride);
      lines[size_t(i)] = ring + (r % slots) * stride;
    }
    TapKernels::ConvolveAcross(lines.data(), v.padded.data(), int(n), floats, outputs);
    for (long r = 0; r < std::min(kRows, tile.y1 - y); ++r)
      Finish(outputs[r], &v.inverse[size_t(y + r)], false, tile.pixels, better, out[y + r] + tile.x0, stream);
  }
  if (stream) TapKernels::EndStreaming();
}

// The widest tile whose ring of lines for a vertical kernel of n taps stays in the cache.
long TileWidth(long n) { return std::clamp(kTileCacheBytes / (n * 16) / 8 * 8, kMinTilePixels, kMaxTilePixels); }

// Tiles of columns x0 .. x1 - 1 and rows y0 .. y1 - 1 for a vertical kernel of n taps: as
// wide as the cache allows, split into bands of rows when there are too few for the workers
// (a band's horizontal lines above and below are computed again, so bands stay tall).
std::vector<Tile> Tiles(long x0, long x1, long y0, long y1, long n, bool recomputesAbove) {
  long width = TileWidth(n);
  const long columns = (x1 - x0 + width - 1) / width;
  width = (x1 - x0 + columns - 1) / columns;
  long bands = std::max(1L, kTargetUnits / columns);
  const long minBand = recomputesAbove ? std::max(32L, 4 * (n - 1)) : 32L;
  bands = std::max(1L, std::min(bands, (y1 - y0) / minBand));
  std::vector<Tile> tiles;
  for (long b = 0; b < bands; ++b) {
    const long top = y0 + (y1 - y0) * b / bands, bottom = y0 + (y1 - y0) * (b + 1) / bands;
    for (long x = x0; x < x1; x += width) tiles.push_back({x, std::min(width, x1 - x), top, bottom});
  }
  return tiles;
}

struct Span {
  long a0, a1, b0, b1;  // along the pass a0 .. a1 - 1, across b0 .. b1 - 1
};

// The area of a pass within both worlds (positions along it, lines across it).
Span Clip(const ShortRect& area, const PixWorld& source, const PixWorld& destination, bool vertical) {
  const long width = std::min(source.GetWidth(), destination.GetWidth());
  const long height = std::min(source.GetHeight(), destination.GetHeight());
  const long top = std::max<long>(area.top, 0), bottom = std::min<long>(area.bottom, height);
  const long left = std::max<long>(area.left, 0), right = std::min<long>(area.right, width);
  return vertical ? Span{top, bottom, left, right} : Span{left, right, top, bottom};
}

// Outputs of more bytes than the last-level cache holds go straight to memory: they would
// only push the rows still being read out of the caches.
constexpr long kStreamBytes = 48L << 20;
bool Streams(const Span& s) { return (s.a1 - s.a0) * (s.b1 - s.b0) * long(sizeof(PixFloat)) > kStreamBytes; }

bool Overlap(const PixWorld& a, const PixWorld& b) {
  const auto* pa = static_cast<const uint8_t*>(a.GetBaseAddress());
  const auto* pb = static_cast<const uint8_t*>(b.GetBaseAddress());
  const long sizeA = a.GetRowBytes() * a.GetHeight(), sizeB = b.GetRowBytes() * b.GetHeight();
  return pa < pb + sizeB && pb < pa + sizeA;
}

}  // namespace

bool RenderPass(Host* host, const SteppedConvolution& convolution, const PixWorld& source, const PixWorld& destination,
                bool vertical) {
  const Span s = Clip(convolution.Area(), source, destination, vertical);
  if (s.a1 <= s.a0 || s.b1 <= s.b0 || convolution.Taps().empty()) return false;
  const bool better = convolution.BetterAlpha();
  const Rows in(source), out(destination);
  const long width = source.GetWidth(), height = source.GetHeight();
  if (!vertical) {
    const Direction h(convolution, width);
    const bool stream = Streams(s);
    return Convolve::RunUnits(host, s.b1 - s.b0, SteppedConvolution::kMaxGroups, kCheckEvery, [&](long unit) {
      thread_local AlignedFloats sumStore;
      const long y = s.b0 + unit, pixels = s.a1 - s.a0;
      float* const sums = sumStore.Get(4 * pixels);
      HorizontalLine(h, in[y], width, s.a0, pixels, better, nullptr, sums);
      Finish(sums, &h.inverse[size_t(s.a0)], true, pixels, better, out[y] + s.a0, stream);
      if (stream) TapKernels::EndStreaming();
    });
  }
  const Direction v(convolution, height);
  const std::vector<Tile> tiles = Tiles(s.b0, s.b1, s.a0, s.a1, v.Count(), false);
  const bool stream = Streams(s);
  return Convolve::RunUnits(host, long(tiles.size()), SteppedConvolution::kMaxGroups, 1, [&](long unit) {
    const Tile& tile = tiles[size_t(unit)];
    RenderTile(v, height, tile, better, out, stream, [&](long row, float* line) {
      if (row + kPrefetchRows < height) Prefetch(in[row + kPrefetchRows], tile.x0, tile.pixels, width);
      Prepare(in[row] + tile.x0, 0, tile.pixels, tile.pixels, better, line);
    });
  });
}

std::optional<bool> RenderPair(Host* host, const SteppedConvolution& horizontal, const SteppedConvolution& vertical,
                               const PixWorld& source, const PixWorld& destination) {
  if (horizontal.BetterAlpha() != vertical.BetterAlpha() || horizontal.Declines() || vertical.Declines())
    return std::nullopt;
  if (!source.GetBaseAddress() || !destination.GetBaseAddress() || Overlap(source, destination)) return std::nullopt;
  // A kernel of zeros writes nothing in either pass.
  if (horizontal.StepCount() == 0 || vertical.StepCount() == 0) return std::nullopt;
  const long width = source.GetWidth(), height = source.GetHeight();
  // The horizontal pass writes an image of the source's size; the vertical one reads it.
  const Span hs = Clip(horizontal.Area(), source, source, false);
  const Span vs = Clip(vertical.Area(), source, destination, true);
  if (vs.a1 <= vs.a0 || vs.b1 <= vs.b0) return false;
  const long n = long(vertical.Taps().size()), c = vertical.Centre();
  const long rowsFrom = std::max(0L, vs.a0 - c), rowsTo = std::min(height, vs.a1 - c + n - 1);
  if (hs.a0 > vs.b0 || hs.a1 < vs.b1 || hs.b0 > rowsFrom || hs.b1 < rowsTo) return std::nullopt;

  const bool better = vertical.BetterAlpha();
  const Rows in(source), out(destination);
  const Direction h(horizontal, width), v(vertical, height);
  const std::vector<Tile> tiles = Tiles(vs.b0, vs.b1, vs.a0, vs.a1, n, true);
  const bool stream = Streams(vs);
  return Convolve::RunUnits(host, long(tiles.size()), SteppedConvolution::kMaxGroups, 1, [&](long unit) {
    const Tile& tile = tiles[size_t(unit)];
    RenderTile(v, height, tile, better, out, stream, [&](long row, float* line) {
      if (row + kPrefetchRows < height)
        Prefetch(in[row + kPrefetchRows], tile.x0 - h.centre, tile.pixels + h.Count() - 1, width);
      HorizontalLine(h, in[row], width, tile.x0, tile.pixels, better, &h.inverse[size_t(tile.x0)], line);
    });
  });
}

}  // namespace FloatTapPasses

#endif
