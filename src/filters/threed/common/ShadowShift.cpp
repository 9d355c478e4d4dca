#include "filters/threed/common/ShadowShift.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/Host.h"
#include "image/PixWorld.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "platform/math/FloatRect.h"
#include "resample/area/CoverageMath.h"
#include "resample/mapper/RectangleMapper.h"

namespace shadow {

namespace {

void ClearMap(ChannelProcessMap& map, Host* host) {
  RowJobs::RunRows(host, map.Rows(), [&](long first, long end) {
    for (long y = first; y < end; ++y) std::fill(map.Row(int(y)), map.Row(int(y)) + map.Columns(), MapCell(0));
  });
}

#if defined(KRV_BUILD_FLOAT)

inline float Coverage(int32_t k) { return float(k) * (1.0f / 256.0f); }

// The alpha sums of the footprint [x0, x1) x [y0, y1) (1/256 pixel, already widened to a
// pixel) over the source's w x h pixels, as the resampler's samplers form them: a footprint
// wholly inside sums every cell it touches (a last cell or row of coverage 0 included), each
// row's cells left to right and each row sum scaled by the row's coverage; one across the
// edge skips cells of no coverage and counts the area outside as transparent.
class FootprintAlpha {
 public:
  FootprintAlpha(const PixWorld& source, int32_t width, int32_t height)
      : mRows(size_t(height)), mWidth(width), mHeight(height), mRight(width * 256), mBottom(height * 256) {
    for (int32_t y = 0; y < height; ++y) mRows[size_t(y)] = source.Line(y).pixels;
  }

  float operator()(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
    if (!(x0 < mRight && x1 >= 0 && y0 < mBottom && y1 >= 0)) return 0.0f;
    Widen(x0, x1);
    Widen(y0, y1);
    const bool inside = x0 >= 0 && x1 < mRight && y0 >= 0 && y1 < mBottom;
    if (inside && x1 - x0 == 256 && y1 - y0 == 256) return UnitInside(x0, y0);
    return inside ? Inside(x0, x1, y0, y1) : Edge(x0, x1, y0, y1);
  }

  // Footprints narrower or lower than a pixel grow evenly to one.
  static void Widen(int32_t& s, int32_t& e) {
    const uint32_t size = std::min(uint32_t(e) - uint32_t(s), 256u);
    const int32_t pad = int32_t((257u - size) >> 1);
    s -= pad;
    e += pad;
  }

  float AlphaAt(int32_t row, int32_t column) const { return mRows[size_t(row)][column].alpha; }

  static float Finish(float total, float area) {
    if (!(total > 0.0f) || !(area > 0.0f)) return 0.0f;
    return std::min(total / area, 1.0f);
  }

  // Columns [first, end) of a line of whole-pixel footprints on one row of cells, column x's
  // starting at (x0 + columnH[x], y0): each inside footprint as UnitInside forms it, the
  // others through `other`.
  template <class Other>
  void UnitRowRun(int32_t x0, int32_t y0, const int32_t* columnH, int first, int end, MapCell* out,
                  const Other& other) const {
    if (y0 < 0 || y0 >= mBottom - 256) {
      for (int x = first; x < end; ++x) other(x);
      return;
    }
    const int32_t r = y0 >> 8;
    const float v1 = Coverage(y0 & 255), v0 = Coverage(256 - (y0 & 255));
    const Pix* top = mRows[size_t(r)];
    const Pix* bottom = mRows[size_t(r) + 1];
    for (int x = first; x < end; ++x) {
      const int32_t h = x0 + columnH[x];
      if (h < 0 || h >= mRight - 256) {
        other(x);
        continue;
      }
      out[x] = TwoByTwo(top, bottom, h, v0, v1);
    }
  }

 private:
  // One pixel's footprint starting at column h (1/256 pixel) of the row pair: two columns and
  // two rows, the second of each perhaps of coverage 0, the rows' coverages v0 and v1.
  static float TwoByTwo(const Pix* top, const Pix* bottom, int32_t h, float v0, float v1) {
    const int32_t c = h >> 8;
    const float w1 = Coverage(h & 255), w0 = Coverage(256 - (h & 255));
    const float upper = top[c].alpha * w0 + top[c + 1].alpha * w1;
    const float lower = bottom[c].alpha * w0 + bottom[c + 1].alpha * w1;
    return Finish(upper * v0 + lower * v1, 1.0f);
  }

  float UnitInside(int32_t x0, int32_t y0) const {
    const int32_t r = y0 >> 8;
    const float v1 = Coverage(y0 & 255), v0 = Coverage(256 - (y0 & 255));
    return TwoByTwo(mRows[size_t(r)], mRows[size_t(r) + 1], x0, v0, v1);
  }

  float Inside(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
    const int32_t c0 = x0 >> 8, c1 = x1 >> 8, r0 = y0 >> 8, r1 = y1 >> 8;
    float total = 0.0f;
    for (int32_t r = r0; r <= r1; ++r) {
      const float wy = Coverage(std::max(0, std::min(y1, r * 256 + 256) - std::max(y0, r * 256)));
      float sum = 0.0f;
      for (int32_t c = c0; c <= c1; ++c) {
        const float a = AlphaAt(r, c);
        if (a != 0.0f) sum += a * Coverage(std::max(0, std::min(x1, c * 256 + 256) - std::max(x0, c * 256)));
      }
      total += sum * wy;
    }
    return Finish(total, Coverage(x1 - x0) * Coverage(y1 - y0));
  }

  float Edge(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
    const int32_t r0 = y0 >> 8, r1 = y1 >> 8, c0 = x0 >> 8, c1 = x1 >> 8;
    const float rowArea = Coverage(x1 - x0);
    float total = 0.0f, area = 0.0f;
    for (int32_t r = r0; r <= r1; ++r) {
      const int32_t rowCoverage = r0 == r1 ? y1 - y0 : (r == r0 ? 256 - (y0 & 255) : (r == r1 ? (y1 & 255) : 256));
      if (rowCoverage == 0) continue;
      float sum = 0.0f;
      if (r >= 0 && r < mHeight) {
        for (int32_t c = std::max(c0, 0); c <= std::min(c1, mWidth - 1); ++c) {
          const int32_t coverage = c0 == c1 ? x1 - x0 : (c == c0 ? 256 - (x0 & 255) : (c == c1 ? (x1 & 255) : 256));
          const float a = AlphaAt(r, c);
          if (coverage != 0 && a != 0.0f) sum += (a == 1.0f ? Coverage(coverage) : Coverage(coverage) * a);
        }
      }
      total += sum * Coverage(rowCoverage);
      area += rowArea * Coverage(rowCoverage);
    }
    return Finish(total, area);
  }

  std::vector<const Pix*> mRows;
  int32_t mWidth, mHeight, mRight, mBottom;
};

// Whether every column's footprint starts on the same line as column 0's.
bool ColumnsOnOneLine(const RectangleMapper& mapper, int columns) {
  for (int x = 0; x < columns; ++x)
    if (mapper.mColumnV[size_t(x)] != mapper.mColumnV[0]) return false;
  return true;
}

#endif

}  // namespace

bool ShiftAlphaFollowsResampler(Host* host) {
#if defined(KRV_BUILD_FLOAT)
  return host == nullptr || host->GetQuality() != 1;
#else
  (void)host;
  return false;
#endif
}

void ShiftAlphaIntoMap(const PixWorld& source, ChannelProcessMap& map, float dh, float dv, Host* host) {
  const bool hasPixels = source.GetBaseAddress() != nullptr;
  const int32_t width = hasPixels ? int32_t(source.GetWidth()) : 0, height = hasPixels ? int32_t(source.GetHeight()) : 0;
#if defined(KRV_BUILD_FLOAT)
  if (width <= 0 || height <= 0) {
    ClearMap(map, host);
    return;
  }
  // The corners TranslatePixMap hands the resampler, (line, column) each.
  const float w = float(width), h = float(height);
  const Vector2 quad[4] = {{0.0f + dv, 0.0f + dh}, {0.0f + dv, w + dh}, {h + dv, w + dh}, {h + dv, 0.0f + dh}};
  const FloatRect bounds{0.0f, 0.0f, w, h};
  const FootprintAlpha alpha(source, width, height);
  const int columns = map.Columns();
  RowJobs::RunRows(host, map.Rows(), [&](long first, long end) {
    // A mapper serves one line at a time: one per band.
    RectangleMapper mapper(quad, bounds, map.Rows(), columns, true, false, false);
    int cellWidth = 0, cellHeight = 0;
    float cellArea = 0.0f;
    mapper.GetSpans(cellWidth, cellHeight, cellArea);
    const bool wholePixels = cellWidth == 256 && cellHeight == 256 && ColumnsOnOneLine(mapper, columns);
    for (long y = first; y < end; ++y) {
      MapCell* cells = map.Row(int(y));
      mapper.ComputeLeftSource(int(y), false);
      mapper.ComputeLineRange(int(y));
      const int from = std::clamp(mapper.mFirst, 0, columns), to = std::clamp(mapper.mEnd, from, columns);
      const auto mix = [&](int x) {
        const int32_t x0 = mapper.mLineSourceH + mapper.mColumnH[size_t(x)];
        const int32_t y0 = mapper.mLineSourceV + mapper.mColumnV[size_t(x)];
        cells[x] = alpha(x0, SaturatedEnd(x0, uint32_t(cellWidth)), y0, SaturatedEnd(y0, uint32_t(cellHeight)));
      };
      std::fill(cells, cells + from, MapCell(0));
      if (wholePixels) {
        alpha.UnitRowRun(mapper.mLineSourceH, mapper.mLineSourceV + mapper.mColumnV[0], mapper.mColumnH.data(), from,
                         to, cells, mix);
      } else {
        for (int x = from; x < to; ++x) mix(x);
      }
      std::fill(cells + to, cells + columns, MapCell(0));
    }
  });
#else
  // Not reached: the integer builds take the resampler.
  (void)width, (void)height, (void)dh, (void)dv;
  ClearMap(map, host);
#endif
}

}  // namespace shadow
