// The griddler renderer against its tile grid worked out in double precision: the plain grid
// at both qualities, cut tiles with their fades and stacking, the clear and copy shortcuts,
// the integer stacking on hand-worked pixels, and the renderer on a key frame of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DistortReference.h"
#include "GriddlerReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/common/AlphaFade.h"
#include "filters/distort/griddler/GriddlerRenderer.h"
#include "filters/distort/griddler/GriddlerStacking.h"

namespace {

using namespace distorttest;

// Writes the settings to a fresh key frame on every call, so no value carries over from one render
// to the next. A null map renders without chooser weights.
PixWorld RenderGriddler(TapHost& host, const PixWorld& source, const GriddlerSettings& s,
                        ChannelProcessMap* map = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  return RenderWith<GriddlerRenderer>(host, key, source, map);
}

// The resampler places a box's edges to 1/256 pixel, so a box whose edge lies on the source's
// border, or narrower than a pixel, may lose a sliver of up to two such steps.
const double kBoxTolerance = kAreaTolerance + kWhite / 128.0;

// One grid with cutting switched off, so the reference needs a single source position per pixel
// and neither fades nor stacking.
struct PlainCase {
  const char* name;
  GriddlerSettings s;
  bool squareOnly = false;  // on the narrower layouts every pixel lies on a tile border
};

// Fields a row doesn't name keep the defaults of GriddlerSettings. Cutting has to be switched off
// by name in each row, because the comparison below uses only the plain mapping.
const PlainCase kPlainCases[] = {
    {"scales 50", {.horizontal = 50, .vertical = 50, .cut = false}},
    {"scales 150 / 80 turned 30", {.horizontal = 150, .vertical = 80, .rotation = 30, .cut = false}},
    {"mirrored", {.horizontal = -90, .vertical = 110, .cut = false}},
    {"both mirrored, locked", {.horizontal = -70, .vertical = 300, .lock = true, .tileSize = 25, .cut = false}},
    {"rotation -35999", {.horizontal = 120, .rotation = -35999, .cut = false}},
    {"undistort 50", {.horizontal = 40, .vertical = 60, .rotation = 10, .cut = false, .undistort = 50}},
    {"undistort 100", {.horizontal = 40, .vertical = 60, .cut = false, .undistort = 100}},
    {"tile 1", {.horizontal = 60, .vertical = 60, .tileSize = 1, .cut = false}, true},
    {"scale 1000", {.horizontal = 1000, .vertical = 20, .tileSize = 40, .cut = false}},
};

TEST(GriddlerRenderer, PlainGridMatchesItsMappingAtBothQualities) {
  for (const PlainCase& c : kPlainCases)
    for (const Layout& layout : LayoutsOf(64, 48)) {
      if (c.squareOnly && layout.aspect != 1.0f) continue;
      if (c.squareOnly && layout.down != 1) continue;
      const std::string name = std::string(c.name) + ", " + layout.name;
      // The mapping below holds this grid by reference, so the grid has to live until both
      // comparisons are done. It is built from the layout's own scales, as the host is set up from
      // the same layout.
      const GriddlerGrid grid(c.s, layout.w, layout.h, layout.scaleX, layout.scaleY);
      auto mapping = [&grid](long x, long y) { return GriddlerPlainMap(grid, x, y, nullptr); };
      TapHost host;
      layout.SetUp(host);
      // Nearest sampling copies whole pixels, so the checkered picture is compared with a
      // tolerance of 0. The best quality averages a box, and there a smooth picture keeps a small
      // shift of the box's edge down to a small change in value.
      host.quality = 0;
      const PixWorld checkered = Checkered(layout.w, layout.h);
      ExpectMatchesMapping(RenderGriddler(host, checkered, c.s), multipasstest::Read(checkered), mapping, false, 0.0,
                           name + ", nearest");
      host.quality = 2;
      const PixWorld smooth = SmoothOpaque(layout.w, layout.h);
      ExpectMatchesMapping(RenderGriddler(host, smooth, c.s), multipasstest::Read(smooth), mapping, true,
                           kBoxTolerance, name + ", best");
    }
}

TEST(GriddlerRenderer, ChooserWeightRaisesTheUndistortFraction) {
  const GriddlerSettings s{.horizontal = 60, .vertical = 140, .rotation = 20, .cut = false, .undistort = 30};
  // The weights step through 0, 0.25, 0.5, 0.75 and 1 and differ along both axes: pixel (1, 0)
  // gets 0.25 and pixel (0, 1) gets 0.75, so swapped coordinates would show. The same function
  // feeds the map and the reference.
  auto weight = [](long x, long y) { return double((x + 3 * y) % 5) / 4.0; };
  const PixWorld source = Checkered(64, 48);
  auto map = MakeWeightMap(64, 48, weight);
  TapHost host;
  host.quality = 0;
  const GriddlerGrid grid(s, 64, 48);
  ExpectMatchesMapping(RenderGriddler(host, source, s, map.get()), multipasstest::Read(source),
                       [&](long x, long y) { return GriddlerPlainMap(grid, x, y, weight); }, false, 0.0, "weights");
}

// Unlike the plain cases, each row carries its own layer size, and the test renders it in that one
// size without going through the layouts.
struct CutCase {
  const char* name;
  long w, h;
  GriddlerSettings s;
};

// GriddlerCutPixel brings in a neighbour tile once the hypotenuse of the two scales reaches 1.
// Scales of 50 / 50 give 0.71, so a pixel shows its own tile or nothing; 80 / 80 give 1.13, so
// neighbours take part although both scales are below 100.
const CutCase kCutCases[] = {
    {"scales 50 (no neighbour)", 64, 48, {.horizontal = 50, .vertical = 50}},
    {"scales 150, turned 30", 80, 60, {.horizontal = 150, .vertical = 150, .tileSize = 20, .rotation = 30}},
    {"scales 200 / 120", 64, 48, {.horizontal = 200, .vertical = 120, .tileSize = 25}},
    {"mirrored 130", 64, 48, {.horizontal = -130, .vertical = 130, .tileSize = 30}},
    {"scales 80 / 80 (overlap)", 64, 48, {.horizontal = 80, .vertical = 80, .tileSize = 30, .rotation = 45}},
    {"undistort 100", 64, 48, {.horizontal = 60, .vertical = 60, .tileSize = 20, .undistort = 100}},
    {"undistort 40 at 170", 64, 48, {.horizontal = 170, .vertical = 170, .tileSize = 20, .undistort = 40}},
};

// A picture with partly transparent pixels, so both fades and the stacking show.
PixWorld PartlyClear(long w, long h) {
  // Each colour divides a remainder by its modulus less one, which fills the range 0 to 1, and the
  // differing moduli make neighbouring pixels unlike each other. Pixel (1, 2) gets alpha 0.4, as
  // the column test comes before the row test, and the colours 59/96, 87/88 and 5/82.
  return multipasstest::MakeWorld(w, h, [](long x, long y) {
    return Px{x % 4 == 1 ? 0.4 : (y % 5 == 2 ? 0.7 : 1.0), double((x * 37 + y * 11) % 97) / 96.0,
              double((x * 5 + y * 41) % 89) / 88.0, double((x * y + 3 * x) % 83) / 82.0};
  });
}

TEST(GriddlerRenderer, CutTilesMatchTheirReference) {
  // Integer builds: truncated fades and shifted stacking lie within two levels of the double sums.
  const double allowed = kInteger ? (kWhite == 255.0 ? 2.0 : 8.0) : 1e-5;
  for (const CutCase& c : kCutCases) {
    TapHost host;
    host.quality = 0;
    const PixWorld source = PartlyClear(c.w, c.h);
    const multipasstest::Image in = multipasstest::Read(source);
    const multipasstest::Image got = multipasstest::Read(RenderGriddler(host, source, c.s));
    const GriddlerGrid grid(c.s, c.w, c.h);
    // Misses count channels, not pixels: one wrong pixel can add up to four.
    int misses = 0, compared = 0;
    for (long y = 0; y < c.h; ++y)
      for (long x = 0; x < c.w; ++x) {
        Px want;
        // The reference declines pixels within a thousandth of a threshold, where rounding decides
        // the side. They are left out rather than counted as matches.
        if (!GriddlerCutPixel(grid, in, x, y, want)) continue;
        ++compared;
        const Px& p = got.at(x, y);
        for (int k = 0; k < 4; ++k) {
          // Colour errors are scaled by the wanted alpha, since the colour of a faint pixel is
          // less exact and less visible. In 8 bits at alpha 64 a colour off by 7 counts as 1.76
          // and passes, while 8 counts as 2.01 and fails. Where the wanted alpha is 0 the error
          // counts in full, otherwise any colour would pass.
          const double e = k == 0 || want[0] == 0.0 ? std::fabs(p[size_t(k)] - want[size_t(k)])
                                                    : std::fabs(p[size_t(k)] - want[size_t(k)]) * want[0] / kWhite;
          // The counter goes up only when the tolerance is exceeded. The first six misses are
          // printed, the rest are just counted for the check below.
          if (e > allowed && misses++ < 6)
            ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << ") channel " << k << " is " << p[size_t(k)]
                          << ", wants " << want[size_t(k)];
        }
      }
    EXPECT_EQ(misses, 0) << c.name;
    // Guards against a reference that declines nearly everything: a 64 x 48 case needs at least
    // 1537 decided pixels.
    EXPECT_GT(compared, c.w * c.h / 2) << c.name;
  }
}

TEST(GriddlerRenderer, ShortcutsClearAndCopy) {
  const PixWorld source = Checkered(40, 30);
  const PixWorld clear(40, 30);
  for (int quality : {0, 2})
    for (bool cut : {false, true}) {
      TapHost host;
      host.quality = quality;
      // A scale of 0 clears, also with the source composited behind.
      for (GriddlerSettings s : {GriddlerSettings{.horizontal = 0}, GriddlerSettings{.vertical = 0},
                                 GriddlerSettings{.horizontal = 0, .vertical = 50, .lock = true}}) {
        // The loop takes its settings by value so that it can switch these two fields without
        // touching the list.
        s.cut = cut;
        s.composite = true;
        EXPECT_TRUE(SameImages(RenderGriddler(host, source, s), clear)) << "scale 0, quality " << quality;
      }
      for (const GriddlerSettings& s :
           {GriddlerSettings{.tileSize = 1, .cut = cut, .undistort = 50},
            GriddlerSettings{.tileSize = 200, .cut = cut, .undistort = 100, .composite = true}}) {
        // Tile size, undistort and compositing must not matter here: at this scale and turn a tile
        // shows its own content in place, so the exact source is expected at both qualities.
        EXPECT_TRUE(SameImages(RenderGriddler(host, source, s), source)) << "100 / 100 / 0, quality " << quality;
      }
      // Only exactly 0 is the copy: a full turn renders through the grid.
      const GriddlerSettings turn{.rotation = 360, .cut = cut};
      // Built by hand instead of through RenderGriddler, because the chosen shortcut is read from
      // the renderer before it runs.
      KeyFrame key(&host);
      Apply(key, turn);
      PixWorld dest(40, 30);
      GriddlerRenderer renderer(&host, key, source, dest, nullptr);
      EXPECT_EQ(renderer.mGridShortcut, GriddlerRenderer::kRenderRows);
      // ... and comes out nearly unchanged: within a pixel's shift at normal quality, a sliver at best.
      renderer.Render();
      const multipasstest::Image in = multipasstest::Read(source), out = multipasstest::Read(dest);
      // The outermost pixels are left out so that the 3 x 3 search around each pixel stays inside
      // the image.
      for (long y = 1; y + 1 < 30; ++y)
        for (long x = 1; x + 1 < 40; ++x) {
          bool near = false;
          for (long j = y - 1; j <= y + 1; ++j)
            for (long i = x - 1; i <= x + 1; ++i) near = near || in.at(i, j) == out.at(x, y);
          // The search looks for an exactly equal pixel, which only nearest sampling of uncut
          // tiles promises; averaging and edge fades produce new values.
          if (quality == 0 && !cut) EXPECT_TRUE(near) << "full turn at " << x << ", " << y;
        }
    }
}

TEST(GriddlerRenderer, GridGeometry) {
  TapHost host;
  host.quality = 0;
  // 101 x 101, tile 10 % of half the diagonal (7.0711), scales 50 %: (52, 50) shows (54, 50).
  const PixWorld source = Checkered(101, 101);
  // The centre is (50, 50). Pixel 52 lies 2 to its right, inside the centre tile, whose half width
  // is 3.54; at 50 % that offset becomes 2 / 0.5 = 4, hence source pixel 54.
  const GriddlerSettings half{.horizontal = 50, .vertical = 50, .cut = false};
  KeyFrame key(&host);
  Apply(key, half);
  PixWorld dest(101, 101);
  GriddlerRenderer renderer(&host, key, source, dest, nullptr);
  // The tile size is already set by the constructor. The expected value is a twentieth of the
  // diagonal of 100 x 100, the distance between the outer pixels, not of 101 x 101, which would
  // give 7.1418.
  EXPECT_NEAR(renderer.mTileSize, 7.0711, 1e-4);
  renderer.Render();
  EXPECT_TRUE(SamePixel(dest.Line(50).pixels[52], source.Line(50).pixels[54]));
  // The layer centre is a tile centre: it shows itself at any scale and turn.
  for (const GriddlerSettings& s : {half, GriddlerSettings{.horizontal = -300, .vertical = 70, .rotation = 77}}) {
    const PixWorld out = RenderGriddler(host, source, s);
    EXPECT_TRUE(SamePixel(out.Line(50).pixels[50], source.Line(50).pixels[50]));
  }
  // Tiles never fall below two pixels.
  KeyFrame tiny(&host);
  // One percent of half this small layer's diagonal is about 0.04 pixels, so the lower bound
  // decides and the result can be compared exactly.
  Apply(tiny, GriddlerSettings{.horizontal = 50, .tileSize = 1});
  const PixWorld small = Checkered(7, 5);
  PixWorld smallDest(7, 5);
  EXPECT_EQ(GriddlerRenderer(&host, tiny, small, smallDest, nullptr).mTileSize, 2.0f);
}

TEST(GriddlerRenderer, CutGapsStayAtFullUndistortAndCompositeFillsThem) {
  const PixWorld source = Checkered(64, 48);
  TapHost host;
  host.quality = 0;
  GriddlerSettings s{.horizontal = 50, .vertical = 50, .tileSize = 30, .undistort = 100};
  const PixWorld cut = RenderGriddler(host, source, s);
  // Only compositing changes between the two renders, so any gap found in the first can be looked
  // up at the same place in the second.
  s.composite = true;
  const PixWorld over = RenderGriddler(host, source, s);
  long gaps = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const Pix& p = cut.Line(y).pixels[x];
      // Faded tile edges still have some alpha and are skipped; only fully clear pixels count as
      // gaps.
      if (p.alpha != 0) continue;
      ++gaps;
      // Behind a gap the source shows as it is.
      EXPECT_TRUE(SamePixel(over.Line(y).pixels[x], source.Line(y).pixels[x])) << x << ", " << y;
    }
  // Without a minimum of gaps the loop could pass having compared nothing.
  EXPECT_GT(gaps, 64 * 48 / 4);
}

// Straight-alpha stacking in the build's own arithmetic, on pixels worked by hand.
TEST(GriddlerRenderer, StackingOnHandWorkedPixels) {
  // Takes channels in the build's own units, so the numbers below differ by build: white is 255,
  // 32768 or 1.
  auto pix = [](double a, double r, double g, double b) {
    Pix p;
    p.alpha = BuildTraits::Channel(a);
    p.red = BuildTraits::Channel(r);
    p.green = BuildTraits::Channel(g);
    p.blue = BuildTraits::Channel(b);
    return p;
  };
  auto expect = [](const Pix& p, double a, double r, double g, double b, const char* what) {
    // Integer results must match to the last unit, rounding included. The shift of a negative
    // difference rounds down: -25000 >> 8 is -98, which gives the 152 below, where cutting toward
    // zero would give 153.
    const double tolerance = kInteger ? 0.0 : 1e-6;
    EXPECT_NEAR(double(p.alpha), a, tolerance) << what;
    EXPECT_NEAR(double(p.red), r, tolerance) << what;
    EXPECT_NEAR(double(p.green), g, tolerance) << what;
    EXPECT_NEAR(double(p.blue), b, tolerance) << what;
  };
#if defined(KRV_BUILD_8BIT)
  // k = (255 - 100) * 200 >> 8 = 121; 65536 / 221 = 296; red (296 * (100*200 + 121*50)) >> 16 = 117,
  // green (296 * 121*250) >> 16 = 136, blue (296 * 100*255) >> 16 = 115.
  expect(griddler::Over(pix(100, 200, 0, 255), pix(200, 50, 250, 0)), 221, 117, 136, 115, "partly over partly");
  // Over an opaque pixel: 50 + ((200 - 50) * 100 >> 8) = 108; 250 + (-250 * 100 >> 8) = 152.
  expect(griddler::Over(pix(100, 200, 0, 255), pix(255, 50, 250, 0)), 255, 108, 152, 99, "over opaque");
  // When either pixel is clear the other comes back unchanged, and the colour 9 stored in the
  // clear one must not leak in.
  expect(griddler::Over(pix(0, 9, 9, 9), pix(30, 1, 2, 3)), 30, 1, 2, 3, "clear over");
  expect(griddler::Over(pix(30, 1, 2, 3), pix(0, 9, 9, 9)), 30, 1, 2, 3, "over clear");
  // 201 * 0.5 is 100.5 and becomes 100. The colours stay as they are because the alpha is
  // straight.
  Pix faded = pix(201, 1, 2, 3);
  distort::FadeAlpha(faded, 0.5f);
  expect(faded, 100, 1, 2, 3, "fade truncates");
#elif defined(KRV_BUILD_16BIT)
  // k = (32768 - 12800) * 25600 >> 15 = 15600; red (12800*25600 + 15600*6400) / 28400 = 15053.
  expect(griddler::Over(pix(12800, 25600, 0, 32768), pix(25600, 6400, 32000, 0)), 28400, 15053, 17577, 14768,
         "partly over partly");
  // Over an opaque pixel: 6400 + ((25600 - 6400) * 12800 >> 15) = 13900; 32000 + (-32000*12800 >> 15) = 19500.
  expect(griddler::Over(pix(12800, 25600, 0, 32768), pix(32768, 6400, 32000, 0)), 32768, 13900, 19500, 12800,
         "over opaque");
  // 32767 * 0.33333 is about 10922.2, which is cut to 10922.
  Pix faded = pix(32767, 1, 2, 3);
  distort::FadeAlpha(faded, 0.33333f);
  expect(faded, 10922, 1, 2, 3, "fade truncates");
#else
  // k = (1 - 0.4) * 0.5 = 0.3, so the alpha is 0.7, and each colour is the sum weighted by 0.4 and
  // 0.3, divided by 0.7.
  expect(griddler::Over(pix(0.4, 0.8, 0.0, 1.0), pix(0.5, 0.2, 1.0, 0.0)), 0.7, (0.32 + 0.3 * 0.2) / 0.7, 0.3 / 0.7,
         0.4 / 0.7, "partly over partly");
  expect(griddler::Over(pix(0.4, 0.8, 0.0, 1.0), pix(1.0, 0.2, 1.0, 0.0)), 1.0, 0.44, 0.6, 0.4, "over opaque");
#endif
}

// The wipe builds the renderer on a key frame of its own with no chooser map: constructor and
// Render alone give the filter's pixels, and 1 and 16 workers agree.
TEST(GriddlerRenderer, BareKeyFrameAndWorkers) {
  const GriddlerSettings s{.horizontal = 150, .vertical = 150, .tileSize = 10, .rotation = 30, .undistort = 20,
                           .composite = true};
  for (int quality : {0, 2}) {
    // The 1 x 1 images are placeholders that the loop replaces.
    PixWorld renders[2] = {PixWorld(1, 1), PixWorld(1, 1)}, weightedRenders[2] = {PixWorld(1, 1), PixWorld(1, 1)};
    const unsigned workers[2] = {1, 16};
    for (int i = 0; i < 2; ++i) {
      // The worker count is set outside the host, so it is set before each render and set to 0
      // again at the end of the pass.
      MPSetProcessorsForTesting(workers[i]);
      TapHost host;
      host.quality = quality;
      // 157 rows don't divide evenly among 16 workers: 9 each leave 13 over.
      const PixWorld source = SmoothOpaque(203, 157);
      auto map = MakeWeightMap(203, 157, [](long x, long y) { return double((x + 2 * y) % 9) / 8.0; });
      renders[i] = RenderGriddler(host, source, s);
      // Two untouched copies of the source would also agree with each other, so the render must
      // differ from the source, and the weighted render from the plain one.
      EXPECT_FALSE(SameImages(renders[i], source));
      weightedRenders[i] = RenderGriddler(host, source, s, map.get());
      EXPECT_FALSE(SameImages(weightedRenders[i], renders[i]));
      MPSetProcessorsForTesting(0);
    }
    EXPECT_TRUE(SameImages(renders[0], renders[1])) << "quality " << quality;
    EXPECT_TRUE(SameImages(weightedRenders[0], weightedRenders[1])) << "weighted, quality " << quality;
  }
}

TEST(GriddlerRenderer, BadKeyFramesRenderDefinedPixels) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // Each case lists raw parameter IDs with values to write, among them NaN, huge, tiny and
  // negative ones.
  const std::vector<std::vector<std::pair<uint32_t, float>>> cases = {
      {{0x1, kNaN}}, {{0x2, kNaN}}, {{0x3, kNaN}}, {{0x4, kNaN}}, {{0x7A0008, kNaN}},
      {{0x1, 2000}, {0x2, -2000}}, {{0x1, 1e-30f}, {0x2, 1e-30f}}, {{0x4, 35999}, {0x1, 90}},
      {{0x4, -35999}, {0x1, 130}}, {{0x3, 1e30f}, {0x1, 50}}, {{0x3, -5}, {0x1, 150}}, {{0x1, 1e30f}, {0x2, -1e30f}},
      {{0x7A0008, 1000}, {0x1, 140}}, {{0x7A0008, -1000}, {0x1, 140}}};
  for (size_t i = 0; i < cases.size(); ++i)
    for (int quality : {0, 2})
      for (int cut : {0, 1})
        for (const auto& [w, h] : {std::pair{37L, 23L}, {1L, 1L}, {0L, 0L}}) {
          TapHost host;
          host.quality = quality;
          KeyFrame key(&host);
          // Compositing follows the case's index, so each case runs with one setting of it: off
          // for even, on for odd.
          Apply(key, GriddlerSettings{.cut = cut != 0, .composite = (i % 2) == 1});
          // Written after the ordinary settings, so that the damaged values replace them.
          for (const auto& [id, v] : cases[i]) SetFloat(key, id, v);
          const PixWorld source = Checkered(w, h);
          auto map = MakeWeightMap(w, h, [](long x, long) { return double(x % 3) / 2.0; });
          // The cast gives both list entries the same type, without which the loop's type can't be
          // deduced. Every case thus runs without and with weights.
          for (ChannelProcessMap* m : {static_cast<ChannelProcessMap*>(nullptr), map.get()}) {
            const PixWorld out = RenderWith<GriddlerRenderer>(host, key, source, m);
            // On the empty layer these loops do nothing; there the test only asks that the render
            // returns.
            for (int y = 0; y < int(out.GetHeight()); ++y)
              for (int x = 0; x < int(out.GetWidth()); ++x) {
                const Pix& p = out.Line(y).pixels[x];
                for (double v : {double(p.alpha), double(p.red), double(p.green), double(p.blue)})
                  ASSERT_TRUE(std::isfinite(v) && v >= 0.0 && v <= kWhite * 1.5)
                      << "case " << i << " quality " << quality << " at (" << x << ", " << y << ")";
              }
          }
        }
}

}  // namespace
