// The tile renderer: every pixel against the tile grid worked out in double precision (nearest
// exactly, best quality against the brute-force box average), the box half-sizes, the copy
// when one tile covers the image, the far tile edges, cleared checkers, the blend with the
// original, "Undistort" and the chooser's weight, and zero scales, whose tile coordinates are
// not finite, with each "Flip" and "Transparency" item.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DistortReference.h"
#include "TilerMappingReference.h"
#include "filters/distort/tiler/TilerRenderer.h"
#include "filters/distort/tiler/TilerTiles.h"

namespace {

using namespace distorttest;

constexpr long kW = 64, kH = 48;

PixWorld RenderTiles(TapHost& host, const PixWorld& source, const TilerSettings& s, ChannelProcessMap* map = nullptr) {
  KeyFrame key(&host);
  Apply(key, s);
  return RenderWith<TilerRenderer>(host, key, source, map);
}

Mapping GridOf(const TilerSettings& s, const PixWorld& source, bool highQuality, double weight = -1.0) {
  const long w = long(source.GetWidth()), h = long(source.GetHeight());
  return [=](long x, long y) { return TilerMap(s, w, h, w, h, x, y, highQuality, weight); };
}

// Nearest sampling, pixel by pixel: the pixel under the point, or for a point within 1e-3 of
// a pixel edge either pixel beside it (tile positions fall on whole pixels often, and single
// precision may land them just short).
void ExpectNearestTiles(const PixWorld& got, const Image& source, const TilerSettings& s, const std::string& what,
                        double weight = -1.0) {
  const Image have = multipasstest::Read(got);
  auto under = [&](double x, double y) {
    const double fx = std::floor(x), fy = std::floor(y);
    return fx >= 0.0 && fx < double(source.w) && fy >= 0.0 && fy < double(source.h) ? source.at(long(fx), long(fy))
                                                                                      : Px{};
  };
  int misses = 0, compared = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const Mapped m = TilerMap(s, have.w, have.h, source.w, source.h, x, y, false, weight);
      if (m.undecided) continue;
      ++compared;
      const Px& p = have.at(x, y);
      bool matched = false;
      if (m.kind == Mapped::kTransparent) {
        matched = p == Px{};
      } else {
        for (double dx : {-1e-3, 1e-3})
          for (double dy : {-1e-3, 1e-3}) matched = matched || p == under(m.x + dx, m.y + dy);
      }
      if (!matched && misses++ < 6)
        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << p[0] << ", " << p[1] << ", " << p[2]
                      << ", " << p[3] << "; point " << m.x << ", " << m.y;
    }
  EXPECT_EQ(misses, 0) << what;
  EXPECT_GT(compared, have.w * have.h / 2) << what;
}

void ExpectMatchesGrid(TapHost& host, const TilerSettings& s, long w, long h, const std::string& what) {
  host.quality = 0;
  const PixWorld checkered = Checkered(w, h);
  ExpectNearestTiles(RenderTiles(host, checkered, s), multipasstest::Read(checkered), s, what + ", nearest");
  host.quality = 2;
  const PixWorld smooth = SmoothOpaque(w, h);
  ExpectMatchesMapping(RenderTiles(host, smooth, s), multipasstest::Read(smooth), GridOf(s, smooth, true), true,
                       kAreaTolerance, what + ", best");
}

const struct GridCase {
  const char* name;
  long w, h;
  TilerSettings s;
} kGridCases[] = {
    {"defaults", kW, kH, {}},
    {"half, repeat", kW, kH, {.scaleX = 0.5}},
    {"half, Checker Flip H", kW, kH, {.scaleX = 0.5, .flip = 1}},
    {"half, Checker Flip V", kW, kH, {.scaleX = 0.5, .flip = 2}},
    {"half, Unfold", kW, kH, {.scaleX = 0.5, .flip = 3}},
    {"half, Checker 180", kW, kH, {.scaleX = 0.5, .flip = 4}},
    {"unlocked, off centre", 61, 45, {.scaleX = 0.3, .scaleY = 0.7, .lockScale = false, .centerX = 0.2, .centerY = 0.65}},
    {"Odd Checkers, turned", kW, kH, {.scaleX = 0.25, .flip = 4, .transparency = 1}},
    {"Even Checkers, unfolded", 61, 45, {.scaleX = 0.4, .centerX = 0.1, .flip = 3, .transparency = 2}},
    {"Softness 2", kW, kH, {.scaleX = 0.5, .softness = 2}},
    {"Softness 0", kW, kH, {.scaleX = 0.25, .softness = 0}},
    {"scale 0.05, capped box", kW, kH, {.scaleX = 0.05, .centerX = 0.3}},
    {"Undistort 40", kW, kH, {.scaleX = 0.3, .flip = 3, .undistort = 40}},
    {"Undistort -50", kW, kH, {.scaleX = 0.6, .undistort = -50}},
    {"vertical factor 200", kW, kH, {.scaleX = 0.5, .verticalFactor = 200}},
};

TEST(TilerRenderer, MatchesTheGridAtBothQualities) {
  for (const GridCase& c : kGridCases) {
    TapHost host;
    ExpectMatchesGrid(host, c.s, c.w, c.h, c.name);
  }
}

// The defaults put the source's top-left corner on the centre: output (0, 0) is source
// (32, 24), the pixel just left of the centre the source's last column.
TEST(TilerRenderer, DefaultsShiftTheSourceByHalfItsSize) {
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld source = Checkered(kW, kH);
    const Image in = multipasstest::Read(source), out = multipasstest::Read(RenderTiles(host, source, {}));
    for (auto [x, y, sx, sy] : {std::array{0L, 0L, 32L, 24L}, std::array{32L, 24L, 0L, 0L}, std::array{31L, 30L, 63L, 6L}})
      for (size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(out.at(x, y)[c], in.at(sx, sy)[c], quality == 0 ? 0.0 : kAreaTolerance)
            << "quality " << quality << " pixel (" << x << ", " << y << ") channel " << c;
  }
}

// One tile exactly on the image copies the source whatever "Flip" says; a "Scale Y" below 1
// with "Lock Scale" off, or a cleared checker, renders tiles.
TEST(TilerRenderer, OneTileOnTheImageCopiesTheSource) {
  TapHost host;
  host.quality = 2;
  const PixWorld source = Checkered(kW, kH);
  for (int flip = 0; flip <= 4; ++flip) {
    const TilerSettings s{.centerX = 0, .centerY = 0, .flip = flip};
    KeyFrame key(&host);
    Apply(key, s);
    PixWorld dest{int(kW), int(kH)};
    TilerRenderer r(&host, key, source, dest, nullptr);
    EXPECT_TRUE(r.mNoEffect) << flip;
    r.Render();
    EXPECT_TRUE(SameImages(dest, source)) << flip;
  }
  for (const TilerSettings& s : {TilerSettings{.scaleY = 0.9, .lockScale = false, .centerX = 0, .centerY = 0},
                                 TilerSettings{.centerX = 0, .centerY = 0, .transparency = 2}}) {
    KeyFrame key(&host);
    Apply(key, s);
    PixWorld dest{int(kW), int(kH)};
    EXPECT_FALSE(TilerRenderer(&host, key, source, dest, nullptr).mNoEffect);
    EXPECT_FALSE(SameImages(RenderTiles(host, source, s), source));
  }
}

// With the centre in the middle and half scales the grid's lines run through column 0 and
// row 0 as negative whole tile coordinates: the far edge of the tile before, just outside the
// source at normal quality, the box against the last columns and rows at best quality.
TEST(TilerRenderer, FarTileEdgesAreClearOrTheLastColumnsAndRows) {
  const TilerSettings s{.scaleX = 0.5, .scaleY = 0.5, .lockScale = false};
  TapHost host;
  host.quality = 0;
  const PixWorld checkered = Checkered(kW, kH);
  const Image nearest = multipasstest::Read(RenderTiles(host, checkered, s));
  for (long x = 0; x < kW; ++x) EXPECT_EQ(nearest.at(x, 0)[0], 0.0) << "row 0, column " << x;
  for (long y = 0; y < kH; ++y) EXPECT_EQ(nearest.at(0, y)[0], 0.0) << "column 0, row " << y;
  EXPECT_EQ(nearest.at(1, 1)[0], multipasstest::Read(checkered).at(2, 2)[0]);

  host.quality = 2;
  const PixWorld smooth = SmoothOpaque(kW, kH);
  const Image in = multipasstest::Read(smooth), best = multipasstest::Read(RenderTiles(host, smooth, s));
  // Half-size 1: the box over the last two columns (rows).
  const Px corner = AreaAverage(in, 63.0, 47.0, 1.0, 1.0), top = AreaAverage(in, 20.5, 47.0, 1.0, 1.0);
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_NEAR(best.at(0, 0)[c], corner[c], kAreaTolerance) << c;
    EXPECT_NEAR(best.at(10, 0)[c], top[c], kAreaTolerance) << c;
  }
}

TEST(TilerRenderer, BoxHalfSizesFollowTheScaleAndTheSoftness) {
  const struct {
    double scaleX, scaleY, softness, halfX, halfY;
  } cases[] = {
      {0.5, 0.5, 1, 1, 1},      {0.5, 0.5, 2, 1.5, 1.5}, {0.05, 0.25, 1, 5, 2},  {0.05, 0.05, 2, 9.5, 9.5},
      {1, 1, 7, 0.5, 0.5},      {0.25, 0.5, 0, 0.5, 0.5}, {0, 0.1, 1, 5, 5},
  };
  for (const auto& c : cases) {
    TapHost host;
    KeyFrame key(&host);
    Apply(key, TilerSettings{.scaleX = c.scaleX, .scaleY = c.scaleY, .lockScale = false, .softness = c.softness});
    const PixWorld source = SmoothOpaque(kW, kH);
    PixWorld dest{int(kW), int(kH)};
    const TilerRenderer r(&host, key, source, dest, nullptr);
    EXPECT_FLOAT_EQ(r.mBoxHalfX, float(c.halfX)) << c.scaleX << " softness " << c.softness;
    EXPECT_FLOAT_EQ(r.mBoxHalfY, float(c.halfY)) << c.scaleY << " softness " << c.softness;
  }
}

// The tile on the centre point (indices 0, 0) is even: "Odd Checkers" keeps it and clears its
// neighbours, "Even Checkers" the reverse; no cleared pixel takes a sample.
TEST(TilerRenderer, CheckersClearTheOddOrTheEvenTiles) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  for (int transparency : {1, 2}) {
    const Image out = multipasstest::Read(RenderTiles(host, source, {.scaleX = 0.25, .transparency = transparency}));
    // Tile (0, 0) covers columns 32..47 and rows 24..35; (1, 0) and (0, -1) are its neighbours.
    const bool oddCleared = transparency == 1;
    EXPECT_EQ(out.at(40, 30)[0] == 0.0, !oddCleared) << transparency;
    EXPECT_EQ(out.at(50, 30)[0] == 0.0, oddCleared) << transparency;
    EXPECT_EQ(out.at(40, 20)[0] == 0.0, oddCleared) << transparency;
    EXPECT_EQ(out.at(50, 20)[0] == 0.0, !oddCleared) << transparency;
  }
}

// Half and half in premultiplied alpha: alpha the mean, colour weighted by each side's alpha.
TEST(TilerRenderer, BlendWithOriginalMixesPremultipliedOrCopies) {
  TapHost host;
  host.quality = 0;
  const PixWorld source = Checkered(kW, kH);
  const TilerSettings tiles{.scaleX = 0.5, .flip = 3};
  const Image in = multipasstest::Read(source), rendered = multipasstest::Read(RenderTiles(host, source, tiles));
  TilerSettings blended = tiles;
  blended.blend = 0.5;
  const Image out = multipasstest::Read(RenderTiles(host, source, blended));
  const double tolerance = kInteger ? 1.01 : 1e-5;
  for (long y = 0; y < kH; ++y)
    for (long x = 0; x < kW; ++x) {
      const Px &s = in.at(x, y), &d = rendered.at(x, y), &have = out.at(x, y);
      const double a = 0.5 * (s[0] + d[0]);
      EXPECT_NEAR(have[0], a, tolerance) << x << ", " << y;
      if (a == 0.0) continue;
      for (size_t c = 1; c < 4; ++c)
        EXPECT_NEAR(have[c], (0.5 * s[c] * s[0] + 0.5 * d[c] * d[0]) / a, tolerance + (kInteger ? 1.0 : 0.0))
            << x << ", " << y << " channel " << c;
    }
  blended.blend = 1.0;
  EXPECT_TRUE(SameImages(RenderTiles(host, source, blended), source));
}

// "Undistort" 100 % copies the source; with "Transparency" on the tiles stay where the pixels
// are, and the cleared checkers stay clear.
TEST(TilerRenderer, UndistortShowsTheSourceButClearedCheckersStay) {
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld source = Checkered(kW, kH);
    EXPECT_TRUE(SameImages(RenderTiles(host, source, {.scaleX = 0.3, .flip = 4, .undistort = 100}), source));
    const TilerSettings s{.scaleX = 0.25, .transparency = 1, .undistort = 100};
    const Image in = multipasstest::Read(source), out = multipasstest::Read(RenderTiles(host, source, s));
    int cleared = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const Mapped m = TilerMap(s, kW, kH, kW, kH, x, y, false);
        if (m.kind == Mapped::kTransparent) {
          ++cleared;
          EXPECT_EQ(out.at(x, y)[0], 0.0) << x << ", " << y;
        } else {
          EXPECT_EQ(out.at(x, y), in.at(x, y)) << x << ", " << y;
        }
      }
    EXPECT_GT(cleared, kW * kH / 3);
  }
}

// Weight 0 shows the pixel's own source pixel, except on cleared checkers; other weights raise
// the undistort fraction and shrink the box with it.
TEST(TilerRenderer, TheChoosersWeightFoldsIntoTheBlend) {
  const TilerSettings cases[] = {{.scaleX = 0.25, .flip = 1, .transparency = 2}, {.scaleX = 0.3, .undistort = 20}};
  for (const TilerSettings& s : cases)
    for (double weight : {0.0, 0.5, 1.0}) {
      SCOPED_TRACE(testing::Message() << "weight " << weight);
      auto map = MakeWeightMap(kW, kH, [weight](long, long) { return weight; });
      TapHost host;
      for (int quality : {0, 2}) {
        host.quality = quality;
        const PixWorld source = quality == 0 ? Checkered(kW, kH) : SmoothOpaque(kW, kH);
        const PixWorld out = RenderTiles(host, source, s, map.get());
        if (quality == 0) {
          ExpectNearestTiles(out, multipasstest::Read(source), s, "nearest", weight);
        } else {
          ExpectMatchesMapping(out, multipasstest::Read(source), GridOf(s, source, true, weight), true,
                               kAreaTolerance, "best");
        }
      }
    }
}

// The parity of a tile index is tested on the float: a coordinate that is infinite, not a
// number or beyond 32 bits counts as even, and no conversion overflows.
TEST(TilerTiles, IndexParityOfAnyCoordinate) {
  constexpr float kInf = std::numeric_limits<float>::infinity(), kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float u;
    int parity;
  } cases[] = {{0.0f, 0},     {0.99f, 0},   {1.0f, 1},        {-0.5f, 1},        {-1.0f, 1},         {-2.0f, 0},
               {-2.5f, 1},    {7.25f, 1},   {2147483520.0f, 0}, {-2147483648.0f, 0}, {3.0e9f, 0},      {-3.0e9f, 0},
               {1.0e30f, 0},  {kInf, 0},    {-kInf, 0},       {kNaN, 0},         {16777215.0f, 1}, {-16777215.0f, 1}};
  for (const auto& c : cases) EXPECT_EQ(tiler::TileIndexParity(c.u), c.parity) << c.u;
  EXPECT_FALSE(tiler::OddChecker(kInf, 2.0f));
  EXPECT_TRUE(tiler::OddChecker(kNaN, 3.0f));
  EXPECT_TRUE(tiler::OddChecker(-1.0f, 0.0f));
}

// A zero scale makes the tile coordinates infinite (or not a number on the centre's column or
// row): those count as even checkers, nearest sampling finds no pixel and the best-quality box
// sits against the source's right (zero "Scale X") or bottom (zero "Scale Y") edge.
TEST(TilerRenderer, ZeroScalesWithEveryFlipAndTransparency) {
  const struct {
    const char* name;
    double scaleX, scaleY;
  } scales[] = {{"both 0", 0, 0}, {"Scale X 0", 0, 0.5}, {"Scale Y 0", 0.5, 0}};
  for (const auto& sc : scales)
    for (int flip = 0; flip <= 4; ++flip)
      for (int transparency = 0; transparency <= 2; ++transparency) {
        const TilerSettings s{.scaleX = sc.scaleX, .scaleY = sc.scaleY, .lockScale = false, .flip = flip,
                              .transparency = transparency};
        TapHost host;
        ExpectMatchesGrid(host, s, kW, kH,
                          std::string(sc.name) + ", flip " + std::to_string(flip) + ", transparency " +
                              std::to_string(transparency));
      }
}

// Popup values no control gives: a "Flip" beyond the list repeats, a "Transparency" beyond
// it clears nothing (its checker parity is still worked out), with scales 0 as well.
TEST(TilerRenderer, EveryPopupValueRenders) {
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld source = Checkered(17, 13);
    const PixWorld repeat = RenderTiles(host, source, {.scaleX = 0.3});
    for (int item = 0; item <= 255; ++item) {
      SCOPED_TRACE(testing::Message() << "item " << item << " quality " << quality);
      const PixWorld flipped = RenderTiles(host, source, {.scaleX = 0.3, .flip = item});
      const PixWorld cleared = RenderTiles(host, source, {.scaleX = 0.3, .flip = item % 5, .transparency = item});
      const PixWorld zero = RenderTiles(host, source, {.scaleX = 0, .flip = item, .transparency = 255 - item});
      if (item > 4) EXPECT_TRUE(SameImages(flipped, repeat));
      if (item > 2) EXPECT_TRUE(SameImages(cleared, RenderTiles(host, source, {.scaleX = 0.3, .flip = item % 5})));
      for (const PixWorld* p : {&flipped, &cleared, &zero})
        for (int y = 0; y < 13; ++y)
          for (int x = 0; x < 17; ++x) {
            const Pix& q = p->Line(y).pixels[x];
            ASSERT_TRUE(std::isfinite(double(q.alpha)) && std::isfinite(double(q.red)) &&
                        std::isfinite(double(q.green)) && std::isfinite(double(q.blue)));
          }
    }
  }
}

}  // namespace
