// The Diro Viver renderer on a bare key frame against a reference that walks the cells and
// draws every sphere through the depth buffer in double (the integer builds' pixels stored as
// levels after each write, as the builds store them): frames of 64 × 48 and 40 × 33, travel
// of 0, 0.6 s and 1 s, with and without scatter, a clear column that draws nothing but keeps
// the others in place, the snapshot, the depth buffer's entries, damaged grids and values
// that are not numbers, odd layers, and the same bits from any worker count and any split.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/TestLights.h"
#include "filters/particle/WeatherReference.h"
#include "filters/particle/diroviver/StarBurstPass.h"
#include "filters/particle/diroviver/StarBurstRenderer.h"
#include "image/render/GenericXYProcess.h"

namespace {

using namespace StarBurstFilterNS;
using drawtest::ValuesKeyFrame;
using multipasstest::TapHost;
using weathertest::kInteger;
using weathertest::kWhite;
using weathertest::PixelsOf;
using weathertest::SameBits;
using weathertest::ToPix;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Settings {
  float grid = 4, size = 1, phase = 0, seed = 3, depth = 1, x = 1, y = 1, sourceX = 0.5f, sourceY = 0.5f;
  uint32_t linking = kLinkAll;
  float travel = 0;
};

ValuesKeyFrame KeyFrameOf(const Settings& s) {
  ValuesKeyFrame k;
  k.Set(kGridSpacingID, s.grid);
  k.Set(kSizeID, s.size);
  k.Set(kPhaseID, s.phase);
  k.Set(kSeedID, s.seed);
  k.Set(kDepthScatterID, s.depth);
  k.Set(kXScatterID, s.x);
  k.Set(kYScatterID, s.y);
  k.Set(kSourcePositionID, s.sourceX);
  k.Set(kSourcePositionYID, s.sourceY);
  k.values[kScatterLinkingID] = ParameterValue::FromInt(int32_t(s.linking));
  return k;
}

// Colours by place, opaque but for a clear column band.
PixWorld Layer(int w, int h, int clearFrom = 1 << 30, int clearTo = 1 << 30) {
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      world.Line(y).pixels[x] =
          ToPix({x >= clearFrom && x < clearTo ? 0.0 : 1.0, (x % 5) / 5.0, (y % 7) / 7.0, 0.25 + 0.5 * (x % 2)});
  return world;
}

struct Rendered {
  std::vector<Pix> pixels;
  std::vector<int32_t> depths;
  StarBurstParams* params = nullptr;
};

Rendered Render(const Settings& s, const PixWorld& source, unsigned workers = 0, int groups = 0, size_t chunk = 0) {
  MPSetProcessorsForTesting(workers);
  TapHost host;
  ValuesKeyFrame k = KeyFrameOf(s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  StarBurstParams params(&host, dest);
  params.mTravel = s.travel;
  params.mGroups = groups;
  params.mChunkCells = chunk;
  Rendered r;
  {
    StarBurstRenderer renderer(&host, k, source, dest, params);
    renderer.Render();
  }
  MPSetProcessorsForTesting(0);
  r.pixels = PixelsOf(dest);
  if (params.mDepthBuffer)
    r.depths.assign(params.mDepthBuffer, params.mDepthBuffer + source.GetWidth() * source.GetHeight());
  return r;
}

// ---- the reference ----

struct Px {
  double a, r, g, b;
};

Px Unit(const Pix& p) {
  const double k = kInteger ? 1.0 / kWhite : 1.0;
  return {p.alpha * k, p.red * k, p.green * k, p.blue * k};
}

// The integer builds store each written pixel as levels.
Px Stored(Px p) {
  if constexpr (kInteger) {
    for (double* c : {&p.a, &p.r, &p.g, &p.b}) *c = std::clamp(std::trunc(*c * kWhite + 0.5), 0.0, kWhite) / kWhite;
  }
  return p;
}

struct Frame {
  int w, h;
  std::vector<Px> px;
  std::vector<double> depth;
};

void Sphere(Frame& f, double r, double cx, double cy, double z, Px c, int top, int bottom) {
  if (r < 0.1) return;
  const double r2 = r * r, inner2 = r >= 1 ? (r - 1) * (r - 1) : -(r - 1) * (r - 1), E = 1 / (r2 - inner2);
  const double R = std::trunc(r + 1);
  const int j0 = std::max(0, int(std::floor(cx - R))), j1 = std::min(f.w - 1, int(std::floor(cx + R)) + 1);
  const int i0 = std::max(top, int(std::floor(cy - R))), i1 = std::min(bottom - 1, int(std::floor(cy + R)) + 1);
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) {
      const double d2 = (cx - j) * (cx - j) + (cy - i) * (cy - i);
      if (d2 >= r2) continue;
      const double Z = (z - (r2 - d2) / r) * 256;
      double& entry = f.depth[size_t(i * f.w + j)];
      const double delta = entry - Z;
      Px s = c;
      const double k = 1 - std::trunc(128 * d2 / r2) / 255;
      for (double* ch : {&s.r, &s.g, &s.b})
        if (*ch > 0) *ch *= k;
      Px& d = f.px[size_t(i * f.w + j)];
      const bool rim = d2 > inner2;
      if (delta >= 0) {
        if (rim) s.a = (r2 - d2) * s.a * E;
        else entry = std::trunc(Z);
        if (delta < 256) {
          const double w = (256 - delta) / 256;
          s = {s.a, w * d.r + (1 - w) * s.r, w * d.g + (1 - w) * s.g, w * d.b + (1 - w) * s.b};
        }
        if (s.a == 0) continue;
        if (s.a == 1 || d.a == 0) d = s;
        else if (d.a == 1) d = {1, d.r + (s.r - d.r) * s.a, d.g + (s.g - d.g) * s.a, d.b + (s.b - d.b) * s.a};
        else {
          const double a = s.a + (1 - s.a) * d.a;
          d = {a, (s.a * s.r + (1 - s.a) * d.a * d.r) / a, (s.a * s.g + (1 - s.a) * d.a * d.g) / a,
               (s.a * s.b + (1 - s.a) * d.a * d.b) / a};
        }
      } else {
        if (d.a >= 1) continue;
        if (rim) s.a = (r2 - d2) * s.a * E;
        if (-delta < 256) {
          const double w = (-delta / 256) * s.a;
          s = {d.a, w * s.r + (1 - w) * d.r, w * s.g + (1 - w) * d.g, w * s.b + (1 - w) * d.b};
        }
        if (d.a == 0) d = s;
        else if (s.a == 0) continue;
        else if (s.a == 1) d = {1, s.r + (d.r - s.r) * d.a, s.g + (d.g - s.g) * d.a, s.b + (d.b - s.b) * d.a};
        else {
          const double a = d.a + (1 - d.a) * s.a;
          d = {a, (d.a * d.r + (1 - d.a) * s.a * s.r) / a, (d.a * d.g + (1 - d.a) * s.a * s.g) / a,
               (d.a * d.b + (1 - d.a) * s.a * s.b) / a};
        }
      }
      d = Stored(d);
    }
}

// The cells of one block of rows [top, bottom).
void Cells(Frame& f, const Settings& s, const PixWorld& source, int top, int bottom) {
  const double W = f.w, H = f.h, G = s.grid * 2.0;
  double dS = 2.0 * s.depth, xS = 2.0 * s.x, yS = 2.0 * s.y;
  if (s.linking == kLinkAll) xS = yS = dS;
  if (s.linking == kLinkXY) yS = xS;
  // The cycle's start and the fade's length as the renderer's float constants give them.
  const double T = G * s.size * 0.25, phi = -(s.phase * 65536.0 / 360) - s.travel + 21845.333984375;
  const double xs = 2 * xS * W / 65536, ys = 2 * yS * W / 65536;
  const double sx = s.sourceX * W, sy = s.sourceY * H;
  uint32_t state = uint32_t(std::trunc(s.seed + 0.5)) + 1024u;
  for (double y = G / 2; y < H; y += G)
    for (double x = G / 2; x < W; x += G) {
      int32_t d[6];
      for (int32_t& v : d) v = weathertest::Draw(state);
      Px c = Unit(source.Line(int(y)).pixels[int(x)]);
      if (c.a == 0) continue;
      // The place in the cycle in single precision, as the renderer keeps it: at a scatter of
      // thousands of units a double would fall several depth units elsewhere.
      const float f0 = float(d[4] - d[5]) * float(dS) + float(phi);
      const double K = f0 >= 0 ? std::fmod(f0, 65536.0f) : 65536.0f - std::fmod(-f0, 65536.0f);
      const double fade = 4369.06689453125;
      if (K < fade) c.a *= K * 15 / 65536;
      else if (K + fade > 65536) c.a *= (65536 - K) * 15 / 65536;
      const double q = 2 * (K - 21845.115234375), D = 65536 + q;
      if (D < 1) continue;
      const double O = 65536 / D, r = T * O + s.size;
      if (r < 0.1 || r > 64) continue;
      const double px = sx + (x + (d[0] - d[1]) * xs - sx) * O, py = sy + (y + (d[2] - d[3]) * ys - sy) * O;
      if (0 > px + r || top > py + r || px - r >= W || py - r >= bottom) continue;
      Sphere(f, r, px, py, q, c, top, bottom);
    }
}

Frame Reference(const Settings& s, const PixWorld& source, int blockRows = 1 << 30) {
  Frame f{int(source.GetWidth()), int(source.GetHeight()), {}, {}};
  f.px.assign(size_t(f.w * f.h), Px{0, 0, 0, 0});
  f.depth.assign(size_t(f.w * f.h), 127.0);
  for (int top = 0; top < f.h; top += blockRows) Cells(f, s, source, top, std::min(f.h, top + blockRows));
  return f;
}

// Pixels off by more than the tolerance (float 1e-5; integer builds one level), and the
// depth entries off by more than one.
struct Offs {
  int pixels = 0, depths = 0;
};
Offs Compare(const Rendered& got, const Frame& want) {
  Offs o;
  const double tolerance = kInteger ? 1.0 / kWhite + 1e-9 : 1e-5;
  for (size_t i = 0; i < got.pixels.size(); ++i) {
    const Px g = Unit(got.pixels[i]), w = want.px[i];
    const double a = std::max(g.a, w.a);
    // Colour of a clear pixel means nothing.
    const double worst = std::max({std::fabs(g.a - w.a), a * std::fabs(g.r - w.r), a * std::fabs(g.g - w.g),
                                   a * std::fabs(g.b - w.b)});
    o.pixels += worst > tolerance;
  }
  for (size_t i = 0; i < got.depths.size(); ++i) o.depths += std::fabs(got.depths[i] - want.depth[i]) > 1;
  return o;
}

TEST(DiroViverRenderer, SpheresMatchTheReference) {
  struct Case {
    int w, h;
    Settings s;
    const char* what;
  };
  auto with = [](float travel, float depth, uint32_t linking, float grid = 4, float size = 1) {
    Settings s;
    s.travel = travel;
    s.depth = depth;
    s.linking = linking;
    s.grid = grid;
    s.size = size;
    s.x = 0.3f;
    s.y = -0.2f;
    return s;
  };
  // 0.6 s and 1 s of "Speed" 1: 0.6 × 32768 and 32768 cycle units.
  const Case cases[] = {
      {64, 48, with(0, 0, kLinkAll), "rest"},
      {64, 48, with(0.6f * 32768, 0, kLinkAll), "0.6 s"},
      {64, 48, with(32768, 0, kLinkAll), "1 s"},
      {64, 48, with(0, 1, kLinkAll), "scatter"},
      {64, 48, with(0.6f * 32768, 1, kFullyIndependent), "0.6 s independent"},
      {40, 33, with(32768, 0.5f, kLinkXY), "1 s xy"},
      {40, 33, with(0.6f * 32768, 2, kFullyIndependent, 3, 2.5f), "large, overlapping"},
      {40, 33, with(9000, 0.1f, kLinkAll, 1.5f, 0.3f), "small, below a pixel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PixWorld layer = Layer(c.w, c.h);
    const Rendered got = Render(c.s, layer);
    const Frame want = Reference(c.s, layer);
    int drawn = 0;
    for (const Px& p : want.px) drawn += p.a > 0;
    EXPECT_GT(drawn, c.w * c.h / 20);
    const Offs o = Compare(got, want);
    // A value on a comparison's edge may fall the other way in float: a pixel or two.
    EXPECT_LE(o.pixels, 2) << c.what;
    EXPECT_LE(o.depths, 2) << c.what;
  }
}

TEST(DiroViverRenderer, AtRestTheSpheresSitOnTheirCells) {
  // Time 0, "Phase" 0, no scatter: centres on the cells, scale 65536 ÷ (65536 + 0.4375), the
  // radius about 3 pixels for cells 8 apart.
  const PixWorld layer = Layer(64, 48);
  Settings s;
  s.depth = 0;
  const Rendered got = Render(s, layer);
  const double O = 65536.0 / (65536.0 + 2 * (65536.0f / 3 - 21845.115234375));
  EXPECT_NEAR(O, 65536.0 / (65536.0 + 0.4375), 1e-7);
  const double r = 8 * 0.25 * O + 1;
  EXPECT_NEAR(r, 3.0, 0.01);
  // The cell at (4, 4): its centre pixel is the cell's colour shaded by nothing.
  const Pix centre = got.pixels[size_t(4 * 64 + 4)], home = layer.Line(4).pixels[4];
  EXPECT_NEAR(Unit(centre).r, Unit(home).r, kInteger ? 1.0 / kWhite : 1e-5);
  EXPECT_NEAR(Unit(centre).a, 1.0, 1e-6);
  // Between cells (8, 8 is a corner of four cells) the spheres leave the frame clear.
  EXPECT_EQ(got.pixels[size_t(8 * 64 + 8)].alpha, 0);
  // The inner disc wrote depths in front of 127.
  EXPECT_LT(got.depths[size_t(4 * 64 + 4)], 127);
}

TEST(DiroViverRenderer, AClearSourceColumnDrawsNothingThereAndMovesNoOtherSphere) {
  Settings s;
  s.travel = 5000;
  const Frame want = Reference(s, Layer(64, 48, 24, 32));
  EXPECT_LE(Compare(Render(s, Layer(64, 48, 24, 32)), want).pixels, 64 * 48 / 200);
  // At rest the column's cells (x = 28) are missing and every other pixel is as before.
  s.depth = 0;
  s.travel = 0;
  const Rendered all = Render(s, Layer(64, 48)), gap = Render(s, Layer(64, 48, 24, 32));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const size_t i = size_t(y * 64 + x);
      if (x >= 24 && x < 32) EXPECT_EQ(gap.pixels[i].alpha, 0) << x << "," << y;
      else EXPECT_EQ(std::memcmp(&gap.pixels[i], &all.pixels[i], sizeof(Pix)), 0) << x << "," << y;
    }
}

TEST(DiroViverRenderer, TheSnapshot) {
  TapHost host;
  PixWorld source = Layer(40, 30), dest(40, 30);
  struct Case {
    uint32_t linking;
    float x, y;  // the doubled scatters the snapshot keeps
  };
  for (const Case c : {Case{kLinkAll, 3, 3}, Case{kLinkXY, 1, 1}, Case{kFullyIndependent, 1, -4}}) {
    Settings s;
    s.linking = c.linking;
    s.depth = 1.5f;
    s.x = 0.5f;
    s.y = -2;
    s.phase = 90;
    ValuesKeyFrame k = KeyFrameOf(s);
    StarBurstParams p(&host, dest);
    StarBurstRenderer renderer(&host, k, source, dest, p);
    EXPECT_EQ(p.mXScatter, c.x) << c.linking;
    EXPECT_EQ(p.mYScatter, c.y) << c.linking;
    EXPECT_EQ(p.mDepthScatter, 3.0f);
    EXPECT_EQ(p.mPhase, 16384.0f);
    EXPECT_EQ(p.mGridSpacing, 8.0f);
    EXPECT_EQ(p.mSourceX, 20.0f);
    EXPECT_EQ(p.mSourceY, 15.0f);
    EXPECT_EQ(p.mSeed, 3);
  }
  TapHost half;
  half.xDen = half.yDen = 2;
  ValuesKeyFrame k = KeyFrameOf(Settings{});
  StarBurstParams p(&half, dest);
  StarBurstRenderer renderer(&half, k, source, dest, p);
  EXPECT_EQ(p.mGridSpacing, 4.0f);
}

TEST(DiroViverRenderer, AnyWorkerCountAndAnySplitGiveTheSameBits) {
  const PixWorld layer = Layer(64, 48, 40, 44);
  Settings s;
  s.travel = 0.6f * 32768;
  s.linking = kFullyIndependent;
  s.size = 2;
  const Rendered one = Render(s, layer, 1);
  EXPECT_TRUE(SameBits(one.pixels, Render(s, layer, 16).pixels));
  for (int groups : {1, 48}) {
    const Rendered split = Render(s, layer, 16, groups);
    EXPECT_TRUE(SameBits(one.pixels, split.pixels)) << groups;
    EXPECT_EQ(one.depths, split.depths) << groups;
  }
  // The cells (8 × 6 of them) walked and drawn a few rows at a time draw the same as all at
  // once: one row each (less than a row asked for), halves, and five rows with one left over.
  // At rest with large spheres the rows overlap and write depths all over.
  Settings near = s;
  near.travel = 0;
  for (const Settings& c : {s, near}) {
    const Rendered whole = Render(c, layer, 16);
    for (size_t chunk : {size_t(1), size_t(24), size_t(40)}) {
      const Rendered chunked = Render(c, layer, 16, 0, chunk);
      EXPECT_TRUE(SameBits(whole.pixels, chunked.pixels)) << chunk;
      EXPECT_EQ(whole.depths, chunked.depths) << chunk;
    }
  }
  // A sphere across a block boundary is the same in both halves: the reference drawn in
  // blocks of 5 rows matches the whole.
  const Frame whole = Reference(s, layer), blocks = Reference(s, layer, 5);
  for (size_t i = 0; i < whole.px.size(); ++i) ASSERT_NEAR(whole.px[i].a, blocks.px[i].a, 1e-12) << i;
}

TEST(DiroViverRenderer, DamagedValuesRenderCleanAndBounded) {
  const PixWorld layer = Layer(48, 36);
  // No cells: a grid that is not a positive number.
  for (float grid : {0.0f, -1.0f, kNaN, -std::numeric_limits<float>::infinity()}) {
    Settings s;
    s.grid = grid;
    for (const Pix& p : Render(s, layer).pixels) ASSERT_EQ(p.alpha, 0) << grid;
  }
  // A positive grid below the valid range counts as its end.
  Settings tiny, least;
  tiny.grid = 1e-6f;
  least.grid = 0.25f;
  EXPECT_TRUE(SameBits(Render(tiny, layer).pixels, Render(least, layer).pixels));
  // Values that are not numbers draw no sphere; the seed not a number is the seed 0.
  for (float Settings::*field : {&Settings::depth, &Settings::phase, &Settings::travel, &Settings::size}) {
    Settings s;
    s.*field = kNaN;
    for (const Pix& p : Render(s, layer).pixels) ASSERT_EQ(p.alpha, 0);
  }
  Settings nanSeed, zero;
  nanSeed.seed = kNaN;
  zero.seed = 0;
  EXPECT_TRUE(SameBits(Render(nanSeed, layer).pixels, Render(zero, layer).pixels));
  Settings far;
  far.sourceX = 1e30f;
  far.depth = 1e30f;
  Render(far, layer);
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 300}, std::pair{300, 1}}) {
    Settings s;
    s.grid = 0.25f;
    EXPECT_EQ(Render(s, Layer(w, h)).pixels.size(), size_t(w * h));
  }
}

TEST(DiroViverRenderer, RadiiBeyondTheirBoundsAreNotDrawn) {
  const PixWorld layer = Layer(64, 48);
  Settings big;
  big.size = 25;
  big.grid = 32;  // T = 64 × 25 × 0.25 = 400 pixels at rest
  big.depth = 0;
  for (const Pix& p : Render(big, layer).pixels) ASSERT_EQ(p.alpha, 0);
  Settings none;
  none.size = 0;
  none.depth = 0;
  for (const Pix& p : Render(none, layer).pixels) ASSERT_EQ(p.alpha, 0);
}

}  // namespace

namespace {

TEST(DiroViverRenderer, LinkAllWithNoDepthScatterHasNoScatterAtAll) {
  // "X Scatter" and "Y Scatter" are ignored under "Link All": "Depth Scatter" 0 puts every
  // sphere on its cell whatever they hold.
  const PixWorld layer = Layer(64, 48);
  Settings still;
  still.depth = 0;
  still.x = still.y = 0;
  Settings held = still;
  held.x = 5;
  held.y = -5;
  EXPECT_TRUE(SameBits(Render(still, layer).pixels, Render(held, layer).pixels));
  held.linking = kFullyIndependent;
  EXPECT_FALSE(SameBits(Render(still, layer).pixels, Render(held, layer).pixels));
}

TEST(DiroViverRenderer, OneSecondOfSpeedOneIsHalfTheRestingScale) {
  // Half a cycle on: K = 21845.33 − 32768 + 65536, so q = 65536 and the scale 65536 ÷ 131072.
  // Without scatter the spheres are then half as far from the source position and their
  // radius T × 0.5 + 1 = 2.
  const PixWorld layer = Layer(64, 48);
  Settings s;
  s.depth = 0;
  s.travel = 32768;
  const Rendered got = Render(s, layer);
  // The cell at (4, 4) now sits at (32 + (4 − 32) / 2, 24 + (4 − 24) / 2) = (18, 14).
  EXPECT_GT(got.pixels[size_t(14 * 64 + 18)].alpha, 0);
  EXPECT_EQ(got.pixels[size_t(4 * 64 + 4)].alpha, 0);
  // Faded by the cycle's end: from about 0.53 s to 0.67 s of travel the spheres thin out and
  // vanish. At 0.6 s K = 2184.5, alpha × K × 15 ÷ 65536 = 0.5, and the scale is 2.5: the cell
  // at (28, 20) sits at (22, 14).
  Settings fading = s;
  fading.travel = 0.6f * 32768;
  EXPECT_NEAR(Unit(Render(fading, layer).pixels[size_t(14 * 64 + 22)]).a, 0.5, kInteger ? 2.0 / kWhite : 1e-3);
}

}  // namespace
