// The kaleidoscope renderer on bare key frames against the double-precision geometry: nearest
// and area samples at the reference positions in every style and at pixel aspect 2, the
// outputs (tile mix by position, single tile, the previews), the chooser's three roles,
// undistortion, flips, the fixed stars, workers, and degenerate frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "ZodazozReference.h"
#include "ZodazozTestHost.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/DistortReference.h"
#include "filters/stylize/zodazoz/ZodazozRenderer.h"
#include "params/KeyFrame.h"

namespace {

using namespace zodazoztest;
using distorttest::AreaAverage;
using distorttest::NearPixelEdge;
using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;
using zodazoztest::RenderHost;

// Sets the processor count for one scope. The destructor passes 0, so a forced count ends with the
// block even when an assertion leaves it early, and the next render does not inherit it.
struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

// One render's frame. `w` counts stored columns, and `aspect` is a column's width in square
// pixels, so positions are worked out over `w * aspect` by `h`. The renderer is told quality and
// aspect through the host and takes the size from the worlds.
struct Frame {
  long w = 64, h = 48;
  float aspect = 1.0f;
  int quality = 0;  // 2: high
};

// One complete render: settings go onto a key frame, the renderer reads it, and the output comes
// back by value. A null `map` means no chooser. `prefill` gives the output known contents
// beforehand, which shows whether a pixel was written or merely left alone.
PixWorld Render(const Settings& s, const PixWorld& source, const Frame& f, ChannelProcessMap* map = nullptr,
                const Pix* prefill = nullptr) {
  RenderHost host;
  host.quality = f.quality;
  host.pixelAspect = f.aspect;
  KeyFrame key(&host);
  s.Apply(key);
  // The output takes its size from the source, not from `f`, so callers must build the source from
  // the same Frame or the reference will be worked out for another size.
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  if (prefill != nullptr) dest.Fill(dest.Box(), *prefill);
  ZodazozRenderer renderer(&host, key, source, dest, map);
  renderer.Render();
  return dest;
}

PixWorld Checkered(const Frame& f) { return distorttest::Checkered(f.w, f.h); }

// A gentle opaque picture: a 1/256-pixel shift of a sample changes it by less than 1e-5.
PixWorld Gentle(const Frame& f) {
  // Channel 0 is alpha, held at 1. Down 48 rows the third channel climbs 0.05, about 0.00104 a
  // row, so a shift of 1/256 pixel changes it by about 4e-6. That leaves room under the 1e-5
  // tolerance for small position errors, which a hard-edged picture would not.
  return multipasstest::MakeWorld(f.w, f.h, [&](long x, long y) {
    const double u = double(x) / double(f.w), v = double(y) / double(f.h);
    return Px{1.0, 0.3 + 0.05 * u, 0.5 + 0.05 * v, 0.4 + 0.02 * std::sin(3 * u + 2 * v)};
  });
}

bool SamePixel(const Px& a, const Px& b) { return a == b; }

// Exact equality of the pixel lists. Dimensions are not compared, so both worlds should come from
// the same Frame.
bool Same(const PixWorld& a, const PixWorld& b) {
  const Image x = multipasstest::Read(a), y = multipasstest::Read(b);
  return x.p == y.p;
}

using WeightAt = std::function<double(long, long)>;

// Every pixel against the reference position: the pixel under it below high quality (skipped
// within 1e-3 of a pixel edge, where single precision may fall either side), transparent off
// the frame; the one-pixel box average at high quality.
void ExpectMatchesReference(const PixWorld& got, const PixWorld& source, const Settings& s, const Frame& f,
                            const std::string& what, const WeightAt& weight = nullptr) {
  const Image have = multipasstest::Read(got), in = multipasstest::Read(source);
  const double tolerance = kInteger ? distorttest::kAreaTolerance : 1e-5;
  int misses = 0, compared = 0;
  for (long y = 0; y < f.h; ++y)
    for (long x = 0; x < f.w; ++x) {
      // An empty `weight` stands for a render without a map: it makes `withMap` false, and the 1.0
      // passed then has no effect on the position.
      const RefPoint p = RefPosition(s, f.w, f.h, f.aspect, x, y, bool(weight), weight ? weight(x, y) : 1.0);
      // Close to a seam a tiny rounding difference can move the sample to a quite different place,
      // so no tolerance on the colour would help; such pixels are left out and the count below
      // guards against leaving out too many.
      if (p.undecided) continue;
      Px want{};
      double allowed = 0;
      if (f.quality == 2) {
        // Adding 0.5 turns the position into the box's centre, and 0.5 is its half-width. A
        // position of 10.25 averages 10.25 to 11.25, three quarters of column 10 and one quarter
        // of column 11; a whole position gives that pixel unchanged.
        want = AreaAverage(in, p.x + 0.5, p.y + 0.5, 0.5, 0.5);
        allowed = tolerance;
      } else {
        if (NearPixelEdge(p.x, p.y, 1e-3)) continue;
        // The range test has to come before the conversion, because `long` truncates towards zero
        // and −0.5 would otherwise count as column 0. Within the frame truncation is a floor: 31.5
        // reads column 31. Off the frame `want` keeps its zeros, and `allowed` stays 0 because
        // nearest sampling copies values.
        if (p.x >= 0 && p.x < double(f.w) && p.y >= 0 && p.y < double(f.h)) want = in.at(long(p.x), long(p.y));
      }
      ++compared;
      const Px& g = have.at(x, y);
      // `misses` goes up for each channel out of tolerance, but just the first five are printed;
      // the total is judged after the loops.
      for (int c = 0; c < 4; ++c)
        if (std::fabs(g[size_t(c)] - want[size_t(c)]) > allowed && misses++ < 5)
          ADD_FAILURE() << what << ": (" << x << ", " << y << ") channel " << c << " is " << g[size_t(c)] << ", wants "
                        << want[size_t(c)] << " from (" << p.x << ", " << p.y << ")";
    }
  EXPECT_EQ(misses, 0) << what;
  // More than half the frame must really have been compared, 1536 pixels of a 64 x 48 frame, so
  // that the skips above cannot turn the check into an empty pass.
  EXPECT_GT(compared, f.w * f.h / 2) << what;
}

// The minus comes from the placement, whose angle is −(180 + rotation) degrees: at rotation 0 the
// cosine is −1 and the fold is subtracted from the centre. The tile is 12.8 wide with its origin
// at 25.6, so column 32 has the tile coordinate 6.9 and, less the half tile of 6.4, the offset
// 0.5.
TEST(ZodazozRenderer, TheDefaultFlowerSamplesTheCentreMinusTheFold) {
  const Frame f;
  const PixWorld source = Checkered(f);
  const Settings s;  // "Flower", "Size" 20, "Center" (0.5, 0.5), "Rotation" 0
  const PixWorld got = Render(s, source, f);
  // The tile centred in the frame: (32, 24) is the offset (0.5, 0.5), which samples (31.5, 23.5).
  EXPECT_TRUE(SamePixel(multipasstest::Read(got).at(32, 24), multipasstest::Read(source).at(31, 23)));
  ExpectMatchesReference(got, source, s, f, "defaults");
}

TEST(ZodazozRenderer, EveryStyleSamplesWhereTheFoldSendsIt) {
  struct Variant {
    const char* name;
    Frame frame;
    double rotation, size, cx, cy;
    bool floating;
  };
  // The square-pixel width is truncated before the tile size is taken from it: 64 columns at
  // aspect 0.9 are 57.6, kept as 57, and "Size" 90 then gives a tile of 51.3.
  const Variant variants[] = {
      {"defaults", {}, 0, 20, 0.5, 0.5, false},
      {"turned, floating, off centre", {}, 30, 35, 0.3, 0.6, true},
      {"pixel aspect 2", {32, 48, 2.0f, 0}, 0, 25, 0.5, 0.5, false},
      {"pixel aspect 0.9, large tile", {64, 48, 0.9f, 0}, -75, 90, 0.6, 0.4, false},
  };
  for (const Variant& v : variants)
    for (int style = kUnfold; style <= kVariableStar; ++style) {
      Settings s;
      // Tile lists centre, size, rotation, star count, style, while Variant lists rotation and
      // size ahead of the centre; the initializer is positional, so the order here matters. The 7
      // is a star count and affects the star fold but not the mirror styles.
      s.tile1 = {v.cx, v.cy, v.size, v.rotation, 7, style, v.floating};
      const PixWorld source = Checkered(v.frame);
      ExpectMatchesReference(Render(s, source, v.frame), source, s, v.frame,
                             std::string(v.name) + " style " + std::to_string(style));
    }
}

// Square tiles on screen: at pixel aspect 2 a 32-column layer is 64 square pixels wide, and
// its tiles repeat every 6.4 columns and 12.8 rows ("Size" 20 of 64).
TEST(ZodazozRenderer, TilesStaySquareAtPixelAspectTwo) {
  const Frame f{32, 48, 2.0f, 0};
  const PixWorld source = Checkered(f);
  Settings s;
  s.tile1.style = kUnfold;
  // The period has to be a whole number of columns and rows for pixels one tile apart to be
  // compared exactly, without any sampling between them.
  s.tile1.size = 25;  // 16 square pixels: 8 columns by 16 rows
  const Image got = multipasstest::Read(Render(s, source, f));
  int compared = 0;
  // Both loops stop one period short of the frame so that the partner pixel exists. That leaves 24
  // columns by 32 rows, 768 pixels, each checked against its neighbour tile to the right and
  // below.
  for (long y = 0; y + 16 < f.h; ++y)
    for (long x = 0; x + 8 < f.w; ++x, ++compared) {
      ASSERT_EQ(got.at(x, y), got.at(x + 8, y)) << x << ", " << y;
      ASSERT_EQ(got.at(x, y), got.at(x, y + 16)) << x << ", " << y;
    }
  EXPECT_GT(compared, 300);
}

TEST(ZodazozRenderer, HighQualityAveragesAOnePixelBoxAtTheReferencePosition) {
  const Frame frames[] = {{64, 48, 1.0f, 2}, {32, 48, 2.0f, 2}};
  for (const Frame& f : frames)
    for (int style : {kFlower, kWheel, kStarlish, kSevenPointStar, kVariableStar}) {
      Settings s;
      s.tile1 = {0.45, 0.55, 30, 20, 5, style, false};
      const PixWorld source = Gentle(f);
      ExpectMatchesReference(Render(s, source, f), source, s, f,
                             "aspect " + std::to_string(f.aspect) + " style " + std::to_string(style));
    }
  // Off the source the box finds nothing: displaced far out, every pixel is clear.
  const Frame f{64, 48, 1.0f, 2};
  Settings s;
  s.output = kTile1;
  s.chooserRole = kChooserDisplacement;
  // The vector is 64 * 1000 / 200 = 320 pixels along x at angle 0 and weight 1. Reflection has
  // already brought the position into 0 to 63, and displacement is added afterwards without
  // another reflection, so the samples lie at 320 or beyond.
  s.displacement = 1000;  // five frame widths
  auto ones = distorttest::MakeWeightMap(f.w, f.h, [](long, long) { return 1.0; });
  const Image got = multipasstest::Read(Render(s, Gentle(f), f, ones.get()));
  for (const Px& p : got.p) ASSERT_EQ(p[0], 0.0);
}

// Low quality: a position off the frame is written clear, whatever the output held.
TEST(ZodazozRenderer, PositionsOffTheFrameBelowHighQualityAreClear) {
  const Frame f;
  Settings s;
  // The undistortion is p + (x − p) * m with m = −3, which drives the position away from the
  // pixel's own place. A pixel at 10 that would sample 30 goes to 30 + (−20) * −3 = 90, outside
  // the 64 columns.
  s.undistort = -300;  // three times as far from the pixel's own place
  const Pix white = Pix::White;
  const PixWorld source = Checkered(f);
  const PixWorld got = Render(s, source, f, nullptr, &white);
  ExpectMatchesReference(got, source, s, f, "extrapolated undistortion");
  int clear = 0;
  for (const Px& p : multipasstest::Read(got).p) clear += p == Px{};
  EXPECT_GT(clear, 100);
}

TEST(ZodazozRenderer, TileMixBlendsPositionsAndItsEndsAreTheTiles) {
  const Frame f;
  const PixWorld source = Checkered(f);
  Settings s;
  s.tile2 = {0.3, 0.6, 40, 45, 3, kWheel, false};
  auto with = [&](int output, double mix) {
    Settings t = s;
    t.output = output;
    t.tileMix = mix;
    return t;
  };
  const PixWorld tile1 = Render(with(kTile1, 0), source, f), tile2 = Render(with(kTile2, 0), source, f);
  // If the two tiles rendered alike, the equalities that follow could not tell which end of the
  // mix was taken.
  EXPECT_FALSE(Same(tile1, tile2));
  EXPECT_TRUE(Same(Render(with(kTileMix, 0), source, f), tile1));
  EXPECT_TRUE(Same(Render(with(kTileMix, 100), source, f), tile2));
  // Just below 100 the result must be tile 2 exactly. Blending would leave a remainder: with the
  // two positions 20 pixels apart, 0.1 percent is 0.02 pixel, enough to cross a pixel edge and
  // read another pixel.
  EXPECT_TRUE(Same(Render(with(kTileMix, 99.9), source, f), tile2));
  // Positions blend, not colours: the reference samples the blended position; beyond 0..100
  // the position extrapolates.
  for (double mix : {50.0, 25.0, 150.0, -80.0}) {
    const Settings t = with(kTileMix, mix);
    ExpectMatchesReference(Render(t, source, f), source, t, f, "tile mix " + std::to_string(mix));
  }
}

TEST(ZodazozRenderer, ASingleTileStandsAloneOnTransparency) {
  const Frame f;
  const PixWorld source = Checkered(f);
  for (int output : {kSingleTile1, kSingleTile2}) {
    Settings s;
    s.output = output;
    s.tile1 = {0.3, 0.4, 30, 10, 6, kFishHead, false};
    s.tile2 = {0.6, 0.5, 40, 0, 8, kVariableStar, false};
    const PixWorld got = Render(s, source, f);
    // Apart from the two flags the settings are the same, so a single tile that followed its own
    // centre would show up as a difference.
    Settings floating = s;
    floating.tile1.floating = floating.tile2.floating = true;
    EXPECT_TRUE(Same(Render(floating, source, f), got)) << "\"Floating Center\" is ignored";
    // The same tile repeated over the frame supplies the expected colours: inside the primary tile
    // the single output must agree with it, and elsewhere it must be clear.
    Settings whole = s;
    whole.output = output == kSingleTile1 ? kTile1 : kTile2;
    const Image tiled = multipasstest::Read(Render(whole, source, f)), single = multipasstest::Read(got);
    int inside = 0;
    for (long y = 0; y < f.h; ++y)
      for (long x = 0; x < f.w; ++x) {
        const bool primary = RefPosition(s, f.w, f.h, 1.0, x, y).primary;
        inside += primary;
        EXPECT_EQ(single.at(x, y), primary ? tiled.at(x, y) : Px{}) << output << ": " << x << ", " << y;
      }
    // The primary tile covers 20 x 20 = 400 pixels for tile 1 (19.2 wide) and 26 x 26 = 676 for
    // tile 2 (25.6 wide), between the bounds of 100 and 1536.
    EXPECT_GT(inside, 100);
    EXPECT_LT(inside, int(f.w * f.h) / 2);
  }
}

// The previews: the sampled region as it is, a one-pixel ring around it red, the rest tinted
// 5/32 of the way to red. Cells the reference marks are the region; cells without a marked
// neighbour are tinted; the ring lies between.
TEST(ZodazozRenderer, ThePreviewsShowTheSampledRegionRingedInRed) {
  const Frame f{80, 60, 1.0f, 2};  // high quality is switched off for previews
  const PixWorld source = Checkered(f);
  const Image in = multipasstest::Read(source);
  // Red is written to a world and read back so that it has the stored scale and rounding of the
  // pixel format under test.
  const Px red = multipasstest::Read(multipasstest::MakeWorld(1, 1, [](long, long) { return Px{1, 1, 0, 0}; })).at(0, 0);
  auto tint = [&](const Px& c) {
    Px t;
    // The integer branch floors a difference that may be negative: a stored 200 against a red
    // value of 0 gives −1000 / 32 = −31.25, floored to −32, so the result is 168 where truncation
    // would give 169. The other branch keeps to float arithmetic because the comparison is exact.
    for (int k = 0; k < 4; ++k)
      t[size_t(k)] = kInteger ? c[size_t(k)] + std::floor((red[size_t(k)] - c[size_t(k)]) * 5 / 32)
                              : double(float(c[size_t(k)]) + (float(red[size_t(k)]) - float(c[size_t(k)])) * 0.15625f);
    return t;
  };
  for (int output : {kTile1OverSource, kTile2OverSource, kTile1OverOutput, kTile2OverOutput}) {
    SCOPED_TRACE(testing::Message() << "output " << output);
    Settings s;
    s.output = output;
    s.tile1 = {0.5, 0.5, 20, 0, 6, kFlower, false};
    s.tile2 = {0.3, 0.4, 25, 30, 6, kWheel, false};
    s.undistort = 50;  // dropped by the previews
    const Image got = multipasstest::Read(Render(s, source, f));
    Settings plain = s;
    plain.output = output == kTile1OverSource || output == kTile1OverOutput ? kTile1 : kTile2;
    plain.undistort = 0;
    // The preview is rendered at quality 2, yet its background must equal a low-quality render of
    // the tile, since area averages would give other colours.
    Frame low = f;
    low.quality = 0;
    const Image shown = multipasstest::Read(Render(plain, source, low));
    // Relies on the numbering of the outputs: the two shown over the source come before the two
    // shown over the output.
    const Image& under = output <= kTile2OverSource ? in : shown;
    std::vector<int> marked(size_t(f.w * f.h), 0);
    bool undecided = false;
    for (long y = 0; y < f.h; ++y)
      for (long x = 0; x < f.w; ++x) {
        const RefPoint p = RefPosition(s, f.w, f.h, 1.0, x, y);
        undecided |= p.undecided || NearPixelEdge(p.x, p.y, 1e-3);
        // The mark goes on the source pixel that is read, not on the output pixel being computed,
        // so many output pixels may mark the same cell.
        if (p.x >= 0 && p.y >= 0 && p.x < f.w && p.y < f.h) marked[size_t(long(p.y) * f.w + long(p.x))] = 1;
      }
    // Doubtful pixels cannot be skipped here as in the other comparisons: one misplaced mark would
    // change the region and the ring around it. The settings have to avoid them altogether.
    ASSERT_FALSE(undecided) << "pick settings whose positions lie clear of pixel edges";
    int regions = 0, rings = 0, tinted = 0;
    for (long y = 0; y < f.h; ++y)
      for (long x = 0; x < f.w; ++x) {
        const Px& g = got.at(x, y);
        const Px& c = under.at(x, y);
        bool neighbour = false;
        // Looks at the 3 x 3 cells around the pixel, clipped to the frame. The cell itself is
        // included, which does no harm because marked cells are handled first.
        for (long j = std::max(y - 1, 0L); j <= std::min(y + 1, f.h - 1); ++j)
          for (long i = std::max(x - 1, 0L); i <= std::min(x + 1, f.w - 1); ++i) neighbour |= marked[size_t(j * f.w + i)] != 0;
        if (marked[size_t(y * f.w + x)]) {
          EXPECT_EQ(g, c) << x << ", " << y;
          ++regions;
        } else if (!neighbour) {
          EXPECT_EQ(g, tint(c)) << x << ", " << y;
          ++tinted;
        } else {
          // An unmarked cell touching the region may be red or still show the picture; the total
          // of red ones is checked after the loops.
          EXPECT_TRUE(g == red || g == c) << x << ", " << y;
          rings += g == red;
        }
      }
    EXPECT_GT(regions, 20);
    EXPECT_GT(rings, 20);
    EXPECT_GT(tinted, 1000);
  }
}

TEST(ZodazozRenderer, TheChooserActsInItsRole) {
  const Frame f;
  const PixWorld source = Checkered(f);
  const Image in = multipasstest::Read(source);
  // Weight 0 on the left third, 1 on the right third, ramps between.
  const WeightAt weight = distorttest::StoredWeight([](long x, long) { return std::clamp((double(x) - 21) / 21, 0.0, 1.0); });
  auto map = distorttest::MakeWeightMap(f.w, f.h, weight);
  Settings s;
  s.tile2 = {0.3, 0.6, 40, 45, 3, kWheel, false};
  s.undistort = 20;
  s.displacement = 15;
  s.dispAngle = 30;
  // The weight moves a different amount in each role. Undistortion becomes 0.2 + 0.8 * (1 − w),
  // tile mix 0.3 + 0.7 * w, and displacement w times a vector of 64 * 15 / 200 = 4.8 pixels at 30
  // degrees. The plain 20 percent undistortion stays in force in the latter two.
  for (int role : {kChooserUndistortion, kChooserDisplacement, kChooserTileMix}) {
    Settings t = s;
    t.chooserRole = role;
    t.output = role == kChooserTileMix ? kTileMix : kTile1;
    t.tileMix = 30;
    const PixWorld got = Render(t, source, f, map.get());
    ExpectMatchesReference(got, source, t, f, "role " + std::to_string(role), weight);
    if (role == kChooserUndistortion) {
      // Weight 0 undoes the whole distortion: the plain source.
      const Image g = multipasstest::Read(got);
      for (long y = 0; y < f.h; ++y)
        for (long x = 0; x <= 21; ++x) EXPECT_EQ(g.at(x, y), in.at(x, y)) << x << ", " << y;
    }
  }
  // Weight 1 everywhere: the whole vector; "Tile Mix" at weight 1 takes tile 2.
  auto ones = distorttest::MakeWeightMap(f.w, f.h, [](long, long) { return 1.0; });
  Settings d = s;
  d.chooserRole = kChooserDisplacement;
  d.undistort = 0;
  ExpectMatchesReference(Render(d, source, f, ones.get()), source, d, f, "full displacement", [](long, long) { return 1.0; });
  Settings none = d;
  none.displacement = 0;
  // Shows that the vector does something with a map, so that the next equality, without one, is
  // worth having.
  EXPECT_FALSE(Same(Render(d, source, f, ones.get()), Render(none, source, f)));
  EXPECT_TRUE(Same(Render(d, source, f), Render(none, source, f))) << "no chooser, no displacement";
  Settings m = s;
  m.undistort = 0;
  m.chooserRole = kChooserTileMix;
  m.output = kTileMix;
  m.tileMix = 0;  // with a map, 0 still blends
  Settings two = m;
  two.output = kTile2;
  // The weight lifts the mix from 0 to 0 + (1 − 0) * 1 = 1, so an early return for "Tile Mix" 0
  // must not be taken while a map holds this role.
  EXPECT_TRUE(Same(Render(m, source, f, ones.get()), Render(two, source, f)));
  // The previews drop the chooser's undistortion and displacement.
  for (int role : {kChooserUndistortion, kChooserDisplacement}) {
    Settings p = s;
    p.chooserRole = role;
    p.output = kTile1OverOutput;
    EXPECT_TRUE(Same(Render(p, source, f, map.get()), Render(p, source, f))) << role;
  }
}

TEST(ZodazozRenderer, UndistortAtAHundredCopiesTheSourceInEveryOutput) {
  const Frame f{64, 48, 1.0f, 2};
  const PixWorld source = Checkered(f);
  // The previews are included although they ignore a partial undistortion: at 100 the copy of the
  // source takes precedence over the output mode.
  for (int output = kTile1; output <= kSingleTile2; ++output)
    for (double undistort : {100.0, 99.9, 100.15}) {
      Settings s;
      s.output = output;
      s.undistort = undistort;
      EXPECT_TRUE(Same(Render(s, source, f), source)) << output << " at " << undistort;
    }
  Settings s;
  // Outside the range that counts as 100. A sample 40 pixels away still ends 0.12 pixel from the
  // pixel's own place, which the area average turns into a visible difference.
  s.undistort = 99.7;
  EXPECT_FALSE(Same(Render(s, source, f), source));
  Frame low = f;
  low.quality = 0;
  ExpectMatchesReference(Render(s, source, low), source, s, low, "undistort 99.7");
}

TEST(ZodazozRenderer, FlipsMirrorTheSampledPosition) {
  const Frame frames[] = {{64, 48, 1.0f, 0}, {32, 48, 2.0f, 0}};
  for (const Frame& f : frames)
    for (int flip : {kFlipHorizontal, kFlipVertical, kFlipBoth}) {
      Settings s;
      // A flip is taken in stored columns, after the division by the aspect: at aspect 2 the
      // square position 20 is column 10, mirrored in 32 columns to 32 − 10 − 1 = 21.
      s.flip = flip;
      s.tile1 = {0.4, 0.55, 30, 15, 6, kCanMeas, false};
      const PixWorld source = Checkered(f);
      ExpectMatchesReference(Render(s, source, f), source, s, f, "flip " + std::to_string(flip));
    }
}

TEST(ZodazozRenderer, TheFixedStarsAreVariableStarsAndCountsRound) {
  const Frame f{64, 48, 1.0f, 2};
  const PixWorld source = Gentle(f);
  auto star = [&](int style, double count) {
    Settings s;
    s.tile1 = {0.5, 0.5, 40, 10, count, style, false};
    return Render(s, source, f);
  };
  // The segment count is twice the number of points, as the fold mirrors alternate segments. The
  // count of 3 passed with the fixed styles must have no influence.
  const std::pair<int, int> fixed[] = {{kFivePointStar, 10}, {kSixPointStar, 12}, {kSevenPointStar, 14},
                                       {kNinePointStar, 18}, {kTenPointStar, 20}};
  for (auto [style, count] : fixed) EXPECT_TRUE(Same(star(style, 3), star(kVariableStar, count))) << style;
  // Counts round to the nearest whole number with halves going up, so 6.5 is 7 and 6.49 is 6; the
  // last check shows that the two neighbours do differ.
  EXPECT_TRUE(Same(star(kVariableStar, 6.5), star(kVariableStar, 7)));
  EXPECT_TRUE(Same(star(kVariableStar, 6.49), star(kVariableStar, 6)));
  EXPECT_FALSE(Same(star(kVariableStar, 6), star(kVariableStar, 7)));
}

TEST(ZodazozRenderer, OneAndSixteenWorkersRenderAlike) {
  const Frame f{96, 72, 1.0f, 2};
  const PixWorld source = Checkered(f);
  auto map = distorttest::MakeWeightMap(f.w, f.h, [](long x, long y) { return double((x + y) % 5) / 4.0; });
  struct Case {
    int output, role;
    int quality;
  };
  const Case cases[] = {{kTileMix, kChooserTileMix, 2}, {kTile1, kChooserDisplacement, 2},
                        {kTile1, kChooserDisplacement, 0}, {kTile1OverSource, 0, 0}, {kTile2OverOutput, 0, 2}};
  for (const Case& c : cases) {
    Settings s;
    s.tile1 = {0.5, 0.5, 30, 20, 7, kVariableStar, false};
    s.tile2 = {0.4, 0.6, 45, -30, 5, kNinePointStar, true};
    s.output = c.output;
    s.tileMix = 50;
    s.chooserRole = c.role;
    Frame q = f;
    q.quality = c.quality;
    // Declared outside the two blocks so that the results outlive the Workers objects, whose
    // processor counts must not overlap.
    PixWorld one, sixteen;
    {
      Workers w(1);
      one = Render(s, source, q, map.get());
    }
    {
      Workers w(16);
      sixteen = Render(s, source, q, map.get());
    }
    EXPECT_TRUE(Same(one, sixteen)) << c.output << " " << c.role;
  }
}

// Frames too small to tile or to reflect in, and values at the ends of their ranges, render
// numbers from the frame.
TEST(ZodazozRenderer, DegenerateFramesAndExtremeValuesRenderDefinedPixels) {
  struct Size {
    long w, h;
    float aspect;
  };
  // A column at aspect 0.9 truncates to a width of 0, which makes the tile size 0 as well; at
  // aspect 1 the width is 1, too short to bounce on, and reflection gives 0.
  const Size sizes[] = {{1, 48, 1.0f}, {64, 1, 1.0f}, {1, 1, 1.0f}, {1, 48, 0.9f}, {2, 2, 1.0f}};
  struct Values {
    const char* name;
    std::function<void(Settings&)> set;
  };
  const Values values[] = {
      {"defaults", [](Settings&) {}},
      {"undistort 1000", [](Settings& s) { s.undistort = 1000; }},
      {"undistort -1000", [](Settings& s) { s.undistort = -1000; }},
      {"tile mix 1000", [](Settings& s) { s.output = kTileMix, s.tileMix = 1000; }},
      {"tile mix -1000", [](Settings& s) { s.output = kTileMix, s.tileMix = -1000; }},
      {"displacement 1000", [](Settings& s) { s.chooserRole = kChooserDisplacement, s.displacement = 1000; }},
      {"displacement -1000", [](Settings& s) { s.chooserRole = kChooserDisplacement, s.displacement = -1000; }},
      {"size 1", [](Settings& s) { s.tile1.size = 1; }},
      {"size 1000", [](Settings& s) { s.tile1.size = 1000; }},
      {"star count 500", [](Settings& s) { s.tile1.style = kVariableStar, s.tile1.starCount = 500; }},
      {"preview", [](Settings& s) { s.output = kTile1OverOutput; }},
  };
  for (const Size& z : sizes)
    for (const Values& v : values)
      for (int quality : {0, 2}) {
        SCOPED_TRACE(testing::Message() << z.w << "x" << z.h << " aspect " << z.aspect << " " << v.name << " q" << quality);
        const Frame f{z.w, z.h, z.aspect, quality};
        Settings s;
        s.tile1.style = kStarlish;
        // The table entry is applied after the style so that it can replace it, as the star count
        // entry does.
        v.set(s);
        auto map = distorttest::MakeWeightMap(f.w, f.h, [](long, long) { return 0.5; });
        const Image got = multipasstest::Read(Render(s, Checkered(f), f, map.get()));
        // Values must be finite, not negative and at most white, with a relative slack of 1e-5 for
        // rounding in the averages.
        for (const Px& p : got.p)
          for (double c : p) ASSERT_TRUE(std::isfinite(c) && c >= 0 && c <= kWhite * (1 + 1e-5)) << c;
      }
}

}  // namespace
