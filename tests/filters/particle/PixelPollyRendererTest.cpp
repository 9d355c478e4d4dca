// The shatter renderer's piece list on a bare key frame against a reference that walks the
// grid in double: the cells visited, the kept cells, their homes, flips, positions, depths and
// turns, for opaque and half transparent layers, a centre at a corner, downsampled and
// non-square pixels, thin layers and damaged grid values; the depth order; and the same bits
// from any worker count and any split into row blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "compat/Multiprocessing.h"
#include "draw/raster/TestLights.h"
#include "filters/particle/WeatherReference.h"
#include "filters/particle/zizivaruri/PixelPollyDepthOrder.h"
#include "filters/particle/zizivaruri/PixelPollyPass.h"
#include "filters/particle/zizivaruri/PixelPollyRenderer.h"
#include "image/render/GenericXYProcess.h"

namespace {

using namespace PixelPollyFilterNS;
using drawtest::ValuesKeyFrame;
using multipasstest::TapHost;
using weathertest::PixelsOf;
using weathertest::SameBits;
using weathertest::ToPix;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Settings {
  int object = kTexturedPolygon;
  float grid = 8, seed = 7, centreX = 0.5f, centreY = 0.5f, directionRandomness = 0.125f, speedRandomness = 0.875f;
  bool depthSort = true;
  float scatter = 0.8f, gravity = 0.3f, rotation = 200;
};

ValuesKeyFrame KeyFrameOf(const Settings& s) {
  ValuesKeyFrame k;
  k.values[kObjectID] = ParameterValue::FromInt(s.object);
  k.Set(kGridSpacingID, s.grid);
  k.Set(kRandomSeedID, s.seed);
  k.Set(kCenterForceID, s.centreX);
  k.Set(kCenterForceYID, s.centreY);
  k.Set(kDirectionRandomnessID, s.directionRandomness);
  k.Set(kSpeedRandomnessID, s.speedRandomness);
  k.values[kDepthSortID] = ParameterValue::FromInt(s.depthSort ? 1 : 0);
  return k;
}

// An opaque picture, optionally clear from column `clearFrom` on.
PixWorld Layer(int w, int h, int clearFrom = 1 << 30) {
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      world.Line(y).pixels[x] = ToPix({x >= clearFrom ? 0.0 : 1.0, (x % 9) / 9.0, (y % 5) / 5.0, 0.5});
  return world;
}

struct Scan {
  int64_t visited = 0;
  std::vector<PollyPiece> pieces;
  float scaleX = 1, scaleY = 1;
};

Scan RendererScan(const Settings& s, const PixWorld& source, TapHost& host) {
  ValuesKeyFrame k = KeyFrameOf(s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  PixelPollyParams params(&host, dest);
  params.mScatter = s.scatter;
  params.mGravity = s.gravity;
  params.mRotation = s.rotation;
  PixelPollyRenderer renderer(&host, k, source, dest, params);
  Scan scan;
  scan.visited = renderer.ComputeParticleList();
  scan.pieces = params.mPieces;
  EXPECT_EQ(params.mPieceCount, int64_t(params.mPieces.size()));
  scan.scaleX = params.mScaleX;
  scan.scaleY = params.mScaleY;
  return scan;
}

// ---- the reference: the grid walk in double ----

int32_t Hi(uint32_t r) { return int32_t((r >> 16) & 0x7FFF); }

bool Visible(const PixWorld& source, double px, double py) {
  const double c = std::trunc(px), r = std::trunc(py);
  if (!(c >= 0 && r >= 0 && c < source.GetWidth() && r < source.GetHeight())) return false;
  return source.Line(int(r)).pixels[int(c)].alpha != 0;
}

Scan ReferenceScan(const Settings& s, const PixWorld& source, double xs, double ys) {
  Scan scan;
  const double W = source.GetWidth() / xs, H = source.GetHeight() / ys;
  double g = std::floor(double(s.grid) + 0.5);
  if (std::isnan(g)) g = 15;
  if (g < 1) g = 1;
  const bool polygons = s.object == kPolygon || s.object == kTexturedPolygon;
  const bool textured = s.object == kTexturedPolygon || s.object == kTexturedSquare;
  const double step = polygons ? g : 2 * g;
  const double hw = W / 2, hh = H / 2, r = std::sqrt(hw * hw + hh * hh);
  const double D = r * s.scatter, F = r * s.gravity, A = s.rotation / 32768.0;
  const double sr = s.speedRandomness, dr = s.directionRandomness;
  const double v = (sr + 0.5) * 0.5 * D;
  const double cx = s.centreX * 65536.0 * W, cy = s.centreY * 65536.0 * H;
  uint32_t state = uint32_t(std::trunc(s.seed + 0.5)) + 1024u;
  for (double y = 0; y < H + g; y += 2 * g) {
    for (double x = 0; x < W + g; x += step) {
      ++scan.visited;
      uint32_t d[15];
      for (int k = 1; k <= 14; ++k) d[k] = state = state * 1103515245u + 12345u;
      bool visible = false;
      if (textured) {
        for (double uy = std::trunc(x * 0 + y - g); uy <= std::trunc(y + g) - 1 && !visible; ++uy)
          for (double ux = std::trunc(x - g); ux <= std::trunc(x + g) - 1 && !visible; ++ux)
            visible = Visible(source, ux * xs, uy * ys);
      } else {
        visible = Visible(source, x * xs, y * ys);
      }
      if (!visible) continue;
      double bx = (Hi(d[1]) - Hi(d[2])) * dr + (x * 65536 - cx) * (1 - dr) / hw;
      double by = (Hi(d[3]) - Hi(d[4])) * dr + (y * 65536 - cy) * (1 - dr) / hw;
      double bz = Hi(d[5]) - Hi(d[6]);
      const double f = double((int32_t(d[13] >> 16) - int32_t(d[14] >> 16)) & 0x7FFF) * sr / 32768 + (1.001 - sr);
      const double L = std::sqrt(bx * bx + by * by + bz * bz) / f;
      if (L != 0) {
        bx /= L;
        by /= L;
        bz /= L;
      }
      const double z = -v * bz;
      if (W - z <= 1) continue;
      const double p = W / (W - z), size = g * p, reach = std::min(size, 320.0);
      if (size <= 0) continue;
      const double X = ((v * bx + x) - hw) * p + hw, Y = ((v * by + y) - hh + F) * p + hh;
      if (!(X >= -reach && X <= W + reach && Y >= -reach && Y <= H + reach)) continue;
      PollyPiece piece;
      piece.x = X;
      piece.y = Y;
      piece.z = z;
      piece.rotX = float((Hi(d[7]) - Hi(d[8])) * A);
      piece.rotY = float((Hi(d[9]) - Hi(d[10])) * A);
      piece.rotZ = float((Hi(d[11]) - Hi(d[12])) * A);
      piece.homeX = float(x);
      piece.homeY = float(y);
      piece.flip = int32_t(std::trunc(x / g + y / (2 * g))) & 1;
      scan.pieces.push_back(piece);
    }
  }
  return scan;
}

void ExpectSamePieces(const Scan& got, const Scan& want, double layerSize) {
  EXPECT_EQ(got.visited, want.visited);
  ASSERT_EQ(got.pieces.size(), want.pieces.size());
  const double tolerance = 1e-6 * layerSize;
  for (size_t i = 0; i < got.pieces.size(); ++i) {
    SCOPED_TRACE(i);
    const PollyPiece &a = got.pieces[i], &b = want.pieces[i];
    ASSERT_EQ(a.homeX, b.homeX);
    ASSERT_EQ(a.homeY, b.homeY);
    EXPECT_EQ(a.flip, b.flip);
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.rotX, b.rotX, 1e-3);
    EXPECT_NEAR(a.rotY, b.rotY, 1e-3);
    EXPECT_NEAR(a.rotZ, b.rotZ, 1e-3);
  }
}

TEST(PixelPollyRenderer, PiecesMatchTheReferenceForEveryObjectAndGrid) {
  const PixWorld layer = Layer(64, 48);
  for (int object : {kPolygon, kTexturedPolygon, kSquare, kTexturedSquare}) {
    for (float grid : {4.0f, 8.0f, 15.0f}) {
      SCOPED_TRACE(testing::Message() << "object " << object << " grid " << grid);
      Settings s;
      s.object = object;
      s.grid = grid;
      TapHost host;
      const Scan got = RendererScan(s, layer, host);
      EXPECT_GT(got.pieces.size(), 0u);
      ExpectSamePieces(got, ReferenceScan(s, layer, 1, 1), 64);
    }
  }
}

TEST(PixelPollyRenderer, AClearHalfKeepsTheOtherHalfsValues) {
  const PixWorld opaque = Layer(64, 48), half = Layer(64, 48, 32);
  for (int object : {kPolygon, kTexturedPolygon}) {
    SCOPED_TRACE(object);
    Settings s;
    s.object = object;
    TapHost host;
    const Scan all = RendererScan(s, opaque, host), some = RendererScan(s, half, host);
    ExpectSamePieces(some, ReferenceScan(s, half, 1, 1), 64);
    EXPECT_LT(some.pieces.size(), all.pieces.size());
    // Every piece of the visible half is the opaque layer's piece of that cell.
    size_t j = 0;
    for (const PollyPiece& p : some.pieces) {
      while (j < all.pieces.size() && (all.pieces[j].homeY != p.homeY || all.pieces[j].homeX != p.homeX)) ++j;
      ASSERT_LT(j, all.pieces.size());
      EXPECT_EQ(all.pieces[j].x, p.x);
      EXPECT_EQ(all.pieces[j].z, p.z);
      EXPECT_EQ(all.pieces[j].rotY, p.rotY);
    }
    // Flat pieces read their home pixel only: none right of the clear edge.
    if (object == kPolygon)
      for (const PollyPiece& p : some.pieces) EXPECT_LT(p.homeX, 32.0f);
  }
}

TEST(PixelPollyRenderer, ACentreAtTheCornerAndNoDirectionRandomness) {
  const PixWorld layer = Layer(64, 48);
  Settings s;
  s.centreX = s.centreY = 0;
  TapHost host;
  ExpectSamePieces(RendererScan(s, layer, host), ReferenceScan(s, layer, 1, 1), 64);
  // Without randomness the in-plane motion points away from the centre.
  s.directionRandomness = 0;
  s.gravity = 0;
  s.centreX = s.centreY = 0.5f;
  const Scan plain = RendererScan(s, layer, host);
  ExpectSamePieces(plain, ReferenceScan(s, layer, 1, 1), 64);
  for (const PollyPiece& p : plain.pieces) {
    const double hx = p.homeX - 32.0, hy = p.homeY - 24.0;
    if (std::hypot(hx, hy) < 1) continue;
    // The move from the home, undone of the perspective, points along the home's offset.
    const double perspective = 64.0 / (64.0 - p.z);
    const double mx = (p.x - 32) / perspective - hx, my = (p.y - 24) / perspective - hy;
    EXPECT_GT(mx * hx + my * hy, 0.0) << p.homeX << "," << p.homeY;
    EXPECT_NEAR(mx * hy - my * hx, 0.0, 1e-6 * 64 * std::hypot(hx, hy));
  }
}

TEST(PixelPollyRenderer, DownsamplingAndWidePixelsGiveTheSamePiecesInLayerUnits) {
  Settings s;
  s.object = kPolygon;
  TapHost full;
  const Scan want = RendererScan(s, Layer(64, 48), full);
  TapHost half;
  half.xDen = half.yDen = 2;
  const Scan halved = RendererScan(s, Layer(32, 24), half);
  EXPECT_EQ(halved.scaleX, 0.5f);
  ExpectSamePieces(halved, want, 64);
  ExpectSamePieces(halved, ReferenceScan(s, Layer(32, 24), 0.5, 0.5), 64);
  TapHost wide;
  wide.pixelAspect = 2.0f;
  const Scan stretched = RendererScan(s, Layer(32, 48), wide);
  ASSERT_EQ(stretched.scaleX, 0.5f);
  ExpectSamePieces(stretched, want, 64);
}

TEST(PixelPollyRenderer, ThinLayersKeepAPieceForEveryVisibleCell) {
  struct Case {
    int w, h, object;
    int64_t pieces;  // without motion: every cell over a visible pixel
  };
  // 20 × 1000 textured: 34 rows of 3 cells, the third reaching back over the layer; the
  // array sized by the layer's area held 88 of them.
  for (const Case c : {Case{20, 1000, kTexturedPolygon, 102}, Case{20, 1000, kPolygon, 68},
                       Case{1000, 1, kPolygon, 67}, Case{1000, 1, kTexturedSquare, 34}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " object " << c.object);
    Settings s;
    s.object = c.object;
    s.grid = 15;
    s.scatter = s.gravity = s.rotation = 0;
    const PixWorld layer = Layer(c.w, c.h);
    TapHost host;
    const Scan got = RendererScan(s, layer, host);
    EXPECT_EQ(int64_t(got.pieces.size()), c.pieces);
    ExpectSamePieces(got, ReferenceScan(s, layer, 1, 1), std::max(c.w, c.h));
    s.scatter = 0.8f;
    s.gravity = 0.3f;
    ExpectSamePieces(RendererScan(s, layer, host), ReferenceScan(s, layer, 1, 1), std::max(c.w, c.h));
  }
  // A 1 × 1 layer's one cell is a piece unless it reaches the viewer one unit away: without
  // motion it sits there and is dropped; moving away it stays.
  const PixWorld dot = Layer(1, 1);
  int kept = 0;
  for (float seed = 0; seed < 16; ++seed) {
    Settings s;
    s.seed = seed;
    s.object = kPolygon;
    TapHost host;
    const Scan got = RendererScan(s, dot, host);
    ExpectSamePieces(got, ReferenceScan(s, dot, 1, 1), 1);
    EXPECT_EQ(got.visited, 2);  // x = 0 and 8, both below 1 + 8
    ASSERT_LE(got.pieces.size(), 1u);
    if (!got.pieces.empty()) {
      ++kept;
      EXPECT_LT(got.pieces[0].z, 0.0);
    }
    s.scatter = s.gravity = 0;
    EXPECT_TRUE(RendererScan(s, dot, host).pieces.empty());
  }
  EXPECT_GT(kept, 0);
}

TEST(PixelPollyRenderer, DamagedGridValuesScanABoundedGrid) {
  const PixWorld layer = Layer(40, 30);
  struct Case {
    float grid, counts;
  };
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{0.49f, 1}, Case{kNaN, 15}, Case{1.5f, 2}}) {
    SCOPED_TRACE(c.grid);
    Settings s;
    s.grid = c.grid;
    Settings same = s;
    same.grid = c.counts;
    TapHost host;
    const Scan got = RendererScan(s, layer, host);
    const Scan want = RendererScan(same, layer, host);
    EXPECT_EQ(got.visited, want.visited);
    ExpectSamePieces(got, want, 40);
  }
  EXPECT_EQ(GridSpacingOf(2.5f), 3.0f);
  EXPECT_EQ(GridSpacingOf(-kNaN), 15.0f);
}

// ---- order and drawing ----

struct Drawn {
  std::vector<PollyPiece> pieces;  // in drawing order
  std::vector<Pix> pixels;
};

Drawn RenderPieces(const Settings& s, const PixWorld& source, int quality, unsigned workers = 0, int groups = 0) {
  MPSetProcessorsForTesting(workers);
  TapHost host;
  host.quality = quality;
  ValuesKeyFrame k = KeyFrameOf(s);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  PixelPollyParams params(&host, dest);
  params.mScatter = s.scatter;
  params.mGravity = s.gravity;
  params.mRotation = s.rotation;
  params.mGroups = groups;
  {
    PixelPollyRenderer renderer(&host, k, source, dest, params);
    renderer.Render();
  }
  MPSetProcessorsForTesting(0);
  return Drawn{params.mPieces, PixelsOf(dest)};
}

bool InScanOrder(const std::vector<PollyPiece>& pieces) {
  for (size_t i = 1; i < pieces.size(); ++i) {
    const PollyPiece &a = pieces[i - 1], &b = pieces[i];
    if (a.homeY > b.homeY || (a.homeY == b.homeY && a.homeX >= b.homeX)) return false;
  }
  return true;
}

TEST(PixelPollyRenderer, BestQualitySortsByDepthStablyAndDraftKeepsTheScan) {
  const PixWorld layer = Layer(64, 48);
  Settings s;
  const Drawn best = RenderPieces(s, layer, 2);
  ASSERT_GT(best.pieces.size(), 10u);
  EXPECT_FALSE(InScanOrder(best.pieces));
  for (size_t i = 1; i < best.pieces.size(); ++i) {
    const PollyPiece &a = best.pieces[i - 1], &b = best.pieces[i];
    EXPECT_LE(a.z, b.z) << i;
    if (a.z == b.z) EXPECT_TRUE(a.homeY < b.homeY || (a.homeY == b.homeY && a.homeX < b.homeX)) << i;
  }
  EXPECT_TRUE(InScanOrder(RenderPieces(s, layer, 1).pieces));
  s.depthSort = false;
  EXPECT_TRUE(InScanOrder(RenderPieces(s, layer, 2).pieces));
  // Equal depths (no scatter: all at 0) keep their scan order.
  s.depthSort = true;
  s.scatter = 0;
  EXPECT_TRUE(InScanOrder(RenderPieces(s, layer, 2).pieces));
}

// The depth order against the standard library's stable sort by z: equal depths, -0 and 0,
// negative, tiny, huge and endless depths, short and long lists.
TEST(PixelPollyRenderer, TheDepthOrderIsAStableSortByDepth) {
  std::mt19937 rng(3);
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<std::vector<double>> cases = {{}, {1}, {2, 1}, {0.0, -0.0, 0.0, -0.0}, {-0.0, 1e-300, -1e-300, 0.0},
                                            {inf, -inf, 5, -5, 1e300, -1e300, 5}};
  for (size_t n : {100u, 70000u}) {
    std::vector<double> z(n);
    for (double& v : z) v = double(int(rng() % 41) - 20) * (rng() % 3 == 0 ? 0.5 : 37.125);  // many equal
    cases.push_back(z);
    for (double& v : z) v = std::ldexp(double(rng()) - 2147483648.0, int(rng() % 200) - 100);
    cases.push_back(z);
  }
  for (const std::vector<double>& z : cases) {
    SCOPED_TRACE(z.size());
    std::vector<PollyPiece> pieces(z.size());
    for (size_t i = 0; i < z.size(); ++i) {
      pieces[i].z = z[i];
      pieces[i].flip = int32_t(i);  // marks the place in the list
    }
    std::vector<PollyPiece> want = pieces;
    std::stable_sort(want.begin(), want.end(), [](const PollyPiece& a, const PollyPiece& b) { return a.z < b.z; });
    SortByDepth(pieces);
    ASSERT_EQ(pieces.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(pieces[i].flip, want[i].flip) << i;
  }
}

// Skipping draws lands where making them does, for any count (the scan's groups of rows
// start from skipped states).
TEST(PixelPollyRenderer, SkippingDrawsEqualsMakingThem) {
  for (uint32_t seed : {0u, 1031u, 0xFFFFFFFFu}) {
    for (uint64_t draws : {0ull, 1ull, 2ull, 3ull, 14ull, 1000ull, 14ull * 12345ull}) {
      PollyRandom made{seed}, skipped{seed};
      for (uint64_t i = 0; i < draws; ++i) made.Next();
      skipped.Skip(draws);
      EXPECT_EQ(made.state, skipped.state) << seed << " " << draws;
    }
    // The generator's period is 2^32: skipping it returns to the start.
    PollyRandom whole{seed};
    whole.Skip(uint64_t(1) << 32);
    EXPECT_EQ(whole.state, seed);
  }
}

TEST(PixelPollyRenderer, AnyWorkerCountAndAnySplitGiveTheSameBits) {
  const PixWorld layer = Layer(64, 48, 40);
  for (int object : {kPolygon, kTexturedPolygon, kSquare, kTexturedSquare}) {
    for (int quality : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "object " << object << " quality " << quality);
      Settings s;
      s.object = object;
      s.grid = 4;
      const std::vector<Pix> one = RenderPieces(s, layer, quality, 1).pixels;
      EXPECT_TRUE(SameBits(one, RenderPieces(s, layer, quality, 16).pixels));
      for (int groups : {1, 48}) EXPECT_TRUE(SameBits(one, RenderPieces(s, layer, quality, 16, groups).pixels)) << groups;
    }
  }
}

// A frame several tiles wide: the blocks draw each piece tile by tile, only where its box
// reaches; the same pixels come from drawing every piece whole, in the list's order, through
// the drawing members.
TEST(PixelPollyRenderer, TiledBlocksGiveEachPieceDrawnWholeInListOrder) {
  const PixWorld layer = Layer(700, 120, 650);
  for (int object : {kPolygon, kTexturedPolygon, kSquare, kTexturedSquare}) {
    for (int quality : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "object " << object << " quality " << quality);
      Settings s;
      s.object = object;
      s.grid = 6;
      s.scatter = 0.05f;  // most pieces stay in the frame, overlapping their neighbours
      s.gravity = 0.01f;
      const Drawn drawn = RenderPieces(s, layer, quality, 16);
      ASSERT_GT(drawn.pieces.size(), 500u);
      TapHost host;
      host.quality = quality;
      PixWorld dest(700, 120);
      PixelPollyParams params(&host, dest);
      params.mObjectType = object;
      params.mGridSpacing = s.grid;
      params.mHighQuality = quality == 2;
      PixelPollyPass pass(&host, layer, dest, params, 0);
      ShortRect all{0, 0, 120, 700};
      const float W = 700, g = s.grid;
      for (const PollyPiece& q : drawn.pieces) {
        const FX_3D_Matrix m = JE_Set_Rot(q.rotX, q.rotY, q.rotZ);
        float size = float(double(W) / (double(W) - q.z) * double(g));
        const float x = float(q.x), y = float(q.y), ez = float(-q.z);
        if (object == kTexturedPolygon) pass.FX_Draw3PPolytx(q.flip, kPollyLight, size, x, y, ez, m, g, q.homeX, q.homeY, all);
        if (object == kTexturedSquare) pass.FX_Draw4Polytx(kPollyLight, size, x, y, ez, m, g, q.homeX, q.homeY, all);
        if (object != kPolygon && object != kSquare) continue;
        if (!(size > 0)) size = 0.01f;
        const int col = int(q.homeX), row = int(q.homeY);
        Pix colour = layer.Line(row).pixels[col];
        const float O = float(kPollyLight.x) * float(m.m6) + float(kPollyLight.y) * float(m.m7);
        if (O > 0) colour = FXDraw::FX_Lighten(colour, int(128.0f * (O * O * O * O * O)));
        if (object == kPolygon) pass.FX_Draw3Poly(q.flip, size, x, y, ez, m, colour, all);
        else pass.FX_Draw4Poly(size, x, y, ez, m, colour, all);
      }
      EXPECT_TRUE(SameBits(drawn.pixels, PixelsOf(dest)));
    }
  }
}

TEST(PixelPollyRenderer, ZeroMotionTilesTheLayerWithoutGapsOrOverlaps) {
  // Unturned textured pieces at their homes show the layer itself: every pixel lies inside
  // (or on the edge of) a piece, and where fringes overlap they bring the same colour.
  const PixWorld layer = Layer(60, 40);
  for (int object : {kTexturedPolygon, kTexturedSquare}) {
    SCOPED_TRACE(object);
    Settings s;
    s.object = object;
    s.grid = 5;
    s.scatter = s.gravity = s.rotation = 0;
    EXPECT_TRUE(SameBits(RenderPieces(s, layer, 1).pixels, PixelsOf(layer)));
  }
  // Flat pieces cover every pixel up to their last centres' reach, each opaque pixel in
  // full, in the colour of a cell it belongs to.
  const PixWorld fitting = Layer(56, 36);
  for (int object : {kPolygon, kSquare}) {
    SCOPED_TRACE(object);
    Settings s;
    s.object = object;
    s.grid = 5;
    s.scatter = s.gravity = s.rotation = 0;
    const Drawn drawn = RenderPieces(s, fitting, 1);
    for (size_t i = 0; i < drawn.pixels.size(); ++i) ASSERT_EQ(drawn.pixels[i].alpha, fitting.Line(0).pixels[0].alpha) << i;
    // The inside of the square cell at (30, 20) has its home's colour.
    if (object == kSquare) {
      const Pix home = fitting.Line(20).pixels[30];
      const Pix got = drawn.pixels[size_t(22 * 56 + 32)];
      EXPECT_EQ(got.red, home.red);
      EXPECT_EQ(got.green, home.green);
      EXPECT_EQ(got.blue, home.blue);
    }
  }
}

TEST(PixelPollyRenderer, OtherObjectValuesDrawNothing) {
  const PixWorld layer = Layer(32, 24);
  for (int object : {2, 5, -1, 1000}) {
    Settings s;
    s.object = object;
    const Drawn drawn = RenderPieces(s, layer, 2);
    for (const Pix& p : drawn.pixels) ASSERT_EQ(p.alpha, 0) << object;
  }
}

TEST(PixelPollyRenderer, GridSpacingOneOnAFullHDLayerFinishes) {
  // About a million cells, hundreds of thousands of pieces, sorted and drawn by every block.
  const PixWorld layer = Layer(1920, 1080);
  Settings s;
  s.object = kPolygon;
  s.grid = 1;
  const Drawn drawn = RenderPieces(s, layer, 2, 16);
  EXPECT_GT(drawn.pieces.size(), 300000u);
}

}  // namespace

namespace {

TEST(PixelPollyRenderer, DamagedValuesRenderClean) {
  const PixWorld layer = Layer(48, 36);
  const float inf = std::numeric_limits<float>::infinity();
  for (int object : {kPolygon, kTexturedPolygon, kSquare, kTexturedSquare}) {
    SCOPED_TRACE(object);
    Settings s;
    s.object = object;
    Settings zero = s;
    zero.seed = 0;
    s.seed = kNaN;  // the seed 0
    EXPECT_TRUE(SameBits(RenderPieces(s, layer, 2).pixels, RenderPieces(zero, layer, 2).pixels));
    // Motion that is not a number, or endless, moves every piece off the frame: nothing drawn.
    for (float Settings::*field : {&Settings::scatter, &Settings::gravity}) {
      for (float v : {kNaN, inf, -inf}) {
        Settings d;
        d.object = object;
        d.*field = v;
        for (const Pix& p : RenderPieces(d, layer, 2).pixels) ASSERT_EQ(p.alpha, 0) << v;
      }
    }
    // A turn that is not a number draws nothing; a huge one draws finite pixels.
    for (float v : {kNaN, inf, 1e30f, -3e38f}) {
      Settings d;
      d.object = object;
      d.rotation = v;
      for (int quality : {1, 2})
        for (const Pix& p : RenderPieces(d, layer, quality).pixels) ASSERT_FALSE(std::isnan(double(p.red))) << v;
    }
    Settings centre;
    centre.object = object;
    centre.centreX = kNaN;
    centre.speedRandomness = kNaN;
    RenderPieces(centre, layer, 2);
  }
}

}  // namespace
