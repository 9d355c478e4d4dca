// Render tasks draw the same shapes into their own tiles; together the tiles must be the
// image one task draws over the whole, with far-off and broken coordinates among the shapes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "DrawTestSupport.h"

using namespace drawtest;

namespace {

using Shape = std::function<void(const PixWorld&, ShortRect&)>;

// All random values are drawn while the list is built and captured by value, so a shape can be
// replayed on any thread with the same figures. The order in which call arguments are evaluated is
// up to the compiler, so one seed may give different pictures in different builds.
std::vector<Shape> RandomShapes(int count, int width, int height, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  auto x = [&] { return -20 + u(rng) * (width + 40); };
  auto y = [&] { return -20 + u(rng) * (height + 40); };
  // The result lies within half the span on either side: a span of 120 moves a value by at most
  // 60.
  auto near = [&](double v, double span) { return v + (u(rng) - 0.5) * span; };
  auto coord = [&](double v) {  // now and then a far or broken coordinate
    const double r = u(rng);
    // The thresholds are cumulative: 3% of values land at least 70000 from zero, beyond a 16-bit
    // coordinate, 0.5% become ±1e30, 0.2% become NaN, and the rest pass through.
    if (r < 0.03) return (u(rng) < 0.5 ? -1 : 1) * (70000 + u(rng) * 1e7);
    if (r < 0.035) return (u(rng) < 0.5 ? -1e30 : 1e30);
    if (r < 0.037) return std::nan("");
    return v;
  };
  std::vector<Shape> shapes;
  for (int k = 0; k < count; ++k) {
    const Pix c = Colour(0.2 + 0.8 * u(rng), u(rng), u(rng), u(rng));
    const bool over = u(rng) < 0.7;
    const double cx = x(), cy = y();
    switch (k % 14) {
      case 0:
      case 1: {
        const FX_D_2DLine l{coord(cx), coord(cy), coord(near(cx, 120)), coord(near(cy, 120))};
        shapes.push_back([=](const PixWorld& w, ShortRect& r) {
          if (k % 14 == 0) FX_SLineAAComp(l, w, w, &r, c);
          else FX_SLineAACompUnder(l, w, w, &r, c);
        });
        break;
      }
      case 2: {
        const bool far = u(rng) < 0.05;
        // The far ends are 4294967287 apart, more than a 32-bit int can hold. The other values
        // come straight from cx and cy, not through coord, because converting NaN or 1e30 to int
        // is undefined.
        const FX_L_2DLine l{far ? INT32_MIN + 5 : int(cx), int(cy), far ? INT32_MAX - 3 : int(near(cx, 80)), int(near(cy, 80))};
        shapes.push_back([=](const PixWorld& w, ShortRect& r) { FX_SComp_Line_FadeUnder(l, w, w, &r, c); });
        break;
      }
      case 3: {
        const FX_D_2DLine l{coord(cx), cy, near(cx, 60), near(cy, 60)};
        const float f = float(u(rng));
        shapes.push_back([=](const PixWorld& w, ShortRect& r) { FX_DrawMotionPoly(l, f, c, w, r); });
        break;
      }
      case 4: {
        const FX_D_2DPoint a{coord(cx), cy}, b{near(cx, 50), near(cy, 50)}, d{near(cx, 50), near(cy, 50)};
        // One triangle in ten has all three corners at the same point and so no area.
        const bool collapsed = u(rng) < 0.1;
        shapes.push_back([=](const PixWorld& w, ShortRect& r) {
          if (collapsed) FX_TriPoly(a, a, a, c, w, r, over);
          else FX_TriPoly(a, b, d, c, w, r, over);
        });
        break;
      }
      case 5: {
        const double s = 2 + u(rng) * 30;
        // Roughly a square of side s, with two corners shifted by up to 2 pixels so the edges are
        // seldom straight along the axes.
        const FX_D_2DPoint p1{cx, cy}, p2{cx + s, near(cy, 4)}, p3{cx + s, cy + s}, p4{near(cx, 4), cy + s};
        shapes.push_back([=](const PixWorld& w, ShortRect& r) { FX_FrPoly(p1, p2, p3, p4, c, w, r, over); });
        break;
      }
      case 6: {
        const FX_3D_Matrix m = JE_Set_Rot(u(rng) * 360, u(rng) * 360, u(rng) * 360);
        const double size = 10 + u(rng) * 90;
        shapes.push_back([=](const PixWorld& w, ShortRect& r) { FX_DrawKR(size, cx, cy, m, c, w, r); });
        break;
      }
      default: {
        // One radius in twenty may reach 40 and passes through coord, so a few are huge, negative
        // or NaN.
        const float radius = float(u(rng) < 0.05 ? coord(0.05 + u(rng) * 40) : 0.05 + u(rng) * 25);
        const float fx = float(coord(cx)), fy = float(cy);
        const int kind = k % 14;
        const bool flag = u(rng) < 0.5;
        const int diameter = int(u(rng) * 12 * 256), tx = int(near(cx, 100) * 256), ty = int(near(cy, 100) * 256);
        shapes.push_back([=](const PixWorld& w, ShortRect& r) {
          switch (kind) {
            case 7: SDrawSphere(radius, fx, fy, c, w, r, over); break;
            case 8: SDrawSphereFade(radius, fx, fy, c, w, r, over, flag); break;
            case 9: SDrawSphereDarkenFade(radius, fx, fy, c, w, r, over, flag); break;
            case 10: SDrawBubble(radius, fx, fy, c, w, r, over); break;
            case 11: FX_DrawStar(fx, fy, radius, c, w, r, over); break;
            // Kinds 12 and 13 both land here and differ in the flag. Positions are in 1/256 pixel
            // and use the finite cx and cy, since they are converted to int.
            default: SubDrawDrop(diameter, int(cx * 256), int(cy * 256), tx, ty, kind == 13, c, w, r); break;
          }
        });
      }
    }
  }
  return shapes;
}

// The clip is taken by value because shapes receive it by non-const reference; each task thus
// works on its own copy.
void DrawAll(const std::vector<Shape>& shapes, const PixWorld& w, ShortRect r) {
  for (const Shape& s : shapes) s(w, r);
}

TEST(Tiling, SixteenTilesComposeTheWholeImage) {
  const int width = 320, height = 240;
  const std::vector<Shape> shapes = RandomShapes(10000, width, height, 21);
  PixWorld whole(width, height), tiled(width, height);
  // A partly transparent ground lets shapes drawn under it show as well as those drawn over it.
  const Pix back = Colour(0.6, 0.3, 0.3, 0.35);
  FillWorld(whole, back);
  FillWorld(tiled, back);
  DrawAll(shapes, whole, Whole(whole));
  std::vector<std::thread> tasks;
  for (int t = 0; t < 16; ++t) {
    const int tx = t % 4, ty = t / 4;
    // Both sides divide evenly by 4, so the tiles leave no gap or overlap: tile 6 has tx = 2 and
    // ty = 1 and covers rows 60 to 119 and columns 160 to 239.
    const ShortRect tile{int16_t(ty * height / 4), int16_t(tx * width / 4), int16_t((ty + 1) * height / 4),
                         int16_t((tx + 1) * width / 4)};
    // The tile is captured by value because the loop's variable ends before the thread may have
    // read it.
    tasks.emplace_back([&, tile] { DrawAll(shapes, tiled, tile); });
  }
  for (auto& t : tasks) t.join();
  EXPECT_EQ(CountDifferent(whole, tiled), 0);
  WriteSheet(whole, "random_shapes");
}

TEST(Tiling, TexturedCardsComposeTheWholeImage) {
  const int width = 320, height = 240;
  PixWorld src(200, 150);
  // Squares of 8 pixels alternate between full and 0.4 alpha, so overlapping cards blend and their
  // drawing order shows.
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) At(src, x, y) = Colour(((x ^ y) & 8) ? 1 : 0.4, x / 200.0, y / 150.0, 0.5);
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Shape> cards;
  for (int k = 0; k < 400; ++k) {
    const FX_3D_Matrix m = JE_Set_Rot(u(rng) * 360, u(rng) * 360, u(rng) * 360);
    const float size = float(3 + u(rng) * 60), x = float(-20 + u(rng) * 360), y = float(-20 + u(rng) * 280);
    // The source centre may lie up to 10 pixels outside the 200 × 150 source, so some cards read
    // past its edges.
    const float radius = float(u(rng) * 80), sx = float(u(rng) * 220 - 10), sy = float(u(rng) * 170 - 10);
    const bool over = u(rng) < 0.7, second = u(rng) < 0.5;
    const FX_D_Point lightDirection{u(rng) - 0.5, u(rng) - 0.5, 1};
    // The source is captured by reference and only read, so it must outlive the cards and the
    // tasks; the join below ensures that.
    cards.push_back([=, &src](const PixWorld& w, ShortRect& r) {
      FX_Draw3PPolytx(over, second, lightDirection, size, x, y, 0, m, radius, sx, sy, 0.8f, width, height, src, w, r, 0,
                      nullptr, k % 2);
    });
  }
  PixWorld whole(width, height), tiled(width, height);
  DrawAll(cards, whole, Whole(whole));
  std::vector<std::thread> tasks;
  for (int t = 0; t < 16; ++t) {
    const ShortRect tile{int16_t((t / 4) * height / 4), int16_t((t % 4) * width / 4), int16_t((t / 4 + 1) * height / 4),
                         int16_t((t % 4 + 1) * width / 4)};
    tasks.emplace_back([&, tile] { DrawAll(cards, tiled, tile); });
  }
  for (auto& t : tasks) t.join();
  EXPECT_EQ(CountDifferent(whole, tiled), 0);
}

TEST(Tiling, ShapesOutsideATileLeaveItUntouched) {
  const std::vector<Shape> shapes = RandomShapes(3000, 320, 240, 33);
  PixWorld w(320, 240), blank(320, 240);
  const ShortRect tile{100, 100, 140, 140};
  PixWorld full(320, 240);
  DrawAll(shapes, full, Whole(full));
  DrawAll(shapes, w, tile);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool in = x >= 100 && x < 140 && y >= 100 && y < 140;
      // Inside the tile the pixels must equal those of the full drawing, so the test also fails if
      // clipping drops something. Outside they must still have their initial transparent value.
      ASSERT_TRUE(Same(At(w, x, y), in ? At(full, x, y) : Pix::Transparent)) << x << "," << y;
    }
}

TEST(GuideLine, MainPixelsKeepOffTheOuterRing) {
  // The window keeps every main pixel one pixel inside the image. A neighbour may still fall
  // on the outer ring, with the partial weight of its distance, where the line passes within
  // a pixel of it.
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(-30, 90);
  long ringTouched = 0;
  for (int k = 0; k < 500; ++k) {
    // A new image for each line means that ring alpha comes from one line alone, not from several
    // adding up.
    PixWorld w(60, 60);
    FX_SLineDAAComp(FX_D_2DLine{u(rng), u(rng), u(rng), u(rng)}, w, Colour(1, 1, 1, 1), true);
    for (int e = 0; e < 60; ++e)
      for (const Pix& p : {At(w, e, 0), At(w, 0, e), At(w, e, 59), At(w, 59, e)}) {
        ASSERT_LT(double(p.alpha), double(BuildTraits::kWhiteLevel)) << k;
        ringTouched += p.alpha > 0;
      }
  }
  // Without this the bound above could pass merely because no line ever came near the ring. Corner
  // pixels are counted twice, which doesn't matter for a test against 0.
  EXPECT_GT(ringTouched, 0);
}

}  // namespace
