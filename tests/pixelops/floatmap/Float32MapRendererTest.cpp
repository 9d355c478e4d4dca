/*
 * Checks renderer output against values worked out independently: PixelAt and Paint give an image
 * whose pixels can be recomputed from their coordinates, and RedOf, LumaOf and ExpectedCell turn
 * inputs into the results wanted. Two subclasses watch the renderer itself: one replaces the strip
 * operations to record which was chosen, the other counts strips and passes them on.
 * RenderEverything chains the operations, some feeding the next, into one flat vector, which the
 * last test compares between two processor settings. That setting outlives a call, so the test
 * sets it before each run and again afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "FloatMapTestSupport.h"
#include "compat/Multiprocessing.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/floatmap/Float32MapMPRenderer.h"
#include "pixelops/processmap/ProcessMap.h"

// The float-map renderer's strips: the channel map from an image, the conversion into a
// process map, the strip-type dispatch, and the same results on one processor and sixteen.
namespace {

using namespace FloatMapTest;

// The moduli 5, 11, 13 and 9 differ, so the four arguments repeat at different distances and a
// swapped channel or shifted pixel tends to show. Each stays within 0 to 1: y = 1, x = 2 gives
// 4/4, 7/10, 9/12 and 2/8.
Pix PixelAt(int y, int x) {
  return MakePix<Pix>(((x + 2 * y) % 5) / 4.0, ((x * 3 + y) % 11) / 10.0, ((x + y * 7) % 13) / 12.0,
                      ((x * y) % 9) / 8.0);
}

void Paint(PixWorld& image) {
  for (int y = 0; y < int(image.GetHeight()); ++y)
    for (int x = 0; x < int(image.GetWidth()); ++x) image.Line(y).pixels[x] = PixelAt(y, x);
}

// Red on its own scale, and the luminance with the build's weights.
double RedOf(const Pix& p) { return double(p.red); }
// The weights add up to 256, so equal red, green and blue come back as that same level. Integer
// builds drop the fraction in the shift, and the reference has to do the same to match.
double LumaOf(const Pix& p) {
  if constexpr (BuildTraits::kIsInteger) return double((150 * long(p.green) + 77 * long(p.red) + 29 * long(p.blue)) >> 8);
  return (77.0 * p.red + 150.0 * p.green + 29.0 * p.blue) / 256.0;
}

// A map taller and wider than the image: the rows and columns past the image stay as they were.
TEST(Float32MapRenderer, ChannelMapSkipsRowsOutsideTheImage) {
  // PixWorld takes width then height, Float32Map rows then columns: this image has 6 rows of 7
  // pixels, hence the limits y >= 6 and x >= 7 below.
  PixWorld image(7, 6);
  Paint(image);
  for (auto [channel, of] : {std::pair{kFloatMapRed, &RedOf}, std::pair{kFloatMapLuminance, &LumaOf}}) {
    Float32Map map(10, 9, 0, 0, false, false);
    map.Set(kUntouched);
    Float32MapMPRenderer renderer(nullptr, map);
    ASSERT_TRUE(renderer.RenderMakeChannelMap(image, channel));
    ExpectMatches(map,
                  [&](int y, int x) -> std::optional<double> {
                    if (y >= 6 || x >= 7) return std::nullopt;
                    return of(PixelAt(y, x));
                  },
                  "channel " + std::to_string(channel));
    // A smaller map takes the image's top-left part.
    Float32Map small(3, 4, 0, 0, false, false);
    // This goes through the map's own method instead of a renderer. No sentinel is set first,
    // because the image covers all 3 x 4 values.
    small.MakeChannelMap(image, channel);
    ExpectMatches(small, [&](int y, int x) -> std::optional<double> { return of(PixelAt(y, x)); }, "small");
  }
  Float32Map map(4, 4, 0, 0, false, false);
  Float32MapMPRenderer renderer(nullptr, map);
  PixWorld empty(0, 0);
  EXPECT_FALSE(renderer.RenderMakeChannelMap(empty, kFloatMapRed));
}

// Integer builds: value × 65536 truncated toward zero, held to the int32 range; NaN gives 0.
MapCell ExpectedCell(float v) {
  if constexpr (!BuildTraits::kIsInteger) {
    return MapCell(v);
  } else {
    if (std::isnan(v)) return 0;
    // Scaling by a power of two keeps the float's value exact, so truncation is the only loss:
    // -1.5e-5 becomes about -0.98 and then 0, where rounding down would give -1.
    const long double fixed = std::trunc((long double)v * 65536.0L);
    // The range is tested before the cast, since converting infinity to an integer is undefined.
    // 32768 scales to 2147483648, one past the maximum, and is held; -32768 lands exactly on the
    // minimum and needs no holding.
    if (fixed >= 2147483648.0L) return std::numeric_limits<int32_t>::max();
    if (fixed < -2147483648.0L) return std::numeric_limits<int32_t>::min();
    return MapCell(int64_t(fixed));
  }
}

TEST(Float32MapRenderer, ConvertsIntoTheProcessMapOverTheSharedPart) {
  const float values[] = {0.0f,   0.5f,  1.0f, -0.25f, 1.5e-5f, -1.5e-5f, 32767.99f, 32768.0f,
                          1.0e9f, -40000.0f, -32768.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  const int columns = int(std::size(values));
  Float32Map a(3, columns, 0, 0, false, false);
  // Each row starts one value further along the list, so a value meets different columns in
  // different rows.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < columns; ++x) a.At(y, x) = values[(x + y) % columns];
  // Pins the reference itself to numbers worked out by hand, so that it cannot drift along with
  // the renderer.
  if (BuildTraits::kIsInteger) {
    EXPECT_EQ(ExpectedCell(32768.0f), MapCell(2147483647));
    EXPECT_EQ(ExpectedCell(0.5f), MapCell(32768));
    EXPECT_EQ(ExpectedCell(1.5e-5f), MapCell(0));
  }
  // A process map with fewer rows and more columns, then one with more rows.
  for (int mapRows : {2, 5}) {
    // The two extra columns lie past the source and must read 0. With 2 rows the source's last row
    // goes unused; with 5, rows 3 and 4 must stay inactive.
    ProcessMap map(mapRows, columns + 2, false, false);
    Float32MapMPRenderer renderer(nullptr, a);
    ASSERT_TRUE(renderer.RenderConvertToProcessMap(map));
    for (int y = 0; y < mapRows; ++y) {
      const bool written = y < 3;
      EXPECT_EQ(map.RowActive(y), written) << y;
      if (written) {
        EXPECT_EQ(map.RowFirst(y), 0);
        EXPECT_EQ(map.RowEnd(y), columns);
      }
      for (int x = 0; x < columns + 2; ++x) {
        const MapCell got = map.Row(y)[x];
        if (!written || x >= columns) {
          EXPECT_EQ(got, MapCell(0)) << y << "," << x;
          continue;
        }
        const MapCell want = ExpectedCell(a.At(y, x));
        if constexpr (!BuildTraits::kIsInteger)
          if (std::isnan(want)) {
            // NaN never equals itself, so EXPECT_EQ would fail on a correct result.
            EXPECT_TRUE(std::isnan(got));
            continue;
          }
        EXPECT_EQ(got, want) << "value " << a.At(y, x);
      }
    }
  }
}

// RenderStrip hands types 0 to 6 to their strip operations and ignores the rest.
struct RecordingRenderer : Float32MapMPRenderer {
  using Float32MapMPRenderer::Float32MapMPRenderer;
  // Holds the numbers in call order. Each override pushes the strip type expected to reach it and
  // does no other work.
  std::vector<int> calls;
  void FilterAndUpSampleH(const LongRect&) override { calls.push_back(0); }
  void FilterAndUpSampleV(const LongRect&) override { calls.push_back(1); }
  void FilterAndSubSampleHMpStrip(const LongRect&) override { calls.push_back(2); }
  void FilterAndSubSampleVMpStrip(const LongRect&) override { calls.push_back(3); }
  void ComputeSpatialDerivativesMpStrip(const LongRect&) override { calls.push_back(4); }
  void MakeChannelMapMpStrip(const LongRect&) override { calls.push_back(5); }
  void ConvertToProcessMapMpStrip(const LongRect&) override { calls.push_back(6); }
};

TEST(Float32MapRenderer, StripTypesDispatch) {
  Float32Map a(4, 4, 0, 0, false, false);
  RecordingRenderer renderer(nullptr, a);
  LongRect strip{0, 0, 4, 4};
  // Type 6 goes first, so the recorded order must follow the calls and not the numbering. The last
  // three types must add nothing.
  for (uint32_t type : {6u, 0u, 1u, 2u, 3u, 4u, 5u, 7u, 99u, 0xFFFFFFFFu}) renderer.RenderStrip(strip, type, nullptr);
  EXPECT_EQ(renderer.calls, (std::vector<int>{6, 0, 1, 2, 3, 4, 5}));
}

// ---- one processor and sixteen ----

struct CountingRenderer : Float32MapMPRenderer {
  using Float32MapMPRenderer::Float32MapMPRenderer;
  // Atomic because strips may be rendered on several threads at once.
  std::atomic<int> strips{0};
  void RenderStrip(LongRect& strip, uint32_t type, SimpleRenderLineSequence* job) override {
    ++strips;
    Float32MapMPRenderer::RenderStrip(strip, type, job);
  }
};

void Append(std::vector<float>& out, const Float32Map& map) {
  for (int y = 0; y < map.Rows(); ++y) out.insert(out.end(), map.Row(y), map.Row(y) + map.Columns());
}

// Every operation on the same inputs; returns all outputs and the most strips one call used.
std::vector<float> RenderEverything(int& mostStrips) {
  constexpr int kRows = 64, kColumns = 70;
  std::vector<float> out;
  mostStrips = 0;
  // Takes the count and clears it, so that strips of separate calls are never added together.
  const auto count = [&](CountingRenderer& r) {
    mostStrips = std::max(mostStrips, r.strips.load());
    r.strips = 0;
  };
  Float32Map a(kRows, kColumns, 0, 0, false, false);
  PixWorld image(kColumns - 3, kRows - 5);
  Paint(image);
  {
    CountingRenderer r(nullptr, a);
    EXPECT_TRUE(r.RenderMakeChannelMap(image, kFloatMapLuminance));
    count(r);
    Append(out, a);
  }
  // Replaces the channel map, which has already been appended, as the input of everything below.
  FillPattern(a, 5);
  for (short mode : {short(0), short(1)}) {
    Float32Map b(kRows, kColumns / 2 + 4, 0, 0, false, false), small(kRows / 2 + 4, kColumns / 2 + 4, 0, 0, false, false);
    CountingRenderer across(nullptr, a, &b, 4);
    EXPECT_TRUE(across.RenderFilterAndSubSampleH(mode));
    count(across);
    // The vertical pass reads its second map and writes its first, so it needs b as the horizontal
    // pass left it.
    CountingRenderer down(nullptr, small, &b, 4);
    EXPECT_TRUE(down.RenderFilterAndSubSampleV(mode));
    count(down);
    Append(out, b);
    Append(out, small);
  }
  {
    // With pad 2, up-sampling across reads row r + 1 of a for output row r, so kRows - 1 output
    // rows end exactly on a's last row.
    Float32Map wide(kRows - 1, 2 * kColumns - 2, 0, 0, false, false), tall(2 * kRows, 2 * kColumns - 2, 0, 0, false, false);
    CountingRenderer across(nullptr, a, &wide, 2);
    EXPECT_TRUE(across.RenderFilterAndUpSampleH());
    count(across);
    CountingRenderer down(nullptr, tall, &wide, 2);
    EXPECT_TRUE(down.RenderFilterAndUpSampleV());
    count(down);
    Append(out, wide);
    Append(out, tall);
  }
  {
    Float32Map h(kRows, kColumns, 0, 0, false, false), v(kRows, kColumns, 0, 0, false, false);
    CountingRenderer r(nullptr, a);
    EXPECT_TRUE(r.RenderComputeSpatialDerivatives(&h, &v));
    count(r);
    Append(out, h);
    Append(out, v);
  }
  {
    ProcessMap map(kRows, kColumns, false, false);
    CountingRenderer r(nullptr, a);
    EXPECT_TRUE(r.RenderConvertToProcessMap(map));
    count(r);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) out.push_back(float(map.Row(y)[x]));
  }
  return out;
}

TEST(Float32MapRenderer, OneAndSixteenProcessorsAgree) {
  MPSetProcessorsForTesting(1);
  int stripsOne = 0;
  const std::vector<float> one = RenderEverything(stripsOne);
  MPSetProcessorsForTesting(16);
  int stripsSixteen = 0;
  const std::vector<float> sixteen = RenderEverything(stripsSixteen);
  // Comes before the checks, because a failing ASSERT_EQ leaves the test at once and would keep
  // sixteen processors set for later tests.
  MPSetProcessorsForTesting(0);
  EXPECT_EQ(stripsOne, 1);
  // Shows that at least one operation was split, not that each was.
  EXPECT_GT(stripsSixteen, 1);
  ASSERT_EQ(one.size(), sixteen.size());
  // Compares bits, with no tolerance: even 0 against -0 would fail, while identical NaNs pass.
  EXPECT_EQ(std::memcmp(one.data(), sixteen.data(), one.size() * sizeof(float)), 0);
}

}  // namespace
