// The relief's row kernels (four, eight and sixteen lanes): the lighting against one another,
// bit for bit, over rows that cross chunk and lane boundaries, with steep, flat and non-finite
// heights, one and four samples, with and without spotlights; the softening against its sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "filters/stylize/relief/ReliefShadeRows.h"

namespace {

using namespace ThreeDReliefFilterNS;

// Stands in for the spotlights: adds a mix of each sample's tilt and direction, so a lane that
// got either wrong shows.
void MarkAngles(const void*, int x0, int n, const float* tilt, const float* turn, float (*colour)[kShadeChunk]) {
  for (int i = 0; i < n; ++i) {
    colour[0][i] += tilt[i] * 0.25f;
    colour[1][i] += turn[i];
    colour[2][i] += float(x0 + i) * 1e-4f * turn[i];
  }
}

struct RowCase {
  const char* name;
  int columns;
  float heightScale;
  int samples;
  bool lights;
  bool specials;  // NaN, infinities, huge and negative heights sprinkled in
};

const RowCase kRows[] = {
    {"one_column", 1, 60.0f, 4, false, false},
    {"under_a_lane", 7, 60.0f, 1, false, false},
    {"sixteen", 16, 60.0f, 4, true, false},
    {"across_a_chunk", 141, 60.0f, 4, false, false},
    {"steep_faces", 300, 900.0f, 4, true, false},
    {"flat_tilt", 77, 0.001f, 1, true, false},
    {"non_finite", 263, 60.0f, 4, true, true},
    {"non_finite_one_sample", 129, 60.0f, 1, false, true},
};

std::vector<float> MapRow(std::mt19937& rng, int n, bool specials) {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<float> row(static_cast<size_t>(n), 0.0f);
  for (float& v : row) v = u(rng);
  if (specials) {
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, -0.0f, 0.0f, -3.0f};
    for (int i = 0; i < n; i += 5) row[size_t(i)] = odd[size_t(i / 5) % std::size(odd)];
  }
  return row;
}

TEST(ReliefShadeRows, WideKernelsGiveThePlainKernelsValues) {
  const float sides[3][6] = {{0.0f, 0.1f, 0.2f, 1.0f, 0.0f, 0.0f},
                             {0.0f, 0.2f, 76.0f / 255.0f, 1.0f, 0.0f, 0.0f},
                             {0.0f, 0.3f, 127.0f / 255.0f, 1.0f, 0.0f, 0.0f}};
  const float front[3] = {96.0f / 255.0f, 0.5f, 0.25f};
  std::mt19937 rng(7);
  int compared = 0;
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(c.name);
    const std::vector<float> up = MapRow(rng, c.columns, c.specials), row = MapRow(rng, c.columns, c.specials),
                             down = MapRow(rng, c.columns, c.specials);
    ShadeRowInput in;
    in.up = up.data();
    in.row = row.data();
    in.down = down.data();
    in.columns = c.columns;
    in.heightScale = c.heightScale;
    in.viewFactor = 1.0f / (float(c.columns) * 3.5f);
    in.inverseScaleX = 1.0f;
    in.scaleX = 1.0f;
    in.scaleY = 0.9f;
    in.viewY = 0.03f;
    in.halfWidth = float(c.columns) * 0.5f;
    in.samples = c.samples;
    in.sampleWeight = c.samples == 4 ? 0.25f : 1.0f;
    in.reflections = 1.3f;
    in.sides = sides;
    in.front = front;
    in.lights = c.lights ? MarkAngles : nullptr;
    std::vector<Pix> want(size_t(c.columns)), got(size_t(c.columns));
    in.out = want.data();
    ShadeRowWith(ShadeKernel::kPlain, in);
    for (ShadeKernel kernel : {ShadeKernel::kAvx2, ShadeKernel::kAvx512}) {
      if (!ShadeKernelAvailable(kernel)) continue;
      SCOPED_TRACE(kernel == ShadeKernel::kAvx2 ? "avx2" : "avx512");
      std::fill(got.begin(), got.end(), Pix{});
      in.out = got.data();
      ShadeRowWith(kernel, in);
      for (int x = 0; x < c.columns; ++x)
        ASSERT_EQ(std::memcmp(&got[size_t(x)], &want[size_t(x)], sizeof(Pix)), 0) << "column " << x;
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "the processor runs only the plain kernel";
}

// The softening by each kernel over whole rows and over parts of them, against the weighted sum
// written out here: of any alphas, and of alphas on the 1/1024 grid (passed alphas of 0 and 1,
// and what one pass makes of them), also summed in single precision.
TEST(ReliefShadeRows, SofteningKernelsGiveTheWeightedSum) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> grid(0, 1024), coin(0, 1);
  enum Alphas { kAny, kPassed, kOnGrid };
  for (Alphas alphas : {kAny, kPassed, kOnGrid})
  for (int columns : {1, 2, 3, 17, 300}) {
    SCOPED_TRACE(columns);
    SCOPED_TRACE(int(alphas));
    std::vector<float> rows[3];
    for (auto& r : rows) {
      r = MapRow(rng, columns, false);
      if (alphas == kPassed)
        for (float& v : r) v = float(coin(rng));
      if (alphas == kOnGrid)
        for (float& v : r) v = float(grid(rng)) / 1024.0f;
    }
    // Every eighth on-grid value at an end of the range.
    if (alphas == kOnGrid)
      for (int x = 0; x < columns; x += 8) rows[1][size_t(x)] = float(x / 8 % 2);
    const float* const from[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
    std::vector<float> want(static_cast<size_t>(columns), 0.0f);
    for (int x = 0; x < columns; ++x) {
      const int l = std::max(x - 1, 0), r = std::min(x + 1, columns - 1);
      double sum = 113.0 * from[0][x] + 113.0 * from[2][x];
      sum += 113.0 * from[0][l] + 113.0 * from[0][r];
      sum += 113.0 * from[1][l] + 113.0 * from[1][r];
      sum += 113.0 * from[2][l] + 113.0 * from[2][r];
      sum += 120.0 * from[1][x];
      want[size_t(x)] = float(sum / 1024.0);
    }
    for (ShadeKernel kernel : {ShadeKernel::kPlain, ShadeKernel::kAvx2, ShadeKernel::kAvx512}) {
      if (!ShadeKernelAvailable(kernel)) continue;
      // The whole row, then in stretches that start and end inside it.
      for (int stretch : {columns, 5, 16})
        for (bool onGrid : {false, true}) {
          if (onGrid && alphas == kAny) continue;
          std::vector<float> got(static_cast<size_t>(columns), -1.0f);
          for (int first = 0; first < columns; first += stretch)
            SoftenRowWith(kernel, from, columns, first, std::min(first + stretch, columns), got.data() + first, onGrid);
          for (int x = 0; x < columns; ++x)
            ASSERT_EQ(got[size_t(x)], want[size_t(x)])
                << "kernel " << int(kernel) << " stretch " << stretch << " on grid " << onGrid << " column " << x;
        }
    }
  }
}

}  // namespace
