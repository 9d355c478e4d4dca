// The shatter pass's drawing members against a reference that works out every pixel's
// coverage from the signed distances to the piece's edges and its colour from the inverse
// turn, in double, and composites in the build's arithmetic: flat and textured triangles and
// squares, either winding, the one-pixel fringe, a zero-length edge, neighbours sharing an
// edge, nearest and area samples, transparent outside the source, the light, pieces seen
// edge-on, and a fringe beyond its box that no split of the rows may show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "draw/raster/DrawCompositing.h"
#include "filters/particle/WeatherReference.h"
#include "filters/particle/zizivaruri/PixelPollyPass.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace PixelPollyFilterNS;
using multipasstest::TapHost;
using weathertest::kInteger;
using weathertest::kWhite;
using weathertest::PixelsOf;
using weathertest::Px;
using weathertest::SameBits;
using weathertest::Scaled;
using weathertest::ToPix;

constexpr int kW = 48, kH = 40;
constexpr double kF = kInteger ? kWhite : 1.0;
constexpr double kPi = 3.14159265358979323846;

// A source whose colours vary by place; opaque.
PixWorld Source(double alpha = 1.0) {
  PixWorld world(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      world.Line(y).pixels[x] = ToPix({alpha, (x % 11) / 11.0, (y % 7) / 7.0, 0.2 + 0.6 * ((x + y) % 2)});
  return world;
}

// The turn of three angles in degrees as the pass builds it, from the sines and cosines.
FX_3D_Matrix Turn(double ax, double ay, double az) {
  const double a = ax * kPi / 180, b = ay * kPi / 180, c = az * kPi / 180;
  FX_3D_Matrix m;
  m.m0 = std::cos(b) * std::cos(c);
  m.m1 = std::cos(b) * std::sin(c);
  m.m2 = -std::sin(b);
  m.m3 = std::sin(a) * std::sin(b) * std::cos(c) - std::cos(a) * std::sin(c);
  m.m4 = std::sin(a) * std::sin(b) * std::sin(c) + std::cos(a) * std::cos(c);
  m.m5 = std::sin(a) * std::cos(b);
  m.m6 = std::cos(a) * std::sin(b) * std::cos(c) + std::sin(a) * std::sin(c);
  m.m7 = std::cos(a) * std::sin(b) * std::sin(c) - std::sin(a) * std::cos(c);
  m.m8 = std::cos(a) * std::cos(b);
  return m;
}

struct P2 {
  double x, y;
};

// ---- the reference ----

// The coverage of pixel (col, row) by the outline (pixel corners in either order), 0 when
// not drawn; its box from the truncated extremes ± 1.
double Coverage(std::vector<P2> pts, int col, int row) {
  double minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
  for (const P2& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (col < std::trunc(minX) - 1 || col > std::trunc(maxX) + 1 || row < std::trunc(minY) - 1 ||
      row > std::trunc(maxY) + 1)
    return 0;
  const double d = (pts[0].x - pts[1].x) * (pts[1].y - pts[2].y) - (pts[0].y - pts[1].y) * (pts[1].x - pts[2].x);
  if (d < 0) std::reverse(pts.begin() + 1, pts.end());
  double sum = 0;
  for (size_t k = 0; k < pts.size(); ++k) {
    const P2 a = pts[k], b = pts[(k + 1) % pts.size()];
    double len = std::hypot(a.x - b.x, a.y - b.y);
    if (len == 0) len = 0.0001;
    const double nx = -(a.y - b.y) / len, ny = (a.x - b.x) / len;
    const double dist = nx * col + ny * row - (nx * a.x + ny * a.y);
    if (dist > 1) return 0;
    if (dist > 0) sum += dist;
  }
  return sum >= 1 ? 0 : 1 - sum;
}

// The shading by a light amount k of 255 (negative darkens), in 0..F units: the float
// build's mix toward white or black; the integer builds' mixes by 256ths (8-bit) or by
// 128 × k 32768ths (16-bit), rounded down, and no change for an amount below 2.
Px Shaded(Px c, int k) {
  for (double* ch : {&c.r, &c.g, &c.b}) {
    const double v = *ch / kF;
    if constexpr (!kInteger) {
      if (k > 1 && v <= 1) *ch = v * (1 - k / 255.0) + k / 255.0;
      else if (k < 0 && v > 0) *ch = v * (1 + k / 255.0);
    } else if (std::abs(k) > 1) {
      const double n = std::abs(k);
      const double kept = kWhite == 255 ? std::floor(*ch * (256 - n) / 256) : std::floor(*ch * (32768 - 128 * n) / 32768);
      *ch = k > 0 ? (kWhite == 255 ? n - 1 : 128 * n - 1) + kept : kept;
    }
  }
  return c;
}

struct Piece {
  std::vector<P2> corners;  // pixels
  std::function<Px(int, int)> colour;  // the unshaded colour at a pixel
  int light = 0;            // shading amount, negative darkens
};

std::vector<Px> Reference(const std::vector<Piece>& pieces, const PixWorld& background) {
  std::vector<Px> out;
  for (const Pix& p : PixelsOf(background)) out.push_back(Scaled(p));
  for (const Piece& piece : pieces)
    for (int row = 0; row < kH; ++row)
      for (int col = 0; col < kW; ++col) {
        const double k = Coverage(piece.corners, col, row);
        if (k <= 0) continue;
        const Px c = Shaded(piece.colour(col, row), piece.light);
        weathertest::Over(out[size_t(row * kW + col)], weathertest::WeightOf(k, c.a), c, kF);
      }
  return out;
}

// ---- the pass ----

struct Bench {
  TapHost host;
  PixWorld source = Source();
  PixWorld dest{kW, kH};
  PixelPollyParams params{&host, dest};
  std::unique_ptr<PixelPollyPass> pass;
  ShortRect all{0, 0, kH, kW};

  explicit Bench(int quality = 1, const PixWorld* picture = nullptr) {
    host.quality = quality;
    if (picture) picture->CopyTo(source);
    params.mHighQuality = quality == 2;
    pass = std::make_unique<PixelPollyPass>(&host, source, dest, params, 0);
  }
};

// The flat shape's pixel corners: T(size × e) + (x, y), times the scales.
std::vector<P2> FlatCorners(std::vector<P2> shape, double size, double x, double y, const FX_3D_Matrix& m,
                            double xs = 1, double ys = 1) {
  for (P2& e : shape) {
    const double ex = size * e.x, ey = size * e.y;
    e = {(m.m0 * ex + m.m3 * ey + x) * xs, (m.m1 * ex + m.m4 * ey + y) * ys};
  }
  return shape;
}

const std::vector<P2> kUp = {{1, 1}, {-1, 1}, {0, -1}}, kDown = {{0, 1}, {-1, -1}, {1, -1}};
const std::vector<P2> kSquare = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

Px Constant(const Pix& p) { return Scaled(p); }

TEST(PixelPollyDraw, FlatPiecesMatchTheReference) {
  Bench b;
  const Pix red = ToPix({1, 0.9, 0.1, 0.2}), glass = ToPix({0.6, 0.2, 0.7, 0.9});
  struct Case {
    int kind;  // 0 up, 1 down, 2 square
    double size, x, y, ax, ay, az;
    Pix colour;
  };
  const Case cases[] = {
      {0, 6, 10.3, 9.7, 0, 0, 0, red},     {1, 6, 16.3, 9.7, 0, 0, 0, red},     {2, 5, 30.2, 11.6, 0, 0, 25, glass},
      {0, 9, 12, 28, 50, 20, 75, glass},  {2, 7, 33, 30, -35, 60, 10, red},    {1, 8, 44.5, 36, 10, 10, 200, glass},
      {0, 12, -4, 20, 0, 0, 90, red},     {2, 3.3, 24, 22, 80, -70, 33, glass},
  };
  std::vector<Piece> want;
  for (const Case& c : cases) {
    const FX_3D_Matrix m = Turn(c.ax, c.ay, c.az);
    const Pix colour = c.colour;
    if (c.kind == 2) b.pass->FX_Draw4Poly(float(c.size), float(c.x), float(c.y), 0, m, colour, b.all);
    else b.pass->FX_Draw3Poly(c.kind, float(c.size), float(c.x), float(c.y), 0, m, colour, b.all);
    const std::vector<P2>& shape = c.kind == 0 ? kUp : c.kind == 1 ? kDown : kSquare;
    want.push_back({FlatCorners(shape, c.size, c.x, c.y, m), [colour](int, int) { return Constant(colour); }, 0});
  }
  // Overlapping pieces compound the integer builds' rounding of each weight.
  EXPECT_LE(weathertest::MaxDifference(PixelsOf(b.dest), Reference(want, PixWorld(kW, kH))),
            weathertest::Tolerance());
}

TEST(PixelPollyDraw, NeighboursSharingAnEdgeCompositeTheirFringes) {
  // A point-up and a point-down triangle side by side share their slanted edge; pixels along
  // it get both partial coverages, one over the other.
  Bench b;
  const FX_3D_Matrix m = Turn(0, 0, 0);
  const Pix colour = ToPix({1, 0.5, 0.5, 0.5});
  b.pass->FX_Draw3Poly(0, 8, 20.25f, 20.5f, 0, m, colour, b.all);
  b.pass->FX_Draw3Poly(1, 8, 28.25f, 20.5f, 0, m, colour, b.all);
  const std::vector<Piece> want = {{FlatCorners(kUp, 8, 20.25, 20.5, m), [&](int, int) { return Constant(colour); }},
                                   {FlatCorners(kDown, 8, 28.25, 20.5, m), [&](int, int) { return Constant(colour); }}};
  const std::vector<Px> ref = Reference(want, PixWorld(kW, kH));
  EXPECT_LE(weathertest::MaxDifference(PixelsOf(b.dest), ref), weathertest::Tolerance());
  // On the shared edge from (20.25, 12.5) to (28.25, 28.5): at row 20 it passes x = 24.25.
  const double alone = Coverage(want[0].corners, 24, 20), other = Coverage(want[1].corners, 24, 20);
  ASSERT_GT(alone, 0);
  ASSERT_GT(other, 0);
  ASSERT_LT(alone, 1);
  const double both = 1 - (1 - alone) * (1 - other);
  EXPECT_NEAR(Scaled(b.dest.Line(20).pixels[24]).a / kF, both, kInteger ? 2 / kWhite : 1e-5);
}

TEST(PixelPollyDraw, TheFringeIsOnePixelWide) {
  // The square's right edge at x = 25.5, then at 25: column 26 lies half a pixel, then one
  // pixel, outside. The corner pixel is near two edges.
  const Pix white = ToPix({1, 1, 1, 1});
  const FX_3D_Matrix m = Turn(0, 0, 0);
  {
    Bench b;
    b.pass->FX_Draw4Poly(5, 20.5f, 20, 0, m, white, b.all);
    EXPECT_EQ(Scaled(b.dest.Line(20).pixels[26]).a, kInteger ? std::trunc(0.5 * kWhite + 0.5) : 0.5);
    EXPECT_EQ(Scaled(b.dest.Line(20).pixels[25]).a, kF);
    EXPECT_EQ(b.dest.Line(20).pixels[27].alpha, 0);
    EXPECT_EQ(b.dest.Line(26).pixels[26].alpha, 0);  // 0.5 + 0.5 outside
  }
  Bench b;
  b.pass->FX_Draw4Poly(5, 20, 20, 0, m, white, b.all);
  EXPECT_EQ(b.dest.Line(20).pixels[26].alpha, 0);
  EXPECT_EQ(Scaled(b.dest.Line(20).pixels[25]).a, kF);
}

// A textured outline through FX_PolyTx (three corners) or FX_PolyTxFS (four), in layer units.
void Textured(Bench& b, const std::vector<P2>& corners, P2 centre, const FX_3D_Matrix& m, float scale, P2 home,
              float brightness) {
  auto at = [](P2 p) { return FX_D_Point{p.x, p.y, 0}; };
  const FX_D_2DPoint h{home.x, home.y};
  if (corners.size() == 3)
    b.pass->FX_PolyTx(at(centre), at(corners[0]), at(corners[1]), at(corners[2]), m, scale, &h, brightness, b.all);
  else
    b.pass->FX_PolyTxFS(at(centre), at(corners[0]), at(corners[1]), at(corners[2]), at(corners[3]), m, scale, &h,
                        brightness, b.all);
}

// The nearest source pixel the piece's inverse turn reaches from pixel (col, row), or clear.
Px NearestThroughTurn(const PixWorld& source, const FX_3D_Matrix& m, double scale, P2 centre, P2 home, int col,
                      int row) {
  const double u = (col - centre.x) / scale, v = (row - centre.y) / scale;
  const double w = -(u * m.m6 + v * m.m7) / m.m8;
  const double px = u * m.m0 + v * m.m1 + w * m.m2 + home.x, py = u * m.m3 + v * m.m4 + w * m.m5 + home.y;
  const double c = std::trunc(px), r = std::trunc(py);
  if (!(c >= 0 && r >= 0 && c < source.GetWidth() && r < source.GetHeight())) return {0, 0, 0, 0};
  return Scaled(source.Line(int(r)).pixels[int(c)]);
}

TEST(PixelPollyDraw, TexturedPiecesShowTheLayerThroughTheInverseTurn) {
  struct Case {
    std::vector<P2> corners;
    P2 centre, home;
    double ax, ay, az, scale;
  };
  const Case cases[] = {
      {{{10, 8}, {30, 10}, {18, 30}}, {19, 16}, {19, 16}, 0, 0, 0, 1},          // identity
      {{{10, 8}, {30, 10}, {18, 30}}, {19, 16}, {24, 20}, 0, 0, 30, 1},         // a 30° turn
      {{{6, 6}, {40, 6}, {40, 34}, {6, 34}}, {23, 20}, {20, 15}, 35, -20, 30, 1.7},  // tilted, nearer
      {{{12, 4}, {36, 12}, {20, 36}}, {22, 18}, {10, 30}, 0, 0, -50, 0.6},    // partly off the source
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.az << " " << c.scale);
    Bench b;
    const FX_3D_Matrix m = Turn(c.ax, c.ay, c.az);
    Textured(b, c.corners, c.centre, m, float(c.scale), c.home, 0.5f);
    const PixWorld& source = b.source;
    const Piece piece{std::vector<P2>(c.corners),
                      [&](int col, int row) { return NearestThroughTurn(source, m, c.scale, c.centre, c.home, col, row); }};
    // Positions within a rounding of a pixel edge may truncate either way: count those.
    const std::vector<Px> ref = Reference({piece}, PixWorld(kW, kH));
    const std::vector<Pix> got = PixelsOf(b.dest);
    int off = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      const Px g = Scaled(got[i]), w = ref[i];
      const double worst = std::max({std::fabs(g.a - w.a), std::fabs(g.r - w.r), std::fabs(g.g - w.g), std::fabs(g.b - w.b)});
      if (worst > weathertest::SingleTolerance()) ++off;
    }
    EXPECT_LE(off, 2);
  }
}

TEST(PixelPollyDraw, EitherWindingFillsTheSamePixels) {
  // Corners in either order; the pixels whose centres lie inside (by the sides' cross
  // products) are fully covered, and the coverage adds up to the area grown by half a pixel.
  const PixWorld grey = [] {
    PixWorld w(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) w.Line(y).pixels[x] = ToPix({1, 0.5, 0.5, 0.5});
    return w;
  }();
  const std::vector<P2> tri = {{7.3, 5.1}, {41.2, 14.7}, {16.6, 35.4}};
  const FX_3D_Matrix m = Turn(0, 0, 0);
  Bench cw(1, &grey), ccw(1, &grey);
  Textured(cw, tri, {20, 20}, m, 1, {20, 20}, 0.5f);
  Textured(ccw, {tri[0], tri[2], tri[1]}, {20, 20}, m, 1, {20, 20}, 0.5f);
  EXPECT_TRUE(SameBits(PixelsOf(cw.dest), PixelsOf(ccw.dest)));
  double sum = 0;
  for (int row = 0; row < kH; ++row)
    for (int col = 0; col < kW; ++col) {
      const double a = Scaled(cw.dest.Line(row).pixels[col]).a / kF;
      sum += a;
      bool inside = true;
      for (int k = 0; k < 3; ++k) {
        const P2 p = tri[size_t(k)], q = tri[size_t((k + 1) % 3)];
        // The triangle runs clockwise on screen (y down): inside lies right of each side.
        inside = inside && (q.x - p.x) * (row - p.y) - (q.y - p.y) * (col - p.x) > 0;
      }
      if (inside) EXPECT_EQ(a, 1.0) << col << "," << row;
    }
  double area = 0, perimeter = 0;
  for (int k = 0; k < 3; ++k) {
    const P2 p = tri[size_t(k)], q = tri[size_t((k + 1) % 3)];
    area += (p.x * q.y - q.x * p.y) / 2;
    perimeter += std::hypot(q.x - p.x, q.y - p.y);
  }
  EXPECT_NEAR(sum, std::fabs(area) + perimeter / 2, 0.03 * std::fabs(area));
}

TEST(PixelPollyDraw, AZeroLengthEdgeDividesByNothing) {
  Bench b;
  const std::vector<P2> corners = {{10, 10}, {10, 10}, {30, 24}};
  const FX_3D_Matrix m = Turn(0, 0, 0);
  Textured(b, corners, {20, 17}, m, 1, {20, 17}, 0.5f);
  const PixWorld& source = b.source;
  const Piece piece{corners, [&](int col, int row) { return NearestThroughTurn(source, m, 1, {20, 17}, {20, 17}, col, row); }};
  EXPECT_LE(weathertest::MaxDifference(PixelsOf(b.dest), Reference({piece}, PixWorld(kW, kH))),
            weathertest::SingleTolerance());
  for (const Pix& p : PixelsOf(b.dest)) ASSERT_FALSE(std::isnan(double(p.alpha)));
}

TEST(PixelPollyDraw, AreaSamplesAtBestQuality) {
  // At best quality each pixel is the area average around its source position, a half-size
  // 0.25 + 0.25 ÷ |scale × m8| across.
  struct Case {
    double ax, az, scale;
  };
  for (const Case c : {Case{0, 0, 1}, Case{0, 30, 1}, Case{60, 15, 0.5}, Case{89.9, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.ax << " " << c.az << " " << c.scale);
    Bench b(2);
    const FX_3D_Matrix m = Turn(c.ax, 0, c.az);
    const std::vector<P2> corners = {{8, 6}, {40, 9}, {22, 34}};
    const P2 centre{24, 18}, home{22, 19};
    Textured(b, corners, centre, m, float(c.scale), home, 0.5f);
    const AreaResample sampler(&b.host, b.source, true);
    const double t = std::fabs(c.scale * m.m8), half = t < 0.00782 ? 32.21931 : 0.25 + 0.25 / t;
    EXPECT_FLOAT_EQ(SampleHalfSize(float(c.scale), m.m8), float(half));
    const Piece piece{corners, [&](int col, int row) {
                        const double u = (col - centre.x) / c.scale, v = (row - centre.y) / c.scale;
                        const double w = -(u * m.m6 + v * m.m7) / m.m8;
                        const double px = u * m.m0 + v * m.m1 + w * m.m2 + home.x;
                        const double py = u * m.m3 + v * m.m4 + w * m.m5 + home.y;
                        Pix out;
                        sampler.ResamplePix(float(px + 0.5), float(py + 0.5), float(half), float(half), out);
                        return Scaled(out);
                      }};
    EXPECT_LE(weathertest::MaxDifference(PixelsOf(b.dest), Reference({piece}, PixWorld(kW, kH))),
              kInteger ? 1.0 : 2e-4);
  }
}

TEST(PixelPollyDraw, OutsideTheSourceIsClear) {
  for (int quality : {1, 2}) {
    Bench b(quality);
    Textured(b, {{5, 5}, {40, 8}, {20, 35}}, {20, 16}, Turn(0, 0, 0), 1, {500, -300}, 0.5f);
    for (const Pix& p : PixelsOf(b.dest)) ASSERT_EQ(p.alpha, 0) << quality;
  }
}

TEST(PixelPollyDraw, BrightnessLightensAndDarkensByUpTo97) {
  const PixWorld grey = [] {
    PixWorld w(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) w.Line(y).pixels[x] = ToPix({1, 0.4, 0.6, 0.0});
    return w;
  }();
  struct Case {
    float brightness;
    int amount;
  };
  for (const Case c : {Case{0.5f, 0}, Case{1.0f, 97}, Case{0.0f, -97}, Case{0.75f, 48}}) {
    SCOPED_TRACE(c.brightness);
    Bench b(1, &grey);
    Textured(b, {{4, 4}, {44, 4}, {44, 36}, {4, 36}}, {24, 20}, Turn(0, 0, 0), 1, {24, 20}, c.brightness);
    const Px got = Scaled(b.dest.Line(20).pixels[24]);
    const Px want = Shaded(Scaled(grey.Line(20).pixels[24]), c.amount);
    const double tolerance = kInteger ? 1.0 : 1e-6;
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_EQ(got.a, kF);
  }
}

TEST(PixelPollyDraw, EdgeOnPieces) {
  // Turned exactly a quarter about x: the textured piece draws nothing, the flat one a sliver.
  FX_3D_Matrix edgeOn;
  edgeOn.m0 = 1;
  edgeOn.m5 = 1;
  edgeOn.m7 = -1;
  const Pix colour = ToPix({1, 1, 0, 0});
  {
    Bench b;
    b.pass->FX_Draw3PPolytx(0, kPollyLight, 8, 24, 20, 0, edgeOn, 8, 24, 20, b.all);
    b.pass->FX_Draw4Polytx(kPollyLight, 8, 24, 20, 0, edgeOn, 8, 24, 20, b.all);
    for (const Pix& p : PixelsOf(b.dest)) ASSERT_EQ(p.alpha, 0);
  }
  Bench b;
  b.pass->FX_Draw3Poly(0, 8, 24, 20.5f, 0, edgeOn, colour, b.all);
  int drawn = 0;
  for (const Pix& p : PixelsOf(b.dest)) drawn += p.alpha != 0;
  EXPECT_GT(drawn, 10);
  EXPECT_LT(drawn, 3 * 17);
  // Nearly edge-on: a huge lift out of the plane samples far off, clear, and nothing breaks.
  FX_3D_Matrix almost = edgeOn;
  almost.m8 = 1e-12;
  for (int quality : {1, 2}) {
    Bench q(quality);
    q.pass->FX_Draw3PPolytx(1, kPollyLight, 8, 24, 20, 0, almost, 8, 24, 20, q.all);
    for (const Pix& p : PixelsOf(q.dest)) ASSERT_FALSE(std::isnan(double(p.red)));
  }
}

TEST(PixelPollyDraw, AFringeBeyondItsBoxShowsInNoSplitOfTheRows) {
  // A needle pointing down to y = 10.9: its fringe runs several pixels past the apex, below
  // the box's last row 11. Drawn into the whole image or into two blocks split at row 12, the
  // pixels are the same.
  const std::vector<P2> needle = {{10, 0}, {12, 0}, {11, 10.9}};
  const FX_3D_Matrix m = Turn(0, 0, 0);
  Bench whole, split;
  Textured(whole, needle, {11, 5}, m, 1, {11, 5}, 0.5f);
  ShortRect top{0, 0, 12, kW}, bottom{12, 0, kH, kW};
  auto at = [](P2 p) { return FX_D_Point{p.x, p.y, 0}; };
  const FX_D_2DPoint home{11, 5};
  for (ShortRect* block : {&top, &bottom})
    split.pass->FX_PolyTx(at({11, 5}), at(needle[0]), at(needle[1]), at(needle[2]), m, 1, &home, 0.5f, *block);
  EXPECT_TRUE(SameBits(PixelsOf(whole.dest), PixelsOf(split.dest)));
  EXPECT_EQ(whole.dest.Line(12).pixels[11].alpha, 0);
  EXPECT_NE(whole.dest.Line(11).pixels[11].alpha, 0);
}

}  // namespace
