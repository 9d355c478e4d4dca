#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "../PolygonTestSupport.h"
#include "../ResampleTestSupport.h"
#include "DVETestSupport.h"

using namespace resampletest;
using namespace dvetest;

// Feathered edges and soft borders drawn through whole DVE renders, each checked against a
// ramp worked out pixel by pixel from distances to the edges.
namespace {

// Rendering and quantising the ramp (bytes or words truncated) each cost up to a level.
double RampTolerance() { return BuildTraits::kIsInteger ? 2.01 / kFull : 1e-5; }

struct Rect {
  int top, left, bottom, right;
};

// The square-cornered ramp of rectangle r with an f-pixel feather on each side that has one
// (a whole number): alpha is the pixel's smallest distance to a feathered edge over f, counted
// from 0 on the edge's outermost pixel, capped at 1; outside r it is 0. Where two or more
// sides are feathered the frames are written over the image's last column and row only up to
// the one before, so the image's bottom-right pixel keeps the 0 it was cleared to.
double SquareRamp(int x, int y, Rect r, double f, bool left, bool top, bool right, bool bottom, int width,
                  int height) {
  if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return 0.0;
  const bool frames = (left || right) && (top || bottom);
  if (frames && x == width - 1 && y == height - 1) return 0.0;
  double v = 1.0;
  if (left) v = std::min(v, (x - r.left) / f);
  if (right) v = std::min(v, (r.right - x) / f);
  if (top) v = std::min(v, (y - r.top) / f);
  if (bottom) v = std::min(v, (r.bottom - y) / f);
  return std::clamp(v, 0.0, 1.0);
}

struct FeatherCase {
  const char* name;
  float left, top, right, bottom;  // fractions of the 32-pixel height: 0.125 is 4 pixels
  float crop;                      // on every side
  int squareMode;                  // the edge feather mode word
  bool keepFeather;
  double sourceAlpha;
};

// A 40 x 32 layer filling a 40 x 32 frame, so the render maps every source pixel onto itself
// and the destination shows the feathered layer.
TEST(DVEFeather, EdgeFeathersRampTheLayerAlphaInsideTheCrop) {
  const FeatherCase cases[] = {
      {"left only", 0.125f, 0, 0, 0, 0, 0, false, 1.0},
      {"right only", 0, 0, 0.125f, 0, 0, 0, false, 1.0},
      {"top and bottom", 0, 0.125f, 0, 0.125f, 0, 0, false, 1.0},
      {"all sides square", 0.125f, 0.125f, 0.125f, 0.125f, 0, 1, false, 1.0},
      {"all sides square, cropped", 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 1, false, 1.0},
      {"kept feather multiplies the layer alpha", 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 1, true, 0.5},
      {"without keeping, the ramp replaces the layer alpha", 0.125f, 0, 0.125f, 0, 0, 0, false, 0.5},
  };
  for (const FeatherCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s(40, 32);
    s.SetFloat(DVE::kFeatherLeft, c.left);
    s.SetFloat(DVE::kFeatherTop, c.top);
    s.SetFloat(DVE::kFeatherRight, c.right);
    s.SetFloat(DVE::kFeatherBottom, c.bottom);
    for (uint32_t id : {BaseShapeRenderer::kCropLeft, BaseShapeRenderer::kCropTop, BaseShapeRenderer::kCropRight,
                        BaseShapeRenderer::kCropBottom})
      s.SetFloat(id, c.crop);
    s.SetInt(DVE::kEdgeFeatherMode, c.squareMode);
    PixWorld source(40, 32), dest(40, 32);
    FillRandom(source, 31);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 40; ++x) At(source, x, y).alpha = MakePixel(c.sourceAlpha, 0, 0, 0).alpha;
    FillWith(dest, Pix::Transparent);
    DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
    dve.DrawDVE(source, c.keepFeather, kFaceFlipNone, nullptr);
    const Rect r{int(32 * c.crop), int(40 * c.crop), 32 - int(32 * c.crop), 40 - int(40 * c.crop)};
    const double layerAlpha = c.keepFeather ? c.sourceAlpha : 1.0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 40; ++x) {
        const double ramp =
            SquareRamp(x, y, r, 4.0, c.left != 0, c.top != 0, c.right != 0, c.bottom != 0, 40, 32) * layerAlpha;
        const Fractions got = ToFractions(At(dest, x, y)), colour = ToFractions(At(source, x, y));
        ASSERT_NEAR(got.a, ramp, RampTolerance()) << x << "," << y;
        if (ramp > 0) {
          ASSERT_NEAR(got.r, colour.r, RampTolerance()) << x << "," << y;
          ASSERT_NEAR(got.b, colour.b, RampTolerance()) << x << "," << y;
        }
      }
  }
}

// Mode 0 rounds the corners: along the middle of each edge the ramp is the straight one, and
// a pixel near a corner lies further from the rounded inner corner than from either edge.
TEST(DVEFeather, CurvedCornersKeepTheStraightRampAlongTheEdges) {
  Scene s(40, 32);
  for (uint32_t id : {DVE::kFeatherLeft, DVE::kFeatherTop, DVE::kFeatherRight, DVE::kFeatherBottom})
    s.SetFloat(id, 0.125f);
  for (uint32_t id : {BaseShapeRenderer::kCropLeft, BaseShapeRenderer::kCropTop, BaseShapeRenderer::kCropRight,
                      BaseShapeRenderer::kCropBottom})
    s.SetFloat(id, 0.125f);
  PixWorld source(40, 32), dest(40, 32);
  FillWith(source, MakePixel(1, 0.25, 0.5, 0.75));
  FillWith(dest, Pix::Transparent);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
  const Rect r{4, 5, 28, 35};
  for (int i = 0; i < 6; ++i) {
    const double ramp = std::min(i / 4.0, 1.0);
    EXPECT_NEAR(ToFractions(At(dest, r.left + i, 16)).a, ramp, RampTolerance()) << i;
    EXPECT_NEAR(ToFractions(At(dest, r.right - 1 - i, 16)).a, std::min((i + 1) / 4.0, 1.0), RampTolerance()) << i;
    EXPECT_NEAR(ToFractions(At(dest, 20, r.top + i)).a, ramp, RampTolerance()) << i;
  }
  // Two pixels in from both edges: 0.5 with square corners, much less when rounded.
  EXPECT_LE(ToFractions(At(dest, r.left + 2, r.top + 2)).a, 0.25 + RampTolerance());
  EXPECT_EQ(At(dest, r.left, r.top).alpha, 0);
  EXPECT_NEAR(ToFractions(At(dest, 20, 16)).a, 1.0, RampTolerance());
}

// A mask's alpha multiplies the feathered layer, kept feather or not.
TEST(DVEFeather, AMaskMultipliesTheFeatheredLayer) {
  for (bool keepFeather : {false, true}) {
    Scene s(20, 20);
    s.SetFloat(DVE::kFeatherLeft, 0.1f);
    PixWorld source(20, 20), dest(20, 20), mask(20, 20);
    FillWith(source, MakePixel(1, 0.5, 0.5, 0.5));
    FillWith(mask, MakePixel(0.5, 0, 0, 0));
    DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
    dve.DrawDVE(source, keepFeather, kFaceFlipNone, &mask);
    EXPECT_NEAR(ToFractions(At(dest, 10, 10)).a, 0.5, RampTolerance());
    EXPECT_NEAR(ToFractions(At(dest, 10, 10)).r, 0.5, RampTolerance());
    EXPECT_NEAR(ToFractions(At(dest, 1, 10)).a, 0.5 * 0.5, RampTolerance());  // one of the two ramp pixels
  }
}

// The layer over its border, both straight-alpha pixels.
Fractions Over(const Fractions& top, const Fractions& bottom) {
  const double a = top.a + bottom.a * (1 - top.a);
  if (a <= 0) return Fractions{};
  const auto mix = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return Fractions{a, mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
}

void ExpectImage(const PixWorld& got, int width, int height, const std::function<Fractions(int, int)>& want,
                 double tol) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Fractions w = want(x, y), g = ToFractions(At(got, x, y));
      ASSERT_NEAR(g.a, w.a, tol) << x << "," << y;
      if (w.a > 2 * tol) {
        ASSERT_NEAR(g.r, w.r, tol) << x << "," << y;
        ASSERT_NEAR(g.g, w.g, tol) << x << "," << y;
        ASSERT_NEAR(g.b, w.b, tol) << x << "," << y;
      }
    }
}

// A soft border: the bordered image (the 40 x 48 layer with 8 pixels of border round it) has
// its alpha ramped over a quarter of the softness times its height on every side, and the
// layer inside is feathered the same way over its own height, then laid over the border.
TEST(DVEFeather, ASoftBorderRampsTheBorderAndTheLayer) {
  Scene s(56, 64);
  s.SetFloat(DVE::kBorderWidth, 8);
  s.SetFloat(DVE::kBorderOpacity, 100);
  s.SetFloat(DVE::kBorderSoftness, 25);  // 25 % x scale 100 x 0.0001 / 4 = 0.0625 of the height
  s.SetInt(DVE::kBorderColour, int32_t(0xFF00FF00u));
  s.SetInt(DVE::kBorderFeatherMode, 2);  // square corners, the ramp written (not multiplied)
  PixWorld source(40, 48), dest(56, 64);
  FillRandom(source, 12);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 40; ++x) At(source, x, y).alpha = BuildTraits::kWhite;
  FillWith(dest, Pix::Transparent);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
  const auto want = [&](int x, int y) {
    const Fractions border{SquareRamp(x, y, Rect{0, 0, 64, 56}, 4.0, true, true, true, true, 56, 64), 1.0, 0.0, 1.0};
    const int sx = x - 8, sy = y - 8;
    if (sx < 0 || sx >= 40 || sy < 0 || sy >= 48) return border;
    Fractions layer = ToFractions(At(source, sx, sy));
    layer.a = SquareRamp(sx, sy, Rect{0, 0, 48, 40}, 3.0, true, true, true, true, 40, 48);
    return Over(layer, border);
  };
  ExpectImage(dest, 56, 64, want, BuildTraits::kIsInteger ? 3.01 / kFull : 1e-5);
}

// A border round a feathered (blended) layer is the layer's silhouette grown by the choke:
// 8 pixels of border at scale 100 choke by 655.36, sixteen whole one-pixel steps and one of
// 0.384, across and then down. The silhouette here is a 10 x 10 opaque square in the middle of
// an otherwise clear layer, so the border is a square ring of 16 pixels with a partial edge.
TEST(DVEFeather, ABlendedBorderGrowsTheLayerSilhouette) {
  Scene s(56, 64);
  s.SetFloat(DVE::kBorderWidth, 8);
  s.SetFloat(DVE::kBorderOpacity, 100);
  s.SetInt(DVE::kBorderColour, int32_t(0xFF00FF00u));
  PixWorld source(40, 48), dest(56, 64);
  FillWith(source, Pix::Transparent);
  for (int y = 19; y < 29; ++y)
    for (int x = 15; x < 25; ++x) At(source, x, y) = MakePixel(1, 0.25, 0.5, 0.75);
  FillWith(dest, Pix::Transparent);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.DrawDVE(source, true, kFaceFlipNone, nullptr);
  const double partial = 0.384;
  // The square lands on columns 23..32 and rows 27..36 of the bordered image.
  const auto reach = [&](int d) { return d <= 16 ? 1.0 : d == 17 ? partial : 0.0; };
  const auto want = [&](int x, int y) {
    const int dx = x < 23 ? 23 - x : x > 32 ? x - 32 : 0, dy = y < 27 ? 27 - y : y > 36 ? y - 36 : 0;
    if (dx == 0 && dy == 0) return Fractions{1, 0.25, 0.5, 0.75};
    return Fractions{reach(dx) * reach(dy), 1.0, 0.0, 1.0};
  };
  ExpectImage(dest, 56, 64, want, BuildTraits::kIsInteger ? 3.01 / kFull : 1e-4);
}

}  // namespace
