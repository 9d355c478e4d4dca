// The direct path of small footprints (at most 3 x 3 source pixels) against the general
// paths, over random positions and box sizes on either side of the 2 x 2 and 3 x 3 limits, at
// the source's edges and corners, on clear, partly clear and opaque sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ResampleTestSupport.h"
#include "resample/area/AreaResample.h"

using namespace resampletest;

namespace {

constexpr int kWidth = 23;
constexpr int kHeight = 17;

// Integer builds: the same levels. Float: within the rounding of a changed summation order,
// and the same clear and opaque decisions (alpha exactly 0 or exactly 1).
void ExpectSameSample(const Pix& fast, const Pix& general, const std::string& where) {
  if constexpr (BuildTraits::kIsInteger) {
    EXPECT_TRUE(Same(fast, general)) << where << ": " << +fast.alpha << "," << +fast.red << "," << +fast.green << ","
                                     << +fast.blue << " vs " << +general.alpha << "," << +general.red << ","
                                     << +general.green << "," << +general.blue;
  } else {
    EXPECT_EQ(fast.alpha == 0, general.alpha == 0) << where;
    EXPECT_EQ(fast.alpha == 1, general.alpha == 1) << where;
    const double got[4] = {double(fast.alpha), double(fast.red), double(fast.green), double(fast.blue)};
    const double want[4] = {double(general.alpha), double(general.red), double(general.green), double(general.blue)};
    for (int i = 0; i < 4; ++i) {
      if (got[i] == want[i]) continue;  // infinities too
      if (std::isnan(want[i])) {
        EXPECT_TRUE(std::isnan(got[i])) << where << " lane " << i;
      } else {
        EXPECT_NEAR(got[i], want[i], 1e-6 * std::max(1.0, std::fabs(want[i]))) << where << " lane " << i;
      }
    }
  }
}

enum class Kind { kOpaque, kPartlyClear, kClear, kMixed };

void Fill(const PixWorld& world, Kind kind, uint32_t seed) {
  if (kind == Kind::kMixed) {
    FillRandom(world, seed);
    return;
  }
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int y = 0; y < world.GetHeight(); ++y)
    for (int x = 0; x < world.GetWidth(); ++x) {
      const double a = kind == Kind::kOpaque ? 1.0 : (kind == Kind::kClear ? 0.0 : 0.01 + 0.98 * unit(random));
      At(world, x, y) = MakePixel(a, unit(random), unit(random), unit(random));
    }
}

// The edges ResamplePix forms from a position and half-sizes.
void EdgesOf(float x, float y, float hw, float hh, int32_t edges[4]) {
  hw = arearesample::LimitHalfSize(hw);
  hh = arearesample::LimitHalfSize(hh);
  arearesample::ToFixed(x - hw, x + hw, y - hh, y + hh, edges);
}

void ExpectResampleMatchesGeneral(const AreaResample& r, float x, float y, float hw, float hh, const char* what) {
  Pix fast = MakePixel(0.5, 0.5, 0.5, 0.5);
  r.ResamplePix(x, y, hw, hh, fast);
  int32_t e[4];
  EdgesOf(x, y, hw, hh, e);
  const Pix general = r.MixFootprintGeneral(e[0], e[1], e[2], e[3]);
  ExpectSameSample(fast, general,
                   std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) + " half " +
                       std::to_string(hw) + "x" + std::to_string(hh));
}

// Half-sizes on either side of the sizes where a footprint stops fitting 2 and 3 cells.
const float kHalfSizes[] = {0.0f, 0.2f, 0.49f, 0.5f, 0.51f, 0.75f, 0.99f, 1.0f, 1.01f, 1.25f, 1.49f, 1.5f, 1.51f, 2.5f, 9.0f};

TEST(SmallFootprint, SamplesMatchTheGeneralPathOnEverySource) {
  const struct {
    Kind kind;
    const char* name;
  } kinds[] = {{Kind::kOpaque, "opaque"}, {Kind::kPartlyClear, "partly clear"}, {Kind::kClear, "clear"},
               {Kind::kMixed, "mixed"}};
  for (const auto& k : kinds) {
    PixWorld source(kWidth, kHeight);
    Fill(source, k.kind, 5);
    AreaResample r(nullptr, source, true);
    std::mt19937 random(17);
    // Positions over the whole source and a margin past each edge; sizes from the list, then
    // any size up to two pixels.
    std::uniform_real_distribution<float> px(-3.0f, kWidth + 3.0f), py(-3.0f, kHeight + 3.0f), half(0.0f, 2.0f);
    std::uniform_int_distribution<int> pick(0, int(std::size(kHalfSizes)) - 1);
    for (int i = 0; i < 6000; ++i) {
      const bool listed = i % 2 == 0;
      const float hw = listed ? kHalfSizes[pick(random)] : half(random);
      const float hh = listed ? kHalfSizes[pick(random)] : half(random);
      ExpectResampleMatchesGeneral(r, px(random), py(random), hw, hh, k.name);
    }
    // Opaque footprints inside the source stay exactly opaque.
    if (k.kind == Kind::kOpaque) {
      for (float hw : kHalfSizes) {
        Pix out;
        r.ResamplePix(11.3f, 8.7f, hw, std::min(hw, 2.0f), out);
        EXPECT_EQ(out.alpha, kBuildWhiteLevel) << hw;
      }
    }
  }
}

// Fixed-point footprints that start and end on cell boundaries or one unit off them, where a
// cell of coverage 0 is touched, on every cell of the source including its edges and corners.
TEST(SmallFootprint, FootprintsOnCellBoundariesMatchTheGeneralPath) {
  PixWorld source(kWidth, kHeight);
  Fill(source, Kind::kMixed, 9);
  AreaResample r(nullptr, source, true);
  const int32_t offsets[] = {0, 1, 128, 255};
  const int32_t sizes[] = {0, 100, 255, 256, 257, 511, 512, 513, 767, 768, 769};
  for (int32_t cy = -1; cy <= kHeight; ++cy)
    for (int32_t cx = -1; cx <= kWidth; ++cx)
      for (int32_t ox : offsets)
        for (int32_t w : sizes) {
          const int32_t x0 = cx * 256 + ox, y0 = cy * 256 + (ox + 128) % 256;
          const int32_t h = sizes[size_t(w + cx + 1) % std::size(sizes)];
          ExpectSameSample(r.MixFootprint(x0, x0 + w, y0, y0 + h), r.MixFootprintGeneral(x0, x0 + w, y0, y0 + h),
                           "cell " + std::to_string(cx) + "," + std::to_string(cy) + " offset " + std::to_string(ox) +
                               " size " + std::to_string(w) + "x" + std::to_string(h));
        }
}

TEST(SmallFootprint, CornersAndEdgesMatchTheGeneralPath) {
  PixWorld source(kWidth, kHeight);
  Fill(source, Kind::kPartlyClear, 3);
  AreaResample r(nullptr, source, true);
  const float xs[] = {-0.5f, 0.0f, 0.3f, 0.5f, 1.0f, 1.7f, kWidth - 1.7f, kWidth - 1.0f, kWidth - 0.5f, kWidth - 0.2f, kWidth + 0.0f, kWidth + 0.5f};
  const float ys[] = {-0.5f, 0.0f, 0.3f, 0.5f, 1.0f, 1.7f, kHeight - 1.7f, kHeight - 1.0f, kHeight - 0.5f, kHeight - 0.2f, kHeight + 0.0f, kHeight + 0.5f};
  for (float x : xs)
    for (float y : ys)
      for (float h : kHalfSizes) ExpectResampleMatchesGeneral(r, x, y, h, h, "edge");
}

TEST(SmallFootprint, PositionsAndSizesThatAreNotNumbersOrHugeMatchTheGeneralPath) {
  PixWorld source(kWidth, kHeight);
  Fill(source, Kind::kOpaque, 4);
  AreaResample r(nullptr, source, true);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float odd[] = {nan, inf, -inf, 1e30f, -1e30f, 3e9f, -3e9f, 8388608.5f};
  for (float v : odd) {
    for (float h : {0.5f, 1.2f, nan, inf, 1e30f}) {
      ExpectResampleMatchesGeneral(r, v, 5.5f, h, h, "odd x");
      ExpectResampleMatchesGeneral(r, 5.5f, v, h, h, "odd y");
      ExpectResampleMatchesGeneral(r, v, v, h, h, "odd x and y");
    }
    ExpectResampleMatchesGeneral(r, 5.5f, 5.5f, v, v, "odd half-sizes");
  }
  Pix out;
  r.ResamplePix(nan, nan, 0.5f, 0.5f, out);
  EXPECT_TRUE(Same(out, Pix::Transparent));
  r.ResamplePix(5.5f, 5.5f, nan, nan, out);
  EXPECT_EQ(out.alpha, kBuildWhiteLevel);
}

// Colour values a clear pixel may hold without meaning anything: not finite in the float
// build, beyond full in the integer builds (an alpha beyond full weighs as full).
TEST(SmallFootprint, OutOfRangePixelsMatchTheGeneralPath) {
  PixWorld source(kWidth, kHeight);
  Fill(source, Kind::kMixed, 6);
  for (int y = 0; y < kHeight; y += 3)
    for (int x = 0; x < kWidth; x += 2) {
      Pix& p = At(source, x, y);
      if constexpr (BuildTraits::kIsInteger) {
        p.alpha = std::numeric_limits<BuildTraits::Channel>::max();
        p.red = std::numeric_limits<BuildTraits::Channel>::max();
      } else {
        p.alpha = (x + y) % 4 == 0 ? 0.0f : 0.5f;
        p.red = std::numeric_limits<float>::infinity();
        p.green = std::numeric_limits<float>::quiet_NaN();
        // Alphas that are not numbers, or below 0, beside them.
        if (x + 1 < kWidth) At(source, x + 1, y).alpha = x % 4 == 0 ? std::numeric_limits<float>::quiet_NaN() : -0.5f;
      }
    }
  AreaResample r(nullptr, source, true);
  std::mt19937 random(23);
  std::uniform_real_distribution<float> px(0.0f, float(kWidth)), py(0.0f, float(kHeight)), half(0.0f, 1.6f);
  for (int i = 0; i < 3000; ++i) ExpectResampleMatchesGeneral(r, px(random), py(random), half(random), half(random), "out of range");
}

}  // namespace

namespace {

bool SameBits(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }

// The opaque pixel of a cell of a line by the per-footprint paths, the general walk inside.
Pix OpaqueCellByGeneralWalk(const BaseResample& r, const Fixed24Point* top, const Fixed24Point* bottom) {
  int32_t x0 = std::min({top[0].h, top[1].h, bottom[0].h, bottom[1].h});
  int32_t x1 = std::max({top[0].h, top[1].h, bottom[0].h, bottom[1].h});
  int32_t y0 = std::min({top[0].v, top[1].v, bottom[0].v, bottom[1].v});
  int32_t y1 = std::max({top[0].v, top[1].v, bottom[0].v, bottom[1].v});
  if (FootprintSize(x0, x1) > r.WideLimit() || FootprintSize(y0, y1) > r.WideLimit()) {
    return r.MixFootprint(x0, x1, y0, y1);
  }
  bool inside = false;
  if (!r.PrepareFootprint(x0, x1, y0, y1, inside)) return Pix::Transparent;
  return inside ? r.MixOpaqueInsideGeneral(x0, x1, y0, y1) : r.MixOpaqueAcross(x0, x1, y0, y1);
}

// The footprints as the even cells of lines of cells (the odd cells lie between two of them)
// through the opaque cell line, against each cell by the general walk, bit for bit.
void ExpectOpaqueCellLinesMatchTheGeneralWalk(BaseResample& r, const std::vector<std::array<int32_t, 4>>& footprints) {
  constexpr size_t kPerLine = 37;  // odd, and more than the line mixer queues at once
  for (size_t start = 0; start < footprints.size(); start += kPerLine) {
    const size_t n = std::min(kPerLine, footprints.size() - start);
    std::vector<Fixed24Point> top(2 * n), bottom(2 * n);
    for (size_t k = 0; k < n; ++k) {
      const auto& [x0, x1, y0, y1] = footprints[start + k];
      top[2 * k] = Fixed24Point{y0, x0};
      top[2 * k + 1] = Fixed24Point{y0, x1};
      bottom[2 * k] = Fixed24Point{y1, x0};
      bottom[2 * k + 1] = Fixed24Point{y1, x1};
    }
    const int cells = int(2 * n) - 1;
    std::vector<Pix> line(size_t(cells) + 1, Pix::Black);
    r.MixOpaqueCellLine(top.data(), bottom.data(), 0, cells, line.data());
    for (int x = 0; x < cells; ++x) {
      EXPECT_TRUE(SameBits(line[size_t(x)], OpaqueCellByGeneralWalk(r, &top[size_t(x)], &bottom[size_t(x)])))
          << "line from footprint " << start << " cell " << x;
    }
    EXPECT_TRUE(SameBits(line[size_t(cells)], Pix::Black)) << "line from footprint " << start << ": past the end";
  }
}

// The opaque direct path and the opaque cell line against the general opaque walk, bit for
// bit, and the direct path against a direct double evaluation, for footprints inside the
// source that start and end on cell boundaries, one unit off them or between them (cells of
// coverage 0 touched), widened or not, on opaque, partly clear and (float) non-finite and
// negative-zero sources.
TEST(SmallFootprint, OpaqueFootprintsInsideMatchTheGeneralWalkBitForBit) {
  enum class Source { kOpaque, kPartlyClear, kOddValues };
  for (const Source kind : {Source::kOpaque, Source::kPartlyClear, Source::kOddValues}) {
    PixWorld source(kWidth, kHeight);
    Fill(source, kind == Source::kOpaque ? Kind::kOpaque : Kind::kPartlyClear, 12);
    if constexpr (!BuildTraits::kIsInteger) {
      if (kind == Source::kOddValues) {
        for (int y = 0; y < kHeight; y += 2)
          for (int x = (y / 2) % 3; x < kWidth; x += 3) {
            Pix& p = At(source, x, y);
            p.red = (x + y) % 4 == 0 ? std::numeric_limits<float>::infinity() : -0.0f;
            p.green = (x + y) % 4 == 0 ? std::numeric_limits<float>::quiet_NaN() : -0.0f;
            p.blue = -0.0f;
          }
      }
    }
    AreaResample r(nullptr, source, true);
    const int32_t offsets[] = {0, 1, 128, 255};
    const int32_t sizes[] = {0, 100, 255, 256, 257, 511, 512, 513, 767, 768, 769};
    int inside = 0;
    std::vector<std::array<int32_t, 4>> footprints;
    for (int32_t cy = 0; cy < kHeight; ++cy)
      for (int32_t cx = 0; cx < kWidth; ++cx)
        for (int32_t ox : offsets)
          for (int32_t w : sizes) {
            int32_t x0 = cx * 256 + ox, y0 = cy * 256 + (ox + 128) % 256;
            const int32_t h = sizes[size_t(w + cx + cy) % std::size(sizes)];
            int32_t x1 = x0 + w, y1 = y0 + h;
            footprints.push_back({x0, x1, y0, y1});
            footprints.push_back({y0, y1, x0, x1});  // transposed: four rows of 2 and 3 columns too
            bool in = false;
            if (!r.PrepareFootprint(x0, x1, y0, y1, in) || !in) continue;
            ++inside;
            const Pix fast = r.MixOpaqueInside(x0, x1, y0, y1), general = r.MixOpaqueInsideGeneral(x0, x1, y0, y1);
            const std::string where = "cell " + std::to_string(cx) + "," + std::to_string(cy) + " offset " +
                                      std::to_string(ox) + " size " + std::to_string(w) + "x" + std::to_string(h);
            EXPECT_TRUE(SameBits(fast, general)) << where;
            EXPECT_EQ(fast.alpha, kBuildWhiteLevel) << where;
            if (kind != Source::kOddValues) ExpectNear(fast, ReferenceArea(source, x0, x1, y0, y1, true), where.c_str());
          }
    EXPECT_GT(inside, 1000);
    ExpectOpaqueCellLinesMatchTheGeneralWalk(r, footprints);
  }
}

// Footprints over clear pixels only, whatever colour the pixels hide (in the float build not
// finite, negative or under an alpha of −0; beyond full in the integer builds), give the
// transparent pixel to the bit, on the small path as on the general one; every other
// footprint of the same sources is the general path's, to the bit in the integer builds and
// transparent wherever the general path's is.
TEST(SmallFootprint, FootprintsOverClearPixelsAreTransparentToTheBit) {
  PixWorld source(kWidth, kHeight);
  Fill(source, Kind::kMixed, 31);
  std::mt19937 random(37);
  std::uniform_int_distribution<int> pick(0, 5);
  auto clear = [&](Pix& p) {
    p.alpha = 0;
    if constexpr (BuildTraits::kIsInteger) {
      const auto most = std::numeric_limits<BuildTraits::Channel>::max();
      p.red = pick(random) < 3 ? most : p.red;
      p.blue = most;
    } else {
      const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.5f,
                           3.0f, -std::numeric_limits<float>::infinity(), 0.25f};
      if (pick(random) == 0) p.alpha = -0.0f;
      p.red = odd[pick(random)];
      p.green = odd[pick(random)];
      p.blue = odd[pick(random)];
    }
  };
  // A clear block reaching the right edge, and clear columns and rows beside opaque ones.
  for (int y = 3; y < 12; ++y)
    for (int x = 9; x < kWidth; ++x) clear(At(source, x, y));
  for (int y = 0; y < kHeight; ++y) clear(At(source, 4, y)), clear(At(source, 5, y));
  for (int x = 0; x < kWidth; ++x) clear(At(source, x, 14));
  AreaResample r(nullptr, source, true);
  std::uniform_real_distribution<float> px(-1.0f, kWidth + 1.0f), py(-1.0f, kHeight + 1.0f), half(0.0f, 1.6f);
  std::uniform_int_distribution<int> listed(0, int(std::size(kHalfSizes)) - 1);
  int overClear = 0;
  for (int i = 0; i < 20000; ++i) {
    // Half the positions inside the clear block, where most footprints are wholly clear.
    const float x = i % 2 == 0 ? 9.0f + (kWidth - 9.0f) * float(i % 97) / 97.0f + 0.013f * float(i % 7) : px(random);
    const float y = i % 2 == 0 ? 3.0f + 9.0f * float(i % 89) / 89.0f : py(random);
    const float hw = i % 3 == 0 ? kHalfSizes[listed(random)] : half(random);
    const float hh = i % 3 == 1 ? kHalfSizes[listed(random)] : half(random);
    Pix fast = MakePixel(0.5, 0.5, 0.5, 0.5);
    r.ResamplePix(x, y, hw, hh, fast);
    int32_t e[4];
    EdgesOf(x, y, hw, hh, e);
    const Pix general = r.MixFootprintGeneral(e[0], e[1], e[2], e[3]);
    const std::string where = "at " + std::to_string(x) + "," + std::to_string(y) + " half " + std::to_string(hw) +
                              "x" + std::to_string(hh);
    if (BuildTraits::kIsInteger) {
      EXPECT_TRUE(SameBits(fast, general)) << where;
    }
    if (SameBits(general, Pix::Transparent)) {
      EXPECT_TRUE(SameBits(fast, Pix::Transparent)) << where;
    }
    // Widened and wholly inside: are all the pixels it touches clear?
    bool inside = false;
    if (!r.PrepareFootprint(e[0], e[1], e[2], e[3], inside) || !inside) continue;
    bool allClear = true;
    for (int32_t row = e[2] >> 8; row <= e[3] >> 8; ++row)
      for (int32_t column = e[0] >> 8; column <= e[1] >> 8; ++column)
        if (At(source, column, row).alpha != 0) allClear = false;
    if (!allClear) continue;
    ++overClear;
    EXPECT_TRUE(SameBits(fast, Pix::Transparent)) << where;
    EXPECT_TRUE(SameBits(general, Pix::Transparent)) << where;
  }
  EXPECT_GT(overClear, 2000);
}

// Edges out of order, as far positions give them (an edge beyond 2^31 converts to the lowest
// integer, after one just below it), have sizes that wrap to one or two pixels: they are not
// small footprints inside the source, and are classified as the general path classifies them.
TEST(SmallFootprint, EdgesOutOfOrderAreNotSmallFootprints) {
  PixWorld source(kWidth, kHeight);
  Fill(source, Kind::kMixed, 8);
  AreaResample r(nullptr, source, true);
  constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
  const int32_t inside = 5 * 256 + 77;
  const struct {
    int32_t x0, x1, y0, y1;
  } cases[] = {
      {std::numeric_limits<int32_t>::max() - 255, kLowest, inside, inside + 300},
      {inside, inside + 300, std::numeric_limits<int32_t>::max() - 300, kLowest},
      {std::numeric_limits<int32_t>::max() - 400, kLowest + 10, std::numeric_limits<int32_t>::max() - 400, kLowest + 10},
      {inside + 300, inside, inside, inside + 300},
      {inside, inside + 300, inside + 256, inside},
  };
  for (const auto& c : cases) {
    const Pix fast = r.MixFootprint(c.x0, c.x1, c.y0, c.y1), general = r.MixFootprintGeneral(c.x0, c.x1, c.y0, c.y1);
    EXPECT_TRUE(SameBits(fast, general)) << c.x0 << "," << c.x1 << "," << c.y0 << "," << c.y1;
  }
}

}  // namespace
