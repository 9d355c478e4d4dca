/*
 * Checks a matte map's storage, row spans and value operations, then the passes that run over it
 * in strips. Tests fill cells directly or from fractions, run one operation and mostly read the
 * cells back as fractions, so that the same checks serve integer and float builds. Strip passes
 * take two steps: the source or destination is set on the map first, then RunStrips does the work.
 * Size errors arrive as exceptions, which a small helper turns into codes, and blurs are compared
 * with a slow reference computed in doubles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "ChooserTestSupport.h"
#include "pixelops/processmap/ProcessMap.h"
#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "pixelops/channel/ChannelTestSupport.h"
#include "platform/streams/LException.h"

// The matte itself: storage and image answers, value operations, border and gap closing, the
// widened triangle blur against a brute-force tent, and the strip passes.
namespace {

using namespace ChooserTest;

// Gives 0 when the call throws nothing. Exceptions of other types are not caught here and fail the
// running test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const LException& e) {
    return e.GetErrorCode();
  }
  return 0;
}

TEST(ProcessMap, AnswersAsAOneChannelImage) {
  // The arguments are rows, columns, whether the map is half-vertical, and whether its rows start
  // in use.
  ProcessMap map(3, 5, false, true);
  const XIImage& image = map;
  EXPECT_EQ(image.GetWidth(), 5);
  EXPECT_EQ(image.GetHeight(), 3);
  // Five cells of four bytes each, in integer and float builds alike.
  EXPECT_EQ(image.GetRowBytes(), 20);
  EXPECT_EQ(image.GetBitDepth(), 32);
  EXPECT_EQ(image.GetColorSpace(), 1);
  EXPECT_EQ(image.GetWhiteLevel(), BuildTraits::kIsInteger ? 1024 : 1);
  EXPECT_FALSE(image.IsBottomUp());
  EXPECT_FALSE(image.IsReadOnly());
  EXPECT_EQ(image.GetNative(), nullptr);
  EXPECT_EQ(image.GetBaseAddress(), map.Row(0));
  EXPECT_EQ(map.Row(2), map.Row(0) + 10);  // rows follow each other directly
  EXPECT_EQ(map.DataType(), kProcessMapValues);
  for (int y = 0; y < 3; ++y) {
    EXPECT_TRUE(map.RowActive(y));
    EXPECT_EQ(map.RowFirst(y), 0);
    EXPECT_EQ(map.RowEnd(y), 5);
  }
  // Rows that do not start in use have an empty span, with its end at 0, until something is
  // written to them.
  ProcessMap sparse(2, 4, true, false);
  EXPECT_TRUE(sparse.HalfVertical());
  EXPECT_FALSE(sparse.RowActive(1));
  EXPECT_EQ(sparse.RowEnd(1), 0);
  // A negative row count is taken as an empty map without storage, not as an error.
  ProcessMap none(-1, 4, false, true);
  EXPECT_EQ(none.Rows(), 0);
  EXPECT_EQ(none.GetBaseAddress(), nullptr);
}

TEST(ProcessMap, SetLineClearLineAndSet) {
  ProcessMap map(3, 8, false, true);
  const MapCell v = Cell(0.5);
  map.Set(v);
  for (double f : Fractions(map)) EXPECT_EQ(f, Fraction(v));
  map.SetLine(Cell(0.25), 1, 5, 5);  // empty range
  // A range whose end lies before its start writes nothing, just like an empty one.
  map.SetLine(Cell(0.25), 1, 6, 2);
  EXPECT_EQ(map.Row(1)[5], v);
  // The end column is exclusive: 2 to 4 writes columns 2 and 3 and leaves 4 alone.
  map.SetLine(Cell(0.25), 1, 2, 4);
  EXPECT_EQ(map.Row(1)[1], v);
  EXPECT_EQ(map.Row(1)[2], Cell(0.25));
  EXPECT_EQ(map.Row(1)[3], Cell(0.25));
  EXPECT_EQ(map.Row(1)[4], v);
  map.ClearLine(2, 0, 3);
  EXPECT_EQ(map.Row(2)[2], MapCell(0));
  EXPECT_EQ(map.Row(2)[3], v);
  map.ClearLine(0);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(map.Row(0)[x], MapCell(0));
  map.Set(MapCell(0));
  for (double f : Fractions(map)) EXPECT_EQ(f, 0.0);
  // Rows run from 0 to 2, so row 3 raises the size error, even though bad column ranges are
  // quietly ignored.
  EXPECT_EQ(ErrorOf([&] { map.SetLine(v, 3); }), kProcessMapSizeErr);
}

// A row written at once leaves the values, in-use flags and spans that Set on each of its
// cells leaves, on rows in use or not and for rows wider than the map.
TEST(ProcessMap, SetRowActsAsSetOnEachCell) {
  ProcessMap byCell(4, 6, false, false), byRow(4, 6, false, false);
  for (ProcessMap* m : {&byCell, &byRow}) {
    m->Set(1, 3, Cell(0.5));  // row 1 in use over [3, 4)
    m->Set(2, 1, Cell(0.5));
  }
  const MapCell values[8] = {Cell(0.1), Cell(0.2), Cell(0.3), Cell(0.4), Cell(0.5), Cell(0.6), Cell(0.7), Cell(0.8)};
  const int counts[4] = {0, 2, 8, 5};  // row 0 stays unused; row 2 keeps its wider span end
  // Row 1 has column 3 in use and now receives columns 0 and 1, so its span covers a gap. Row 2 is
  // offered eight values for six columns, and the last two have no cell to go to.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < counts[y]; ++x) byCell.Set(y, x, values[x]);
    byRow.SetRow(y, values, counts[y]);
  }
  // Rows outside the map are ignored by SetRow, where SetLine raises an error. The comparison that
  // follows also shows that no neighbouring row was touched.
  byRow.SetRow(-1, values, 3);
  byRow.SetRow(4, values, 3);
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(byRow.RowActive(y), byCell.RowActive(y)) << y;
    EXPECT_EQ(byRow.RowFirst(y), byCell.RowFirst(y)) << y;
    EXPECT_EQ(byRow.RowEnd(y), byCell.RowEnd(y)) << y;
    for (int x = 0; x < 6; ++x) EXPECT_EQ(byRow.Row(y)[x], byCell.Row(y)[x]) << x << "," << y;
  }
}

TEST(ProcessMap, CopyToNeedsALargeEnoughMap) {
  // The destination may be larger, in which case the cells beyond the source keep their values,
  // but one column too few is an error.
  ProcessMap a(3, 4, false, true), big(4, 5, false, true), narrow(3, 3, false, true);
  a.Set(Cell(0.75));
  a.CopyTo(big);
  EXPECT_EQ(big.Row(2)[3], Cell(0.75));
  EXPECT_EQ(big.Row(3)[4], MapCell(0));
  EXPECT_EQ(ErrorOf([&] { a.CopyTo(narrow); }), kProcessMapSizeErr);
}

TEST(ProcessMap, CreateBorderRingsTheNonZeroArea) {
  // Maps with fewer than three rows or columns get no border at all; even the non-zero cell is not
  // carried over.
  for (auto [rows, columns] : {std::pair{2, 6}, std::pair{6, 2}}) {
    ProcessMap thin(rows, columns, false, true), out(rows, columns, false, true);
    thin.Row(0)[0] = MapCell(1);
    thin.CreateBorder(&out, 5);
    for (double f : Fractions(out)) EXPECT_EQ(f, 0.0);
  }
  ProcessMap map(4, 4, false, true), out(4, 4, false, true);
  // The 9 marks cells that CreateBorder leaves alone, which a zero could not show.
  out.Set(MapCell(9));
  map.Row(0)[0] = MapCell(1);
  map.CreateBorder(&out, 5);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // The non-zero cell keeps its own value, its neighbours take the border value, diagonals
      // included, and the rest of the output stays as it was. Neighbours that would lie off the
      // map are skipped.
      const MapCell expected = (x == 0 && y == 0) ? MapCell(1) : (x <= 1 && y <= 1) ? MapCell(5) : MapCell(9);
      EXPECT_EQ(out.Row(y)[x], expected) << x << "," << y;
    }
  ProcessMap small(3, 4, false, true);
  EXPECT_EQ(ErrorOf([&] { map.CreateBorder(&small, 5); }), kProcessMapSizeErr);
}

// On a checkerboard each interior zero has non-zero cells on all four sides, so all of them are
// filled, while zeros on the outer rows and columns stay.
TEST(ProcessMap, FillInBinaryClosesInteriorGapsOnly) {
  ProcessMap board(6, 7, false, true);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) board.Row(y)[x] = (x + y) % 2 == 0 ? Cell(1.0) : MapCell(0);
  board.FillInBinary();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool edge = y == 0 || y == 5 || x == 0 || x == 6;
      // Filled gaps get the cell value 1, not full weight: one step of 1024 in an integer build,
      // but the same as full in the float build.
      if ((x + y) % 2 == 0) EXPECT_EQ(board.Row(y)[x], Cell(1.0));
      else if (edge) EXPECT_EQ(board.Row(y)[x], MapCell(0)) << x << "," << y;
      else EXPECT_EQ(board.Row(y)[x], MapCell(1)) << x << "," << y;
    }
}

// --- blur ---

std::vector<double> RandomFractions(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v) x = u(rng);
  return v;
}

// One tent pass; the integer builds blur below radius 1 at radius 1 and move each value
// toward that by r.
std::vector<double> TentPass(const std::vector<double>& in, int w, int h, double r, bool alongRows) {
  // Radii of 1 and more, those below 0.05 and all float radii go to the convolution as they are;
  // only the range between takes the blend below.
  if (!BuildTraits::kIsInteger || r >= 1.0 || r < 0.05) return ChannelTest::Convolve(in, w, h, r, true, alongRows);
  std::vector<double> out = ChannelTest::Convolve(in, w, h, 1.0, true, alongRows);
  // For r = 0.616 each value moves 61.6 percent of the way from its input to the result at radius
  // 1.
  for (size_t i = 0; i < out.size(); ++i) out[i] = in[i] + (out[i] - in[i]) * r;
  return out;
}

// The widened tent: horizontal radius 1.54 h / aspect, vertical 1.54 v (halved on a
// half-vertical map), each direction skipped below 0.05.
std::vector<double> TentReference(const std::vector<double>& in, int w, int h, double rh, double rv) {
  // Rows are blurred first and the vertical pass works on that result.
  return TentPass(TentPass(in, w, h, rh, true), w, h, rv, false);
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want) {
  // A failed ASSERT returns from this helper only, so a length mismatch stops before the loop
  // could read past the shorter vector.
  ASSERT_EQ(got.size(), want.size());
  const double tolerance = BuildTraits::kIsInteger ? 2.5 / 1024.0 : 1e-5;
  for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], want[i], tolerance) << i;
}

TEST(ProcessMapBlur, ZeroRadiiChangeNothingOrCopy) {
  ProcessMap map(5, 6, false, true), out(5, 6, false, true), other(6, 6, false, true);
  FillFrom(map, RandomFractions(30, 1));
  const std::vector<double> before = Fractions(map);
  map.BlurMap(0.0f, nullptr, false, 1024.0f);
  // With the third argument true, even a radius of 3 leaves the map as it is.
  map.BlurMap(3.0f, nullptr, true, 1024.0f);
  EXPECT_EQ(Fractions(map), before);
  map.BlurMapToMap(0.0f, 0.0f, nullptr, &out, 1024.0f);
  EXPECT_EQ(Fractions(out), before);
  // The blur needs a destination of the same size: one extra row is refused here, although CopyTo
  // accepts a larger map.
  EXPECT_EQ(ErrorOf([&] { map.BlurMapToMap(1.0f, 1.0f, nullptr, &other, 1024.0f); }), kProcessMapSizeErr);
}

TEST(ProcessMapBlur, MatchesTheWidenedTent) {
  constexpr int kW = 23, kH = 17;
  const std::vector<double> in = RandomFractions(kW * kH, 7);
  struct Case {
    float h, v, aspect;
    bool half;
  };
  // The cases cover both sides of each limit. 0.032 * 1.54 = 0.0493 skips the horizontal pass, 0.7
  // becomes 1.078 and is used directly, and 0.4 becomes 0.616 and is blended in integer builds.
  // Aspect 2 turns 3 into 2.31, and the half-vertical map turns 4 into 3.08.
  for (const Case& c : {Case{2.0f, 3.0f, 1.0f, false}, Case{0.032f, 2.5f, 1.0f, false}, Case{3.0f, 1.0f, 2.0f, false},
                        Case{1.5f, 4.0f, 1.0f, true}, Case{0.7f, 0.4f, 1.0f, false}}) {
    MatteHost host;
    host.aspect = c.aspect;
    ProcessMap map(kH, kW, c.half, true), out(kH, kW, c.half, true);
    FillFrom(map, in);
    map.BlurMapToMap(c.h, c.v, &host, &out, 1024.0f);
    const double rh = 1.54 * double(c.h) / double(c.aspect), rv = (c.half ? 0.5 : 1.0) * 1.54 * double(c.v);
    SCOPED_TRACE(testing::Message() << c.h << " " << c.v << " " << c.aspect << " " << c.half);
    // The reference starts from the map's own cells and not from the random input, so rounding on
    // the way into the cells does not count as a blur error. The map still holds its input here;
    // the in-place blur below overwrites it.
    ExpectNear(Fractions(out), TentReference(Fractions(map), kW, kH, rh, rv));
    // In place gives the same.
    map.BlurMapToMap(c.h, c.v, &host, &map, 1024.0f);
    EXPECT_EQ(Fractions(map), Fractions(out));
  }
}

TEST(ProcessMapBlur, ASmallHorizontalRadiusSkipsOnlyThatPass) {
  ProcessMap map(9, 9, false, true);
  // A single full cell shows each direction separately: the cell beside it stays 0 while the one
  // above it gains weight.
  map.Row(4)[4] = Cell(1.0);
  map.BlurMapToMap(0.032f, 2.0f, nullptr, &map, 1024.0f);
  EXPECT_EQ(map.Row(4)[3], MapCell(0));
  EXPECT_GT(map.Row(3)[4], MapCell(0));
}

TEST(ProcessMapBlur, OneAndSixteenWorkersAgree) {
  constexpr int kW = 61, kH = 47;
  const std::vector<double> in = RandomFractions(kW * kH, 3);
  std::vector<double> results[2];
  for (int i = 0; i < 2; ++i) {
    Workers workers(i == 0 ? 1 : 16);
    MatteHost host;
    ProcessMap map(kH, kW, false, true);
    FillFrom(map, in);
    map.BlurMap(5.5f, &host, false, 1024.0f);
    results[i] = Fractions(map);
  }
  // Compared exactly and without a tolerance: how the rows are divided among workers must not
  // change a single value.
  EXPECT_EQ(results[0], results[1]);
}

// --- channel extraction ---

double Extract(const Pix& p, int channel, bool invert, int blank = 0) {
  PixWorld source(1, 1);
  source.Line(0).pixels[0] = p;
  ProcessMap map(1, 1, false, true);
  map.Row(0)[0] = Cell(0.125);  // what "writes nothing" leaves
  // This only stores what to extract; the cell is written when the strips run.
  map.SetChannelExtraction(&source, channel, invert, blank, nullptr);
  map.RunStrips(ProcessMap::kChannelExtractStrip);
  // Extraction puts the pixel's value into the cell without rescaling, so the fraction is
  // converted from map scale to pixel scale. At a white level of 255, a cell of 255 gives 255 /
  // 1024 * 1024 / 255 = 1.
  return Fraction(map.Row(0)[0]) * double(kMapCellFull) / double(kBuildWhiteLevel);
}

TEST(ProcessMapChannels, ValuesOfThePixel) {
  const Pix p = MakePix<Pix>(0.5, 0.8, 0.4, 0.2);
  if constexpr (!BuildTraits::kIsInteger) {
    // The weighted sum is 77 * 0.8 + 150 * 0.4 + 29 * 0.2 = 127.4, with alpha left out.
    EXPECT_NEAR(Extract(p, 4, false), 127.4 / 256.0, 1e-6);
    EXPECT_NEAR(Extract(p, 7, false), 0.466666, 1e-6);
    EXPECT_NEAR(Extract(p, 8, false), 0.4, 1e-6);
    // 0.3 * 0.8 + 0.59 * 0.4 + 0.11 * 0.2 = 0.498, halved by the alpha of 0.5.
    EXPECT_NEAR(Extract(p, 11, false), 0.249, 1e-6);
    EXPECT_NEAR(Extract(p, 12, false), 0.251172, 1e-6);
    EXPECT_NEAR(Extract(p, 0, true), 0.2, 1e-6);
    EXPECT_NEAR(Extract(p, 5, false), 0.6 / 1.0, 1e-6);  // (0.8 - 0.2) / (0.8 + 0.2)
    // Hue: h / 6 + 0.5 runs from 1/3 to 4/3.
    EXPECT_NEAR(Extract(MakePix<Pix>(1, 1, 0, 0), 6, false), 0.5, 1e-6);
    EXPECT_NEAR(Extract(MakePix<Pix>(1, 0, 1, 0), 6, false), 5.0 / 6.0, 1e-6);
    // Blue has h = 4, and 4 / 6 + 0.5 passes 1 without being wrapped back.
    EXPECT_NEAR(Extract(MakePix<Pix>(1, 0, 0, 1), 6, false), 7.0 / 6.0, 1e-6);
    EXPECT_NEAR(Extract(MakePix<Pix>(1, 0.3, 0.3, 0.3), 6, false), 0.5, 1e-6);
  } else {
    // On the pixel scale: 255 - R, the integer luma and the 85-86-85 mean.
    const double full = double(kBuildWhiteLevel), r = p.red, g = p.green, b = p.blue;
    EXPECT_EQ(Extract(p, 0, true) * full, full - r);
    // Integer extraction drops the fraction, so the expected values are rounded down and compared
    // exactly.
    EXPECT_EQ(Extract(p, 4, false) * full, std::floor((77 * r + 150 * g + 29 * b) / 256));
    EXPECT_EQ(Extract(p, 7, false) * full, std::floor((85 * r + 86 * g + 85 * b) / 256));
    EXPECT_EQ(Extract(p, 8, false) * full, std::floor(r * p.alpha / full));
  }
  // Channels 8 to 13 at alpha 1 give the value itself, at alpha 0 nothing.
  const Pix opaque = MakePix<Pix>(1, 0.8, 0.4, 0.2), clear = MakePix<Pix>(0, 0.8, 0.4, 0.2);
  for (int c = 8; c <= 13; ++c) {
    EXPECT_EQ(Extract(clear, c, false), 0.0) << c;
    // Channels 8 to 10 are channels 0 to 2 multiplied by alpha, hence the distance of 8.
    if (c <= 10) EXPECT_EQ(Extract(opaque, c, false), Extract(opaque, c - 8, false)) << c;
  }
  if constexpr (!BuildTraits::kIsInteger) EXPECT_NEAR(Extract(opaque, 11, false), 0.24 + 0.236 + 0.022, 1e-6);
  // The marker value goes through the same scaling as a result of Extract, so the two can be
  // compared directly.
  const double untouched = Fraction(Cell(0.125)) * double(kMapCellFull) / double(kBuildWhiteLevel);
  EXPECT_EQ(Extract(p, 8, true), untouched);   // inverted: above 7 writes nothing
  EXPECT_EQ(Extract(p, 14, false), untouched);  // above 13 writes nothing
  EXPECT_EQ(Extract(p, 13, true, 1), 0.0);      // blank writes 0 in either invert state
  // The channel limit comes before blanking: channel 14 writes nothing even when blank is set.
  EXPECT_EQ(Extract(p, 14, false, 1), untouched);
}

TEST(ProcessMapChannels, OffsetMovesTheSpanAndIsClippedToTheMap) {
  PixWorld source(6, 6);
  // Each pixel gets its own non-zero alpha, from 1/64 to 36/64, so a cell shifted by one or left
  // unwritten cannot match by chance.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) source.Line(y).pixels[x] = MakePix<Pix>((y * 6 + x + 1) / 64.0, 0, 0, 0);
  for (int processors : {1, 16}) {
    Workers workers(processors);
    ProcessMap map(8, 8, false, true);
    // Three columns right and two rows down: source rows 0 to 5 land on 2 to 7, while source
    // column 5 would land on 8 and is cut off by the eight-column map.
    const LongPoint offset{3, 2};
    map.SetChannelExtraction(&source, 3, false, 0, &offset);
    map.RunStrips(ProcessMap::kChannelExtractStrip);
    for (int j = 0; j < 8; ++j)
      for (int c = 0; c < 8; ++c) {
        const bool written = j >= 2 && c >= 3;
        const MapCell want = written ? MapCell(source.Line(j - 2).pixels[c - 3].alpha) : MapCell(0);
        if constexpr (BuildTraits::kIsInteger) EXPECT_EQ(map.Row(j)[c], want) << j << "," << c;
        else EXPECT_FLOAT_EQ(map.Row(j)[c], want) << j << "," << c;
      }
  }
}

#if !defined(KRV_BUILD_FLOAT)
TEST(ProcessMapSubSample, BinomialHalvesEachDirection) {
  ProcessMap map(4, 8, false, true), across(4, 4, false, true), down(2, 8, false, true);
  // Column 4 and row 2 carry separate marks. The horizontal checks read row 0 and the vertical
  // ones column 0, so the marks do not mix.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) map.Row(y)[x] = (x == 4 ? 1600 : 0) + (y == 2 ? 160 : 0);
  map.SetSubSampleDestination(&across);
  map.RunStrips(ProcessMap::kSubSampleHorizontalStrip);
  // Output n reads inputs 2n-2 .. 2n+2: the impulse at 4 weighs 1/16, 4/16 (never: odd), 6/16.
  EXPECT_EQ(across.Row(0)[1], 100);
  EXPECT_EQ(across.Row(0)[2], 600);
  EXPECT_EQ(across.Row(0)[3], 100);
  EXPECT_EQ(across.Row(0)[0], 0);
  // The second pass reads the same full-size map again, not the result of the first, so the two
  // directions are tested independently.
  map.SetSubSampleDestination(&down);
  map.RunStrips(ProcessMap::kSubSampleVerticalStrip);
  // Rows 0 .. 2 around output 1 (rows 0, 1, 2, 3, 3 repeated): the 160 row weighs 6/16.
  EXPECT_EQ(down.Row(1)[0], 60);
  EXPECT_EQ(down.Row(0)[0], 10);  // rows 0, 0, 0, 1, 2: the 160 row weighs 1/16
}
#else
TEST(ProcessMapSubSample, TheFloatBuildLeavesTheDestination) {
  ProcessMap map(4, 8, false, true), across(4, 4, false, true);
  // With 0.5 in each source cell, anything written to the destination would show up as non-zero.
  map.Set(0.5f);
  map.SetSubSampleDestination(&across);
  map.RunStrips(ProcessMap::kSubSampleHorizontalStrip);
  for (double f : Fractions(across)) EXPECT_EQ(f, 0.0);
}
#endif

}  // namespace
