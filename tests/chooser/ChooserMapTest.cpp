/*
 * Builds weight maps from small synthetic images and compares them cell by cell with maps derived
 * another way: by applying the blur or choke by hand, from a formula, or with another worker
 * count. MakePixelChooserMap fills the chooser's own map when given null, read back through
 * OwnMap(), and otherwise fills the map it is handed. Map sizes are given as rows then columns,
 * while image sizes are width then height.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <thread>

#include "PixelChooserTestSupport.h"
#include "chooser/SplineMaskLines.h"
#include "pixelops/alpha/AlphaProcess.h"

// Building the weight map: modes that build none, extension, blur, choke and intensity, the
// mask-path lines on the calling thread, caller maps of other sizes and the worker count.
namespace {

using namespace ChooserTest;

// A luma ramp across the image and down it, so every weight from 0 to 1 occurs.
PixWorld Gradient(int width, int height) {
  // The value runs from 0 at the top left to 1 at the bottom right. In a 9 by 7 image the pixel
  // (4, 3) gets 0.35 + 0.15 = 0.5. Both sizes must be at least 2, since each is divided by after
  // subtracting 1.
  return ImageOf(width, height, [&](int x, int y) {
    const double v = double(x) / (width - 1) * 0.7 + double(y) / (height - 1) * 0.3;
    return Rgb(v, v * 0.8, 1 - v);
  });
}

// Tests that need blur or choke set it on a copy, so a chooser built on kRamp itself gives the
// untreated map to compare with.
const PcParms kRamp = MatteParms(kChooseLuma, 40, 200, 60);

std::vector<double> MapFractions(const ProcessMap& map) { return Fractions(map); }

TEST(ChooserMap, ModesZeroAndNinetyNineBuildNoMap) {
  PixWorld source = Gradient(8, 6);
  PixelChooser all(0, MatteParms(kChooseAll, 0, 100, 0), source, nullptr, 100, nullptr);
  all.MakePixelChooserMap(false, nullptr);
  EXPECT_EQ(all.OwnMap(), nullptr);
  EXPECT_FALSE(all.mMapMade);
  // The lower limit 100 lies above the upper limit 50, so the band is empty and the chooser
  // switches from red to kChooseNothing.
  PixelChooser nothing(0, MatteParms(kChooseRed, 100, 50, 0), source, nullptr, 100, nullptr);
  ASSERT_EQ(nothing.mMode, kChooseNothing);
  nothing.MakePixelChooserMap(false, nullptr);
  EXPECT_EQ(nothing.OwnMap(), nullptr);

  // MakeProcessMap: mode 0 fills the caller's map with full weight.
  ChannelProcessMap given(6, 8, false, true);
  all.MakeProcessMap(false, &given);
  for (double w : MapFractions(given)) EXPECT_EQ(w, 1.0);
  // Compares the raw last cell too, so full weight has to be exactly kMapCellFull and not merely
  // convert to 1.0.
  EXPECT_EQ(given.Row(5)[7], kMapCellFull);
  EXPECT_TRUE(all.mMapMade);
}

// Mode 10 renders nothing: a new map stays 0.
TEST(ChooserMap, ModeTenWritesNothing) {
  PixWorld source = Gradient(8, 6);
  PixelChooser unused(0, MatteParms(kChooseUnused, 0, 100, 0), source, nullptr, 100, nullptr);
  for (double w : WeightsOf(unused, 3)) EXPECT_EQ(w, 0.0);
}

// With extend, an image 9 wide and 7 high gives a map of 8 rows and 10 columns. The added corner
// follows from both rules at once and equals the last real cell, row 6, column 8.
TEST(ChooserMap, ExtendRepeatsTheLastColumnAndRow) {
  PixWorld source = Gradient(9, 7);
  PixelChooser chooser(0, kRamp, source, nullptr, 100, nullptr);
  chooser.MakePixelChooserMap(true, nullptr);
  const ChannelProcessMap& map = *chooser.OwnMap();
  ASSERT_EQ(map.Rows(), 8);
  ASSERT_EQ(map.Columns(), 10);
  for (int y = 0; y < 7; ++y) EXPECT_EQ(map.Row(y)[9], map.Row(y)[8]) << y;
  for (int x = 0; x < 10; ++x) EXPECT_EQ(map.Row(7)[x], map.Row(6)[x]) << x;
  EXPECT_EQ(map.Row(7)[9], map.Row(6)[8]);
  // Line blends repeat the last weight likewise.
  std::vector<MapCell> line(10, MapCell(-1));
  // The line starts out as -1, so a cell the call failed to write would not match the map.
  chooser.MakeLineBlends(3, line.data(), true);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(line[size_t(x)], map.Row(3)[x]);
  EXPECT_EQ(line[9], line[8]);
}

// Blur is given in full-resolution pixels: at half resolution "Blur Matte" 10 blurs by 5.
TEST(ChooserMap, BlurScalesWithTheRenderResolution) {
  PixWorld source = Gradient(40, 30);
  MatteHost host;
  host.fullWidth = 1920;
  // The half resolution comes from this rectangle, 960 wide against a full width of 1920, and not
  // from the 40 columns of the image. The blur of 10 thus becomes 10 * 960 / 1920 = 5.
  host.SetDestinationWorld(std::make_shared<PixWorld>(40, 30), ShortRect{0, 0, 30, 960});
  PcParms parms = kRamp;
  parms.blur = 10;
  PixelChooser blurred(0, parms, source, &host, 100, nullptr);
  PixelChooser plain(0, kRamp, source, &host, 100, nullptr);
  blurred.MakePixelChooserMap(false, nullptr);
  plain.MakePixelChooserMap(false, nullptr);
  // BlurMap works in place, so it runs on a copy and leaves the plain map untouched for the last
  // comparison.
  ChannelProcessMap expected(30, 40, false, true);
  plain.OwnMap()->CopyTo(expected);
  expected.BlurMap(5.0f, &host, false, 1024.0f);
  EXPECT_EQ(MapFractions(*blurred.OwnMap()), MapFractions(expected));
  // Without this check the test would also pass if blurring changed nothing at all.
  EXPECT_NE(MapFractions(*blurred.OwnMap()), MapFractions(*plain.OwnMap()));
}

TEST(ChooserMap, ChokeRunsTheAlphaProcessFromMapToMap) {
  PixWorld source = Gradient(40, 30);
  MatteHost host;
  PcParms parms = kRamp;
  parms.choke = 4;
  PixelChooser choked(0, parms, source, &host, 100, nullptr);
  PixelChooser plain(0, kRamp, source, &host, 100, nullptr);
  choked.MakePixelChooserMap(false, nullptr);
  plain.MakePixelChooserMap(false, nullptr);
  ChannelProcessMap expected(30, 40, false, true);
  plain.OwnMap()->CopyTo(expected);
  // The same map is given to the constructor and to RenderMapToMap, so the process reads and
  // overwrites it in place. The 4.0 is the choke set in the parameters above.
  AlphaProcess process(&host, source, &expected, 4.0f, 5, false, 0.0f, 100.0f);
  process.RenderMapToMap(&expected);
  EXPECT_EQ(MapFractions(*choked.OwnMap()), MapFractions(expected));
  EXPECT_NE(MapFractions(*choked.OwnMap()), MapFractions(*plain.OwnMap()));
}

TEST(ChooserMap, IntensityScalesTheChoosersInfluence) {
  // Red 110 on a band 100 .. 200 with ramps of 50 weighs 0.2.
  PixWorld source = RowOf({Rgb(110 / 255.0, 0, 0), Rgb(150 / 255.0, 0, 0), Rgb(0, 0, 0), Rgb(125 / 255.0, 0, 0)});
  const PcParms parms = MatteParms(kChooseRed, 100, 200, 50);
  PixelChooser full(0, parms, source, nullptr, 100, nullptr);
  // These weights at intensity 100 are the base for the cases below. Red 125 lies halfway up the
  // lower ramp, (125 - 100) / 50 = 0.5, and red 0 is below the band.
  const std::vector<double> w = WeightsOf(full);
  const double tolerance = BuildTraits::kIsInteger ? 2.0 / 1024 : 1e-6;
  ASSERT_NEAR(w[0], 0.2, tolerance);
  // From 0 to 100 the intensity scales the distance from full weight, 1 - (1 - w) * intensity /
  // 100, so 0 chooses every pixel completely. At -100 the weights are inverted.
  struct Case {
    float intensity;
    std::function<double(double)> expected;
  } cases[] = {
      {100, [](double v) { return v; }},
      {0, [](double) { return 1.0; }},
      {-100, [](double v) { return 1 - v; }},
      {50, [](double v) { return 1 - (1 - v) * 0.5; }},
  };
  for (const Case& c : cases) {
    PixelChooser scaled(0, parms, source, nullptr, c.intensity, nullptr);
    const std::vector<double> s = WeightsOf(scaled);
    for (size_t x = 0; x < w.size(); ++x) EXPECT_NEAR(s[x], c.expected(w[x]), tolerance) << c.intensity << " " << x;
  }
  PixelChooser half(0, parms, source, nullptr, 50, nullptr);
  // An absolute check beside the relative ones: 1 - (1 - 0.2) * 0.5 = 0.6.
  EXPECT_NEAR(WeightsOf(half)[0], 0.6, tolerance);
}

// Records the lines asked of it and the thread asking, and writes line / 100 as coverage.
struct RecordingSpline : SplineMaskLines {
  std::vector<int> lines;
  std::vector<std::thread::id> threads;
  // Each row's value names the frame line it came from, so the test can tell from the map which
  // line filled it. The vectors are appended to without a lock, which relies on the lines being
  // asked for one at a time.
  void RenderSplineMaskLine(int frameLine, int width, MapCell* weights, const PcParms&) override {
    lines.push_back(frameLine);
    threads.push_back(std::this_thread::get_id());
    for (int x = 0; x < width; ++x) weights[x] = Cell(frameLine / 100.0);
  }
};

TEST(ChooserMap, MaskPathLinesAreRenderedOnTheCallingThread) {
  // With 16 workers set, lines handed to other threads would show up as differing thread ids.
  Workers workers(16);
  MatteHost host;
  PixWorld source = Gradient(12, 10);
  for (bool fields : {false, true}) {
    RecordingSpline spline;
    PixelChooser chooser(fields ? 1 : 0, kRamp, source, &host, 100, &spline);
    ASSERT_EQ(chooser.mMode, kChooseMaskPath);
    chooser.MakePixelChooserMap(false, nullptr);
    ASSERT_EQ(spline.lines.size(), 10u);
    for (int n = 0; n < 10; ++n) {
      EXPECT_EQ(spline.lines[size_t(n)], fields ? 2 * n : n);
      EXPECT_EQ(spline.threads[size_t(n)], std::this_thread::get_id());
      EXPECT_EQ(chooser.OwnMap()->Row(n)[11], Cell(spline.lines[size_t(n)] / 100.0));
    }
  }
  // Through the renderer's line entry a mask-path chooser writes nothing.
  RecordingSpline spline;
  PixelChooser chooser(0, kRamp, source, &host, 100, &spline);
  ChannelProcessMap map(10, 12, false, true);
  map.Fill(Cell(0.25));
  // The current map is set by hand because RenderLine is called directly here, without
  // MakePixelChooserMap. The 0.25 fill would reveal any write to the row.
  chooser.mCurrentMap = &map;
  chooser.RenderLine(4);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(map.Row(4)[x], Cell(0.25));
  EXPECT_TRUE(spline.lines.empty());
}

// A caller's map of another size is filled where it and the chooser overlap, and nowhere else.
TEST(ChooserMap, CallerMapsOfOtherSizesAreFilledOnTheOverlap) {
  PixWorld source = Gradient(20, 16);
  PixelChooser whole(0, kRamp, source, nullptr, 100, nullptr);
  whole.MakePixelChooserMap(false, nullptr);
  // The small map lies wholly inside the 16 rows and 20 columns of the chooser, the large one
  // reaches past both. The 0.5 fill marks cells that must stay as they were.
  ChannelProcessMap small(5, 7, false, true), large(20, 26, false, true);
  small.Fill(Cell(0.5));
  large.Fill(Cell(0.5));
  PixelChooser a(0, kRamp, source, nullptr, 100, nullptr), b(0, kRamp, source, nullptr, 100, nullptr);
  a.MakePixelChooserMap(true, &small);
  b.MakePixelChooserMap(true, &large);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(small.Row(y)[x], whole.OwnMap()->Row(y)[x]);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 26; ++x) {
      const bool inside = y < 16 && x < 20;
      // Extending may write column 20 down to row 16 and row 16 across to column 20. Those cells
      // are left out of the unchanged check, and just their shared corner is compared, below.
      const bool extension = (x == 20 && y <= 16) || (y == 16 && x <= 20);
      if (inside) {
        EXPECT_EQ(large.Row(y)[x], whole.OwnMap()->Row(y)[x]);
      } else if (!extension) {
        EXPECT_EQ(large.Row(y)[x], Cell(0.5)) << y << "," << x;
      }
    }
  EXPECT_EQ(large.Row(16)[20], whole.OwnMap()->Row(15)[19]);
  // The mixes read the chooser's own map, built when it has none.
  EXPECT_EQ(a.OwnMap(), nullptr);
  std::vector<MapCell> line(21);
  a.MakeLineBlends(2, line.data(), false);
  ASSERT_NE(a.OwnMap(), nullptr);
  EXPECT_EQ(line[10], whole.OwnMap()->Row(2)[10]);
}

// The chooser's own map starts unwritten and its rows write every cell: the same cells, bit
// for bit, as the same chooser's map made into a caller's zeroed map, with and without extend,
// for a chooser larger than its source (cells and rows no renderer writes), in matte, position
// and post-processed modes, at 1 and 16 workers.
TEST(ChooserMap, OwnMapsMatchAZeroedCallersMap) {
  // The comparison needs new memory that is not already zero: otherwise a cell left unwritten
  // would match the zeroed map by chance.
  GarbageInNewBlocks garbage;
  PcParms hsl = MatteParms(kChooseHSLDiff, 20, 160, 40);
  hsl.color = PcColor{255, 10, 200, 90};
  PcParms oval = MatteParms(kChooseOval, 3, 9, 4);
  oval.centerH = 0.3f, oval.centerV = 0.5f;
  PcParms blurred = MatteParms(kChooseLuma, 60, 200, 50, true);
  blurred.blur = 2;
  PcParms choked = MatteParms(kChooseRed, 40, 180, 30);
  choked.choke = 4;
  struct Case {
    PcParms parms;
    float intensity;
  };
  const Case cases[] = {{kRamp, 100},
                        {MatteParms(kChooseLuma, 0, 150, 40, true), 100},
                        {MatteParms(kChooseBlue, 30, 220, 0), 100},
                        {MatteParms(kChooseSaturation, 40, 200, 60), 100},
                        {MatteParms(kChooseHue, 20, 200, 30, true), 100},
                        {hsl, 100},
                        {MatteParms(kChooseUnused, 20, 200, 30), 100},
                        {oval, 100},
                        {kRamp, 60},
                        {blurred, 100},
                        {choked, 100}};
  std::vector<MapCell> cells[2];
  for (int i = 0; i < 2; ++i) {
    Workers workers(i == 0 ? 1 : 16);
    MatteHost host;
    // The image is made again for each worker count with the same arguments, and the final
    // comparison needs both to hold the same pixels.
    const PixWorld source = NoiseWithSpecials(29, 21, 5);
    for (const Case& c : cases)
      for (int grow : {0, 4})
        for (bool extend : {false, true}) {
          // The rectangle lists top, left, bottom, right. With grow 4 the chooser covers 25 rows
          // and 33 columns over a source of 21 rows and 29 columns, which leaves 4 rows and 4
          // columns without source pixels.
          const ShortRect rect{0, 0, int16_t(21 + grow), int16_t(29 + grow)};
          PixelChooser own(0, c.parms, source, &host, c.intensity, nullptr), given(0, c.parms, source, &host,
                                                                                    c.intensity, nullptr);
          own.Construct(rect);
          given.Construct(rect);
          own.MakePixelChooserMap(extend, nullptr);
          const ChannelProcessMap* map = own.OwnMap();
          ASSERT_NE(map, nullptr);
          // Takes its size from the finished own map, so it includes the extra row and column when
          // extend is on.
          ChannelProcessMap zeroed(map->Rows(), map->Columns(), false, true);
          given.MakePixelChooserMap(extend, &zeroed);
          EXPECT_TRUE(SameCells(*map, zeroed)) << "mode " << c.parms.mode << " grow " << grow << " extend " << extend;
          for (int y = 0; y < map->Rows(); ++y) cells[i].insert(cells[i].end(), map->Row(y), map->Row(y) + map->Columns());
        }
  }
  // Equal sizes must hold before memcmp, which reads as many bytes from the second array as the
  // first one has.
  ASSERT_EQ(cells[0].size(), cells[1].size());
  EXPECT_EQ(0, std::memcmp(cells[0].data(), cells[1].data(), sizeof(MapCell) * cells[0].size()));
}

TEST(ChooserMap, OneAndSixteenWorkersAgree) {
  // 97 rows do not divide evenly among 16 workers (6 each and 1 left over), so uneven shares are
  // covered too.
  PixWorld source = Gradient(123, 97);
  std::vector<double> maps[2];
  for (int i = 0; i < 2; ++i) {
    Workers workers(i == 0 ? 1 : 16);
    MatteHost host;
    for (PixelChoice mode : {kChooseLuma, kChooseHue, kChooseHSLDiff}) {
      PcParms parms = MatteParms(mode, 30, 200, 40);
      parms.color = PcColor{255, 10, 200, 90};
      PixelChooser chooser(0, parms, source, &host, 70, nullptr);
      // The comma operator builds the map first and then reads it; OwnMap() would have nothing to
      // return before that.
      const std::vector<double> w = MapFractions(*(chooser.MakePixelChooserMap(), chooser.OwnMap()));
      maps[i].insert(maps[i].end(), w.begin(), w.end());
    }
  }
  // Compared without a tolerance: how rows are shared among workers must not change a single
  // weight.
  EXPECT_EQ(maps[0], maps[1]);
}

}  // namespace
