#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "FloatMapTestSupport.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/floatmap/Float32MapMPRenderer.h"

// The pyramid filters of the float-map renderer against references written per output value
// straight from the kernels: margins, edge repetition, the tail of a sub-sampled row, up-sampling
// phases and the vertical doubling. Sizes include odd ones, pads of 0 (whose taps would fall
// off the row), and second maps too small for the level: reads repeat the edge, writes stop at
// the map, nothing reads out of bounds (the sanitiser build runs these).
namespace {

using namespace FloatMapTest;

constexpr double kFiveTaps[5] = {1.0 / 16, 4.0 / 16, 6.0 / 16, 4.0 / 16, 1.0 / 16};

struct Level {
  int aRows, aColumns, bRows, bColumns, pad;
  short mode;
};

std::string Describe(const Level& c) {
  return "A " + std::to_string(c.aRows) + "x" + std::to_string(c.aColumns) + ", B " + std::to_string(c.bRows) +
         "x" + std::to_string(c.bColumns) + ", pad " + std::to_string(c.pad) + ", mode " + std::to_string(c.mode);
}

enum class Pass { kSubSampleAcross, kSubSampleDown, kUpSampleAcross, kUpSampleDown };

// The expected value at (y, x) of the level written, given the level read.
using LevelReference = std::optional<double> (*)(const Float32Map& read, const Level& c, int y, int x);

// For each case: makes both levels, patterns the one read, runs the pass and checks the one
// written value by value against the reference.
void CheckLevels(Pass pass, LevelReference expected, std::initializer_list<Level> cases) {
  for (const Level& c : cases) {
    Float32Map a(c.aRows, c.aColumns, 0, 0, false, false), b(c.bRows, c.bColumns, 0, 0, false, false);
    const bool readsFirst = pass == Pass::kSubSampleAcross || pass == Pass::kUpSampleAcross;
    Float32Map& read = readsFirst ? a : b;
    Float32Map& written = readsFirst ? b : a;
    FillPattern(read, c.aRows * 3 + c.bColumns);
    written.Set(kUntouched);
    Float32MapMPRenderer renderer(nullptr, a, &b, c.pad);
    bool rendered = false;
    switch (pass) {
      case Pass::kSubSampleAcross: rendered = renderer.RenderFilterAndSubSampleH(c.mode); break;
      case Pass::kSubSampleDown: rendered = renderer.RenderFilterAndSubSampleV(c.mode); break;
      case Pass::kUpSampleAcross: rendered = renderer.RenderFilterAndUpSampleH(); break;
      case Pass::kUpSampleDown: rendered = renderer.RenderFilterAndUpSampleV(); break;
    }
    EXPECT_TRUE(rendered) << Describe(c);
    ExpectMatches(written, [&](int y, int x) { return expected(read, c, y, x); }, Describe(c));
  }
}

// ---- sub-sampling across ----

std::optional<double> SubSampledAcross(const Float32Map& a, const Level& c, int y, int j) {
  if (y >= a.Rows()) return std::nullopt;
  const int start = c.mode == 1 ? 0 : c.pad, last = a.Columns() - 1;
  if (j < start) return std::nullopt;  // B's left margin is not written
  const int n = j - start;
  // Outputs whose centre start + 2n lies before A's right margin, then one more.
  const int centred = std::max(0, (a.Columns() - c.pad - start + 1) / 2);
  if (n > centred) return a.At(y, last);
  double sum = 0.0;
  for (int t = 0; t < 5; ++t) {
    int i = start + 2 * n + t - 2;
    if (i < start) i = start;
    if (i > last) i = last;
    sum += kFiveTaps[t] * a.At(y, i);
  }
  return sum;
}

TEST(Float32MapPyramid, SubSamplingAcrossMatchesTheKernel) {
  CheckLevels(Pass::kSubSampleAcross, &SubSampledAcross, {
                  {6, 20, 6, 12, 2, 0}, {5, 21, 5, 12, 2, 1}, {4, 17, 4, 14, 4, 0}, {3, 9, 3, 8, 0, 0},
                  {3, 7, 3, 6, 1, 1},   {3, 5, 3, 9, 3, 0},   {4, 20, 2, 5, 2, 0},   {2, 1, 2, 4, 0, 1},
              });
}

// ---- sub-sampling down ----

std::optional<double> SubSampledDownAt(const Float32Map& b, const Level& c, int r, int column, bool repeat) {
  const int rows = c.aRows, columns = c.aColumns;
  const bool shortMode = c.mode == 1;
  const int p = c.pad, top = shortMode ? p : p / 2, offset = shortMode ? p : 0, first = shortMode ? 0 : p;
  const int lastRow = b.Rows() - 1, lastColumn = b.Columns() - 1;
  const auto at = [&](long long y, long long x) {
    return double(b.At(Clamped(y, 0, lastRow), Clamped(x, 0, lastColumn)));
  };
  const auto edgeAcross = [&](long long y, long long x0, int step) {
    return (2 * at(y, x0) + at(y, x0 + step) + at(y, x0 + 2 * step)) / 4;
  };
  // Every row below the repeated one is a copy of it.
  const int repeated = rows - p - (shortMode ? 2 : 0);
  if (repeat && repeated >= 0 && r > repeated) return SubSampledDownAt(b, c, repeated, column, false);

  std::optional<double> v;
  if (r < p / 2 && column < p) v = edgeAcross(r, 0, 1);
  const int k = r - top;
  if (k >= 0 && 2 * k < b.Rows()) {
    if (column < p) v = edgeAcross(2 * k, first, 1);
    if (column >= columns - p) v = edgeAcross(2 * k, b.Columns() - p - 1, -1);
  }
  const int x = column - offset;
  if (column >= p && column < columns - p && x < b.Columns()) {
    if (r < top) v = (2 * at(first, x) + at(first + 1, x) + at(first + 2, x)) / 4;
    if (k >= 0 && 2 * k < b.Rows() - 2) {
      double sum = 0.0;
      for (int t = 0; t < 5; ++t) sum += kFiveTaps[t] * at(2 * k + t - 2, x);
      v = sum;
    }
  }
  return v;
}

std::optional<double> SubSampledDown(const Float32Map& b, const Level& c, int y, int x) {
  return SubSampledDownAt(b, c, y, x, true);
}

TEST(Float32MapPyramid, SubSamplingDownMatchesTheKernelAndItsMargins) {
  CheckLevels(Pass::kSubSampleDown, &SubSampledDown, {
                  {10, 14, 16, 14, 2, 0}, {12, 16, 16, 10, 2, 1}, {9, 13, 15, 13, 4, 0}, {11, 15, 13, 9, 4, 1},
                  {5, 6, 3, 6, 2, 0},     {4, 5, 2, 2, 2, 0},     {6, 8, 10, 8, 0, 0},   {7, 3, 9, 3, 1, 1},
              });
}

// ---- up-sampling across ----

std::optional<double> UpSampledAcross(const Float32Map& a, const Level& c, int r, int k) {
  const int half = c.pad / 2, y = r + half, last = a.Columns() - 1;
  if (y >= a.Rows()) return std::nullopt;
  const auto at = [&](long long i) { return double(a.At(y, Clamped(i, 0, last))); };
  const long long phase = half + k;
  if (phase % 2 == 0) return 0.125 * at(phase / 2 - 1) + 0.75 * at(phase / 2) + 0.125 * at(phase / 2 + 1);
  return 0.5 * (at((phase - 1) / 2) + at((phase + 1) / 2));
}

TEST(Float32MapPyramid, UpSamplingAcrossInterleavesBothPhases) {
  CheckLevels(Pass::kUpSampleAcross, &UpSampledAcross, {
                  {6, 8, 5, 14, 2, 0}, {7, 9, 7, 18, 2, 0}, {6, 8, 4, 12, 4, 0},
                  {5, 6, 5, 11, 0, 0},  // no margin: the first even output takes the first sample twice
                  {5, 6, 5, 40, 1, 0},  // B far wider than 2 A: the last sample repeats
                  {9, 5, 3, 10, 2, 0},  // B with fewer rows than A
              });
}

// ---- up-sampling down ----

std::optional<double> UpSampledDown(const Float32Map& b, const Level& c, int j, int column) {
  const int pad = c.pad, rows = c.aRows, columns = c.aColumns;
  if (column == columns - 1) return 0.0;  // the last value of every row is cleared
  const int half = pad / 2, x = column + half;
  if (x >= columns || x >= b.Columns()) return std::nullopt;
  const int last = b.Rows() - 1;
  const auto at = [&](long long i) { return double(b.At(Clamped(i, 0, last), x)); };
  const bool lastRows = j >= rows - pad;
  if (j % 2 == 0) {
    const double incoming = lastRows ? at(last) : at(j / 2 + 1);
    return 0.25 * at(j / 2 - 1) + 1.5 * at(j / 2) + 0.25 * incoming;
  }
  const double incoming = lastRows ? at(last) : at((j + 1) / 2);
  return at((j - 1) / 2) + incoming;
}

TEST(Float32MapPyramid, UpSamplingDownInterleavesAndDoubles) {
  CheckLevels(Pass::kUpSampleDown, &UpSampledDown, {
                  {12, 9, 6, 9, 2, 0}, {13, 10, 7, 10, 2, 0}, {12, 8, 6, 8, 4, 0},
                  {9, 6, 5, 6, 0, 0},    // no margin: the first row takes the first B row for its upper sample
                  {20, 7, 3, 4, 2, 0},   // B too short and too narrow: the last row repeats, columns stop
                  {5, 12, 9, 12, 3, 0},  // B taller than needed
              });
  // A flat level comes back at twice its value, but for the cleared last column.
  Float32Map a(10, 6, 0, 0, false, false), b(5, 8, 0, 0, false, false);
  b.Set(0.75f);
  Float32MapMPRenderer renderer(nullptr, a, &b, 2);
  ASSERT_TRUE(renderer.RenderFilterAndUpSampleV());
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(a.At(y, x), 1.5f) << y << "," << x;
    EXPECT_EQ(a.At(y, 5), 0.0f);
  }
}

// Maps the operations cannot take at all are refused and left as they were.
TEST(Float32MapPyramid, UnusableMapsAreRefusedUntouched) {
  Float32Map a(6, 5, 0, 0, false, false), b(6, 5, 0, 0, false, false), empty(0, 0, 0, 0, false, false);
  const auto check = [&](Float32MapMPRenderer& renderer, const std::string& label) {
    a.Set(kUntouched);
    b.Set(kUntouched);
    EXPECT_FALSE(renderer.RenderFilterAndSubSampleH(0)) << label;
    EXPECT_FALSE(renderer.RenderFilterAndSubSampleV(0)) << label;
    EXPECT_FALSE(renderer.RenderFilterAndUpSampleH()) << label;
    EXPECT_FALSE(renderer.RenderFilterAndUpSampleV()) << label;
    ExpectMatches(a, [](int, int) { return std::nullopt; }, label + " (first)");
    ExpectMatches(b, [](int, int) { return std::nullopt; }, label + " (second)");
  };
  Float32MapMPRenderer noSecond(nullptr, a, nullptr, 2), itself(nullptr, a, &a, 2);
  Float32MapMPRenderer emptySecond(nullptr, a, &empty, 2), negativePad(nullptr, a, &b, -2);
  Float32MapMPRenderer hugePad(nullptr, a, &b, 1 << 30);
  check(noSecond, "no second map");
  check(itself, "second map is the first");
  check(emptySecond, "empty second map");
  check(negativePad, "negative pad");
  check(hugePad, "pad beyond the maps");
  // A margin as wide as the row leaves no column to sub-sample from.
  Float32MapMPRenderer widePad(nullptr, a, &b, 5);
  b.Set(kUntouched);
  EXPECT_FALSE(widePad.RenderFilterAndSubSampleH(0));
  ExpectMatches(b, [](int, int) { return std::nullopt; }, "margin as wide as the row");
  Float32Map none(0, 0, 0, 0, false, false);
  Float32MapMPRenderer emptyFirst(nullptr, none, &b, 0);
  EXPECT_FALSE(emptyFirst.RenderFilterAndUpSampleH());
}

}  // namespace
