// The tiling renderer on bare key frames: Expand mode against wrap and reflect borders written
// out, every tile type and "Random" against the tile table, the blended borders against their
// formula in double, transparent pixels read as the sampler reads them, and Crop and Fill's
// placement, empty crops and seam mixing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ZidararaReference.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace zidararatest;
using namespace ZidararaFilterNS;

PixWorld SmoothLayer(long w, long h) {
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
}

// Every pixel distinct: its coordinates in red and green, opaque.
PixWorld CoordinateLayer(long w, long h) {
  return multipasstest::MakeWorld(w, h, [](long x, long y) { return Px{1.0, (x + 1) / 32.0, (y + 1) / 32.0, 0.5}; });
}

long Wrap(long p, long n) { return ((p % n) + n) % n; }
// Mirrored with the edge pixel repeated: fedcba|abcdef|fedcba.
long Reflect(long p, long n) {
  const long q = Wrap(p, 2 * n);
  return q < n ? q : 2 * n - 1 - q;
}

void ExpectPixel(const Px& got, const Px& want, double tolerance, const std::string& what) {
  for (size_t c = 0; c < 4; ++c) ASSERT_NEAR(got[c], want[c], tolerance) << what << " channel " << c;
}

// The layer pixel the tile table puts at position (px, py) of the tile grid (the layer's
// top-left at 0, 0) for tiles of tw × th.
Px ExpectedExpandPixel(const PixWorld& layer, int type, long seed, long tw, long th, long px, long py) {
  const long c = FloorDiv(px, tw), r = FloorDiv(py, th);
  double qx = double(px - c * tw), qy = double(py - r * th);
  if (type == kNone) {
    if (c != 0) qx = -double(tw - 1);
    if (r != 0) qy = -double(th - 1);
  } else {
    TransformAny(type, c, r, seed, double(tw), double(th), 1.0, qx, qy);
  }
  return At(layer, long(qx), long(qy));
}

TEST(ZidararaRenderer, ExpandRepeatWrapsAndUnfoldReflects) {
  const long w = 64, h = 48;
  const PixWorld layer = SmoothLayer(w, h);
  for (int quality : {0, 2})
    for (double e : {7.0, 37.0, 50.0, 100.0})
      for (int type : {kRepeat, kUnfold}) {
        TapHost host;
        host.quality = quality;
        // Unequal sides so a swapped axis shows.
        Settings s{.type = type, .right = e, .left = e, .down = e / 2, .up = std::floor(e * 0.75)};
        const PixWorld out = Render(host, s, layer);
        ASSERT_EQ(out.GetWidth(), w + 2 * long(e));
        const long left = long(s.left), up = long(s.up);
        for (long y = 0; y < out.GetHeight(); ++y)
          for (long x = 0; x < out.GetWidth(); ++x) {
            const long sx = type == kRepeat ? Wrap(x - left, w) : Reflect(x - left, w);
            const long sy = type == kRepeat ? Wrap(y - up, h) : Reflect(y - up, h);
            ExpectPixel(At(out, x, y), At(layer, sx, sy), 0.0,
                        "type " + std::to_string(type) + " e " + std::to_string(e) + " q " + std::to_string(quality) +
                            " at " + std::to_string(x) + "," + std::to_string(y));
          }
      }
}

// Tile columns and rows −2..2 of a 6 × 4 layer (squares of 4 for the types from "Checker Flip
// 45"), every type and "Random" at two seeds, against the tile table.
TEST(ZidararaRenderer, ExpandTileTypesFollowTheTable) {
  const long w = 6, h = 4;
  const PixWorld layer = CoordinateLayer(w, h);
  for (int type = kRepeat; type <= kNone; ++type)
    for (double seed : {0.0, 5.0}) {
      if (type != kRandom && seed != 0.0) continue;
      const bool square = type >= kCheckerFlip45 && type <= kRandom;
      const long tw = square ? std::min(w, h) : w, th = square ? std::min(w, h) : h;
      // Two tiles of the layer's size on each side: columns −2..2 for the plain tiles.
      Settings s{.type = type, .right = double(2 * w), .left = double(2 * tw), .down = double(2 * h),
                 .up = double(2 * th), .seed = seed};
      TapHost host;
      host.quality = 0;
      const PixWorld out = Render(host, s, layer);
      for (long y = 0; y < out.GetHeight(); ++y)
        for (long x = 0; x < out.GetWidth(); ++x) {
          ExpectPixel(At(out, x, y), ExpectedExpandPixel(layer, type, long(seed), tw, th, x - 2 * tw, y - 2 * th), 0.0,
                      "type " + std::to_string(type) + " seed " + std::to_string(seed) + " at " + std::to_string(x) +
                          "," + std::to_string(y));
        }
    }
}

// An output of several megabytes (written past the cache in float) with unequal expansions on
// a layer of distinct pixels, every type and "Random", against the tile table pixel by pixel.
TEST(ZidararaRenderer, LargeExpandedOutputsFollowTheTable) {
  const long w = 40, h = 24;
  const PixWorld layer =
      multipasstest::MakeWorld(w, h, [](long x, long y) { return Px{1.0, (x + 1) / 64.0, (y + 1) / 64.0, 0.5}; });
  for (int type = kRepeat; type <= kNone; ++type) {
    const bool square = type >= kCheckerFlip45 && type <= kRandom;
    const long tw = square ? std::min(w, h) : w, th = square ? std::min(w, h) : h;
    const Settings s{.type = type, .right = 500, .left = 481, .down = 300, .up = 283, .seed = 3};
    TapHost host;
    const PixWorld out = Render(host, s, layer);
    ASSERT_EQ(out.GetWidth(), w + 981);
    for (long y = 0; y < out.GetHeight(); ++y)
      for (long x = 0; x < out.GetWidth(); ++x)
        ExpectPixel(At(out, x, y), ExpectedExpandPixel(layer, type, 3, tw, th, x - 481, y - 283), 0.0,
                    "type " + std::to_string(type) + " at " + std::to_string(x) + "," + std::to_string(y));
  }
}

// Crop and Fill: a 6 × 4 crop of a 24 × 16 layer tiled from two offsets, so columns and rows
// −2..2 occur, against the table's fractional form.
TEST(ZidararaRenderer, CropTileTypesFollowTheTable) {
  const long w = 24, h = 16;
  const PixWorld layer = CoordinateLayer(w, h);
  for (int type = kRepeat; type <= kNone; ++type)
    for (double seed : {0.0, 5.0})
      for (double off : {0.5, 0.75}) {
        if (type != kRandom && seed != 0.0) continue;
        Settings s{.mode = kModeCropAndFill, .type = type, .seed = seed, .offX = off, .offY = off, .hardEdges = true};
        TapHost host;
        host.quality = 0;
        const PixWorld out = Render(host, s, layer);
        const double cw = 12, ch = 8, tlx = 6, tly = 4;
        const double ox = (off - 0.5) * w + tlx, oy = (off - 0.5) * h + tly;
        for (long y = 0; y < h; ++y)
          for (long x = 0; x < w; ++x) {
            const double u = x - ox, v = y - oy;
            const long c = long(std::floor(u / cw)), r = long(std::floor(v / ch));
            double fx = u - c * cw, fy = v - r * ch;
            Px want{0, 0, 0, 0};
            if (type != kNone || (c == 0 && r == 0)) {
              TransformAny(type, c, r, long(seed), cw, ch, 0.0, fx, fy);
              want = At(layer, long(std::floor(fx + tlx)), long(std::floor(fy + tly)));
            }
            ExpectPixel(At(out, x, y), want, 0.0,
                        "type " + std::to_string(type) + " seed " + std::to_string(seed) + " offset " +
                            std::to_string(off) + " at " + std::to_string(x) + "," + std::to_string(y));
          }
      }
}

TEST(ZidararaRenderer, RandomIsStableAndSeedMattersOnlyForIt) {
  const PixWorld layer = CoordinateLayer(6, 4);
  TapHost host;
  auto render = [&](int type, double seed) { return Render(host, Settings{.type = type, .right = 20, .lock = true, .seed = seed}, layer); };
  EXPECT_TRUE(multipasstest::SamePixels(render(kRandom, 3), render(kRandom, 3)));
  EXPECT_FALSE(multipasstest::SamePixels(render(kRandom, 0), render(kRandom, 1)));
  EXPECT_TRUE(multipasstest::SamePixels(render(kRosette, 0), render(kRosette, 7)));
}

// r′ + c′ = 0 at column and row −425 with seed 0: that tile is shown unchanged.
TEST(ZidararaRenderer, RandomKeepsTheTileWhereTheDivisorIsZero) {
  long cp = 0, rp = 0;
  EXPECT_EQ(RandomType(-425, -425, 0, cp, rp), 0);
  const RandomTile pick = PickRandomTile(-425, -425, 0);
  EXPECT_TRUE(pick.unchanged);
  // Large seeds wrap the products without undefined behaviour and agree with the 64-bit form.
  for (int32_t seed : {0, 5, 400, 2000})
    for (int32_t c = -3; c <= 3; ++c)
      for (int32_t r = -3; r <= 3; ++r) {
        const RandomTile t = PickRandomTile(c + 1000, r - 1000, seed);
        const int want = RandomType(c + 1000, r - 1000, seed, cp, rp);
        EXPECT_EQ(t.unchanged ? 0 : t.type, want) << c << "," << r << " seed " << seed;
      }
}

// "Blend Borders" 1 on a layer 400 wide: within 100 pixels of a vertical border the pixel is
// mixed with its mirror across the border by the smoothstep weight; the first pixel of a tile
// is the average of itself and the pixel left of the border.
// The border blend of one direction at in-tile position q of a tile `size` long: the smoothstep
// weight, and the offset to the mirrored pixel across the nearer border.
double BorderBlend(long q, long size, double width, long& offset) {
  double weight = 0;
  if (q < width) {
    offset = -2 * q - 1;
    weight = 1 - q / width;
  } else if (q > size - width) {
    offset = 2 * (size - q);
    weight = 1 - (size - q) / width;
  }
  return weight <= 0 ? 0 : weight >= 1 ? 1 : weight * weight * (3 - 2 * weight);
}

TEST(ZidararaRenderer, BlendBordersMixesAcrossVerticalBorders) {
  const long w = 400, h = 300;
  const PixWorld layer = SmoothLayer(w, h);
  TapHost host;
  const Settings s{.type = kRepeat, .right = 400, .left = 400, .blend = 1.0};
  const PixWorld out = Render(host, s, layer);
  const long y = 150;  // by = 75: away from horizontal borders
  const double bx = 100.0;
  const double tolerance = kInteger ? 1.0 : 1e-5;
  for (long x = 0; x < out.GetWidth(); ++x) {
    const long px = x - 400, qx = Wrap(px, w);
    long dx = 0;
    const double hx = BorderBlend(qx, w, bx, dx);
    const Px p0 = At(layer, qx, y), p1 = At(layer, Wrap(px + dx, w), y);
    Px want;
    for (size_t c = 0; c < 4; ++c) want[c] = (p0[c] + hx * p1[c]) / (1 + hx);
    ExpectPixel(At(out, x, y), want, tolerance, "x " + std::to_string(x));
    if (qx > 100 && qx < 300) ExpectPixel(At(out, x, y), p0, 0.0, "unblended x " + std::to_string(x));
  }
  // The first pixel of the middle tile: the average with the layer's last column.
  const Px first = At(out, 400, y), own = At(layer, 0, y), left = At(layer, w - 1, y);
  for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(first[c], (own[c] + left[c]) / 2, tolerance);
}

// Grid position (px, py) of tiles tw × th blended over blend widths bx, by: the smoothstep-
// weighted average in double of the samples `sample` gives at it and across its borders.
Px BlendedPixel(long px, long py, long tw, long th, double bx, double by, const std::function<Px(long, long)>& sample) {
  long dx = 0, dy = 0;
  const double hx = BorderBlend(px - FloorDiv(px, tw) * tw, tw, bx, dx);
  const double hy = BorderBlend(py - FloorDiv(py, th) * th, th, by, dy);
  const Px p0 = sample(px, py), p1 = sample(px + dx, py), p2 = sample(px, py + dy), p3 = sample(px + dx, py + dy);
  Px want;
  for (size_t c = 0; c < 4; ++c)
    want[c] = (p0[c] + hx * p1[c] + hy * p2[c] + hx * hy * p3[c]) / (1 + hx + hy + hx * hy);
  return want;
}

// Each type and "Random" with `blend`, expanded by two tiles each side of a w × h layer (the
// square types by tiles of the smaller side): `check` gets the output, the type and the tile
// and blend sizes.
void ForEveryTypeExpanded(const PixWorld& layer, double blend,
                          const std::function<void(const PixWorld&, int, long, long, double, double)>& check) {
  const long w = layer.GetWidth(), h = layer.GetHeight();
  for (int type = kRepeat; type <= kRandom; ++type) {
    const bool square = type >= kCheckerFlip45;
    const long tw = square ? std::min(w, h) : w, th = square ? std::min(w, h) : h;
    const Settings s{.type = type, .right = double(2 * tw), .left = double(2 * tw), .down = double(2 * th),
                     .up = double(2 * th), .seed = 4, .blend = blend};
    TapHost host;
    check(Render(host, s, layer), type, tw, th, blend * double(tw) * 0.25, blend * double(th) * 0.25);
  }
}

// Every type and "Random" blended across both borders of two tiles each side (the diagonal
// neighbour included), against the smoothstep-weighted average in double of the tile table's
// samples.
TEST(ZidararaRenderer, BlendBordersOfEveryTypeFollowTheFormula) {
  const long w = 12, h = 8;
  const PixWorld layer =
      multipasstest::MakeWorld(w, h, [](long x, long y) { return Px{1.0 - x / 64.0, (x + 1) / 16.0, (y + 1) / 16.0, 0.5}; });
  const double tolerance = kInteger ? 1.0 : 1e-5;
  ForEveryTypeExpanded(layer, 0.7, [&](const PixWorld& out, int type, long tw, long th, double bx, double by) {
    for (long y = 0; y < out.GetHeight(); ++y)
      for (long x = 0; x < out.GetWidth(); ++x) {
        const Px want = BlendedPixel(x - 2 * tw, y - 2 * th, tw, th, bx, by, [&](long px, long py) {
          return ExpectedExpandPixel(layer, type, 4, tw, th, px, py);
        });
        ExpectPixel(At(out, x, y), want, tolerance,
                    "type " + std::to_string(type) + " at " + std::to_string(x) + "," + std::to_string(y));
      }
  });
}

// A layer whose transparent band keeps random colours under alpha 0 (as a keyed plate does) and
// whose other pixels are soft: Expand reads every layer pixel as the one-pixel box of the
// sampler reads it, so the hidden colours enter neither the blended borders nor the copied
// runs. The reference is the sampler itself, at the tile table's positions, mixed by the
// smoothstep weights in double, for every type, blended and not.
TEST(ZidararaRenderer, ExpandReadsTransparentPixelsAsTheSamplerDoes) {
  uint32_t state = 7;
  auto draw = [&state] {
    state = state * 1103515245u + 12345u;
    return double((state >> 16) & 0x7FFF) / 32767.0;
  };
  const PixWorld layer = multipasstest::MakeWorld(12, 8, [&](long x, long y) {
    const bool clear = x >= 8 || y == 0;
    return Px{clear ? 0.0 : 0.3 + 0.7 * double((x + y) % 4) / 3.0, draw(), draw(), draw()};
  });
  TapHost host;
  const AreaResample sampler(&host, layer, false);
  auto sampled = [&](long x, long y) {
    Pix out;
    sampler.ResamplePix(float(x) + 0.5f, float(y) + 0.5f, 0.5f, 0.5f, out);
    return Px{double(out.alpha), double(out.red), double(out.green), double(out.blue)};
  };
  const double tolerance = kInteger ? 1.0 : 1e-5;
  for (const double blend : {0.0, 0.7})
    ForEveryTypeExpanded(layer, blend, [&](const PixWorld& out, int type, long tw, long th, double bx, double by) {
      // The sampler's pixel at the tile table's source position of grid position (px, py).
      auto sample = [&](long px, long py) {
        const long c = FloorDiv(px, tw), r = FloorDiv(py, th);
        double qx = double(px - c * tw), qy = double(py - r * th);
        TransformAny(type, c, r, 4, double(tw), double(th), 1.0, qx, qy);
        return sampled(long(qx), long(qy));
      };
      for (long y = 0; y < out.GetHeight(); ++y)
        for (long x = 0; x < out.GetWidth(); ++x)
          ExpectPixel(At(out, x, y), BlendedPixel(x - 2 * tw, y - 2 * th, tw, th, bx, by, sample), tolerance,
                      "blend " + std::to_string(blend) + " type " + std::to_string(type) + " at " +
                          std::to_string(x) + "," + std::to_string(y));
    });
}

TEST(ZidararaRenderer, NoneShowsTheLayerOnceWithoutBlending) {
  const PixWorld layer = SmoothLayer(20, 10);
  TapHost host;
  const PixWorld out = Render(host, Settings{.type = kNone, .right = 15, .lock = true, .blend = 1.0}, layer);
  for (long y = 0; y < out.GetHeight(); ++y)
    for (long x = 0; x < out.GetWidth(); ++x) {
      const bool inside = x >= 15 && x < 35 && y >= 15 && y < 25;
      ExpectPixel(At(out, x, y), inside ? At(layer, x - 15, y - 15) : Px{0, 0, 0, 0}, 0.0,
                  std::to_string(x) + "," + std::to_string(y));
    }
}

TEST(ZidararaRenderer, RepeatWithoutExpansionIsTheLayer) {
  const PixWorld layer = SmoothLayer(33, 21);
  TapHost host;
  EXPECT_TRUE(multipasstest::SamePixels(Render(host, Settings{}, layer), layer));
}

// Square tiles of the smaller side: a landscape layer repeats only its left square.
TEST(ZidararaRenderer, SquareTypesRepeatTheLeftSquare) {
  const PixWorld layer = CoordinateLayer(12, 5);
  TapHost host;
  const PixWorld out = Render(host, Settings{.type = kCheckerFlip45}, layer);
  for (long y = 0; y < 5; ++y)
    for (long x = 0; x < 12; ++x) {
      const long c = x / 5;
      long qx = x % 5, qy = y;
      if (c % 2 != 0) std::swap(qx, qy);
      ExpectPixel(At(out, x, y), At(layer, qx, qy), 0.0, std::to_string(x) + "," + std::to_string(y));
    }
}

TEST(ZidararaRenderer, CropAtOffsetCentreStaysInPlace) {
  const PixWorld layer = SmoothLayer(40, 32);
  for (int quality : {0, 2}) {
    TapHost host;
    host.quality = quality;
    const PixWorld out = Render(host, Settings{.mode = kModeCropAndFill, .hardEdges = true}, layer);
    for (long y = 8; y < 24; ++y)
      for (long x = 10; x < 30; ++x)
        ExpectPixel(At(out, x, y), At(layer, x, y), kInteger ? 0.0 : 1e-6, std::to_string(x) + "," + std::to_string(y));
  }
}

TEST(ZidararaRenderer, EmptyOrOutsideCropsAreTransparent) {
  const PixWorld layer = SmoothLayer(40, 32);
  const Settings cases[] = {
      {.mode = kModeCropAndFill, .tlX = 1.1, .brX = 1.5},                   // top-left right of the frame
      {.mode = kModeCropAndFill, .tlX = 0.5, .brX = 0.51},                  // narrower than one pixel
      {.mode = kModeCropAndFill, .tlY = 0.5, .brY = 0.5},                   // zero height
      {.mode = kModeCropAndFill, .tlX = -0.6, .tlY = -0.6, .brX = -0.1, .brY = -0.1},  // above and left
      {.mode = kModeCropAndFill, .tlX = NAN},
      {.mode = kModeCropAndFill, .offX = INFINITY},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    TapHost host;
    const PixWorld out = Render(host, cases[k], layer);
    for (long y = 0; y < 32; ++y)
      for (long x = 0; x < 40; ++x) ExpectPixel(At(out, x, y), Px{0, 0, 0, 0}, 0.0, "case " + std::to_string(k));
  }
}

// A crop 100.5 wide: the last column of each tile takes the next column's sample by half, except
// with "Hard Edges".
TEST(ZidararaRenderer, FractionalCropMixesTheSeamColumn) {
  const long w = 402, h = 40;
  const PixWorld layer = SmoothLayer(w, h);
  for (bool hard : {false, true}) {
    TapHost host;
    host.quality = 0;
    Settings s{.mode = kModeCropAndFill, .tlX = 0.0, .tlY = 0.0, .brX = 100.5 / w, .brY = 1.0, .offX = 0.5,
               .offY = 0.5, .hardEdges = hard};
    const PixWorld out = Render(host, s, layer);
    const double cw = double(float(100.5 / w) * float(w));
    for (long x = 0; x < w - 1; ++x) {
      const long y = 7;
      const double fx = x - std::floor(x / cw) * cw;
      const double ex = std::max(0.0, fx - (cw - 1));
      auto sample = [&](long xx) {
        const double f = xx - std::floor(xx / cw) * cw;
        return At(layer, long(std::floor(f)), y);
      };
      const Px p0 = sample(x), p1 = sample(x + 1);
      Px want = p0;
      if (!hard && ex > 0)
        for (size_t c = 0; c < 4; ++c) want[c] = (1 - ex) * p0[c] + ex * p1[c];
      ExpectPixel(At(out, x, y), want, kInteger ? 1.0 : 1e-5, std::string(hard ? "hard " : "soft ") + std::to_string(x));
    }
  }
}

// Settings at and beyond the ends of their ranges render without faults: "Random" on a 1 × 1
// layer expanded by 500 reaches the tile whose divisor is 0, the largest seed wraps the
// products, and NaN or infinite expansions and blends are taken as nothing.
TEST(ZidararaRenderer, ExtremeAndDamagedSettingsRender) {
  const PixWorld dot = SmoothLayer(1, 1);
  TapHost host;
  const PixWorld out = Render(host, Settings{.type = kRandom, .left = 500, .up = 500}, dot);
  EXPECT_EQ(out.GetWidth(), 501);
  ExpectPixel(At(out, 75, 75), At(dot, 0, 0), 0.0, "the tile at -425, -425");
  // Blended, one-pixel tiles mirror into their neighbours.
  EXPECT_EQ(Render(host, Settings{.type = kRandom, .left = 500, .up = 500, .blend = 1.0}, dot).GetWidth(), 501);
  const PixWorld layer = SmoothLayer(16, 16);
  const Settings cases[] = {
      {.type = kRandom, .right = 2000, .lock = true, .seed = 2000, .blend = 1.0},
      {.type = kRandom, .right = 2000, .left = 2000, .down = 2000, .up = 2000, .seed = 2000, .blend = 1.0},
      {.mode = kModeCropAndFill, .tlY = INFINITY, .brX = NAN, .brY = -INFINITY},
      {.type = kUnfold, .blend = NAN},
      {.type = kRosette, .blend = INFINITY},
      {.mode = kModeCropAndFill, .type = kRandom, .seed = 2000, .tlX = 0, .tlY = 0, .brX = 1, .brY = 1},
      {.mode = kModeCropAndFill, .tlX = 0.5, .tlY = 0.5, .brX = 0.5, .brY = 0.5},
  };
  for (const Settings& s : cases) {
    const PixWorld r = Render(host, s, layer);
    EXPECT_EQ(r.GetWidth(), s.OutWidth(16));
  }
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    KeyFrame key(&host);
    Settings{.type = kUnfold}.Apply(key);
    for (uint32_t id : {kExpandLeftID, kExpandUpID, kExpandRightID})
      key.SetParamValue(id, ParameterValue::FromFloat(bad));
    PixWorld dest(16, 16);
    ZidararaRenderer renderer(&host, key, layer, dest, nullptr);
    renderer.Render();
    EXPECT_EQ(renderer.mOriginShiftX == 0, bad != bad);
  }
}

// The rows go to the workers in groups; one worker and sixteen give the same pixels.
TEST(ZidararaRenderer, WorkersAgree) {
  const PixWorld layer = SmoothLayer(64, 48);
  const Settings cases[] = {
      {.type = kUnfold, .right = 70, .lock = true},
      {.type = kRandom, .right = 50, .left = 20, .down = 10, .up = 30, .seed = 9, .blend = 0.6},
      {.mode = kModeCropAndFill, .type = kChecker90CW, .tlX = 0.1, .tlY = 0.2, .brX = 0.43, .brY = 0.61},
  };
  for (const Settings& s : cases) {
    TapHost host;
    auto renderWith = [&](unsigned n) {
      Workers w(n);
      return Render(host, s, layer);
    };
    const PixWorld one = renderWith(1), many = renderWith(16);
    EXPECT_TRUE(multipasstest::SamePixels(one, many));
  }
}

// The integer builds round each blended channel, alpha included, half away from zero: the
// weighted mean in double plus 0.5, truncated (the sums are never negative).
TEST(ZidararaRenderer, IntegerBlendsRoundTheWeightedMean) {
  if constexpr (!kInteger) GTEST_SKIP() << "the float build keeps the mean";
  const long w = 12, h = 8;
  const PixWorld layer = multipasstest::MakeWorld(
      w, h, [](long x, long y) { return Px{0.2 + x / 20.0, (x * 7 % 12) / 11.0, (y + 1) / 9.0, (x + y) % 2 * 0.9}; });
  int blended = 0;
  ForEveryTypeExpanded(layer, 0.7, [&](const PixWorld& out, int type, long tw, long th, double bx, double by) {
    for (long y = 0; y < out.GetHeight(); ++y)
      for (long x = 0; x < out.GetWidth(); ++x) {
        const Px plain = ExpectedExpandPixel(layer, type, 4, tw, th, x - 2 * tw, y - 2 * th);
        const Px want = BlendedPixel(x - 2 * tw, y - 2 * th, tw, th, bx, by, [&](long px, long py) {
          return ExpectedExpandPixel(layer, type, 4, tw, th, px, py);
        });
        const Px got = At(out, x, y);
        for (size_t c = 0; c < 4; ++c) {
          // A mean that is a half in exact arithmetic (a sample and its mirror weighted alike)
          // lands an ulp either side of it in double, in the renderer as here, and its weights
          // are not this reference's to the last bit: there either neighbour is right.
          const double below = std::floor(want[c]);
          if (std::fabs(want[c] - below - 0.5) < 1e-9) {
            ASSERT_TRUE(got[c] == below || got[c] == below + 1) << "type " << type << " at " << x << "," << y;
            continue;
          }
          ASSERT_EQ(got[c], std::floor(want[c] + 0.5))
              << "type " << type << " at " << x << "," << y << " channel " << c << " mean " << want[c];
          blended += want[c] != plain[c];
        }
      }
  });
  EXPECT_GT(blended, 0);
}

}  // namespace
