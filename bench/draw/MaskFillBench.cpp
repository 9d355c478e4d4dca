// One pinned outline, an ellipse centred on (1920, 1080) with half-axes 1,800 and 1,000 pixels
// as one closed contour of 2,000 quadratics, filled into a cleared 3840 x 2160 buffer of
// 32-bit coverage cells: our rasterizer over a display list built beforehand against
// FreeType's anti-aliased rasterizer writing the same cells through direct spans, one thread.
// The ratio moves several-fold with the share of edge cells, hence the fixed outline.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "draw/CDisplayList.h"
#include "draw/CRasterizer.h"
#include "support/BenchFailure.h"
#include "support/Ratio.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kCurves = 2000;

// On-curve points at the angles 2πi/2000; each control makes its curve pass through the
// ellipse at the middle angle.
std::vector<FixedPoint> EllipseOutline() {
  auto at = [](double a) { return std::make_pair(1920 + 1800 * std::cos(a), 1080 + 1000 * std::sin(a)); };
  auto fixed = [](double v) { return static_cast<Fixed>(std::lround(v * 65536)); };
  std::vector<FixedPoint> points;
  for (int i = 0; i < kCurves; ++i) {
    const auto p0 = at(2 * M_PI * i / kCurves), p2 = at(2 * M_PI * (i + 1) / kCurves);
    const auto m = at(2 * M_PI * (i + 0.5) / kCurves);
    points.push_back({fixed(p0.first), fixed(p0.second)});
    points.push_back({fixed(2 * m.first - (p0.first + p2.first) / 2), fixed(2 * m.second - (p0.second + p2.second) / 2)});
  }
  return points;
}

// The packed path: one contour, every odd point a control.
std::vector<int32_t> PackOutline(const std::vector<FixedPoint>& points) {
  const auto n = static_cast<int32_t>(points.size());
  std::vector<int32_t> words{1, n};
  const std::size_t controls = words.size();
  words.resize(controls + std::size_t((n + 31) / 32), 0);
  for (int32_t i = 1; i < n; i += 2) words[controls + std::size_t(i / 32)] |= int32_t(0x80000000u >> (i % 32));
  for (const FixedPoint& p : points) {
    words.push_back(p.x);
    words.push_back(p.y);
  }
  return words;
}

struct SpanTarget {
  Fixed* cells;
};

void WriteSpans(int y, int count, const FT_Span* spans, void* user) {
  Fixed* row = static_cast<SpanTarget*>(user)->cells + std::size_t(kHeight - 1 - y) * kWidth;
  for (int i = 0; i < count; ++i) {
    std::fill_n(row + spans[i].x, spans[i].len, Fixed(spans[i].coverage) * 257);
  }
}

}  // namespace

int main() {
  const std::vector<FixedPoint> points = EllipseOutline();
  const std::vector<int32_t> words = PackOutline(points);
  const CDisplayList list(reinterpret_cast<const FixedPath*>(words.data()), nullptr, kWindingFill);
  std::vector<Fixed> ours(std::size_t(kWidth) * kHeight), theirs(ours.size());

  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return krvbench::Failed("FreeType did not initialise");
  // FreeType's y axis points up: mirror the 26.6 points into the same rows.
  std::vector<FT_Vector> ftPoints;
  std::vector<char> tags;
  for (std::size_t i = 0; i < points.size(); ++i) {
    ftPoints.push_back({points[i].x >> 10, kHeight * 64 - (points[i].y >> 10)});
    tags.push_back(i % 2 == 0 ? FT_CURVE_TAG_ON : FT_CURVE_TAG_CONIC);
  }
  short lastPoint = static_cast<short>(points.size() - 1);
  FT_Outline outline{};
  outline.n_contours = 1;
  outline.n_points = static_cast<short>(points.size());
  outline.points = ftPoints.data();
  outline.tags = tags.data();
  outline.contours = &lastPoint;
  outline.flags = FT_OUTLINE_NONE;
  SpanTarget target{theirs.data()};
  FT_Raster_Params params{};
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = WriteSpans;
  params.user = &target;
  params.clip_box = {0, 0, kWidth, kHeight};

  // Cleared once: every round writes the same cells, so clearing again would only time memset.
  krvbench::CompareTimes(
      "mask_fill_quadratics_4k_t1_vs_freetype",
      [&] {
        CRasterizer rasterizer(&list, kWindingFill);
        TBlitDevice device{ours.data(), kWidth * 4, Rect{0, 0, kHeight, kWidth}, 0};
        rasterizer.Mask(device, kRenderAllRows);
      },
      [&] {
        FT_Outline_Render(library, &outline, &params);
      });

  // The two fills should agree to within FreeType's 8-bit coverage on almost every cell.
  std::size_t full = 0, partial = 0, apart = 0;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    full += ours[i] >= 0x10000;
    partial += ours[i] > 0 && ours[i] < 0x10000;
    apart += std::abs(ours[i] - theirs[i]) > 0x10000 / 32;
  }
  std::printf("cells full=%zu partial=%zu differing_by_over_1/32=%zu\n", full, partial, apart);
  FT_Done_FreeType(library);
  return 0;
}
