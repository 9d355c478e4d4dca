// Picture sheets of every shape, over a dark opaque ground and under a ground of opaque and
// transparent bands, for a person to look at (snapshots folder beside the test program).
#include <gtest/gtest.h>

#include <cmath>

#include "DrawTestSupport.h"

using namespace drawtest;

namespace {

void DrawEveryShape(const PixWorld& w, bool over) {
  ShortRect r = Whole(w);
  const Pix orange = Colour(1, 1, 0.55, 0.1), cyan = Colour(0.9, 0.2, 0.9, 1), white = Colour(1, 1, 1, 1);
  // Row 1: lines in a fan, over or under, a fading line and motion streaks.
  for (int k = 0; k < 16; ++k) {
    const double a = k * 3.14159265 / 16;
    const FX_D_2DLine l{60, 60, 60 + 50 * std::cos(a), 60 - 50 * std::sin(a)};
    if (over) FX_SLineAAComp(l, w, w, &r, white);
    else FX_SLineAACompUnder(l, w, w, &r, white);
  }
  for (int k = 0; k < 8; ++k) FX_SComp_Line_FadeUnder(FX_L_2DLine{130, 20 + 10 * k, 230, 25 + 12 * k}, w, w, &r, cyan);
  for (int k = 0; k < 5; ++k) FX_SLineDAAComp(FX_D_2DLine{250.0 + 12 * k, 15, 290.0 + 15 * k, 110}, w, orange, over);
  FX_DrawMotionPoly(FX_D_2DLine{340, 30, 420, 90}, 0.25f, orange, w, r);
  FX_DrawMotionPoly(FX_D_2DLine{440, 100, 500, 20}, 0.1f, cyan, w, r);
  // Row 2: polygons and the logo.
  FX_TriPoly(FX_D_2DPoint{20, 130}, FX_D_2DPoint{110, 150}, FX_D_2DPoint{45, 230}, orange, w, r, over);
  FX_FrPoly(FX_D_2DPoint{130, 135}, FX_D_2DPoint{220, 140}, FX_D_2DPoint{200, 225}, FX_D_2DPoint{140, 215}, cyan, w, r, over);
  FX_TriPoly(FX_D_2DPoint{230, 140}, FX_D_2DPoint{300, 225}, FX_D_2DPoint{265, 182.5}, white, w, r, over);  // collinear
  FX_DrawKR(110, 370, 180, JE_Set_Rot(0, 0, 0), Colour(1, 0.35, 0.35, 0.35), w, r);
  FX_DrawKR(90, 470, 180, JE_Set_Rot(35, 40, 10), Colour(1, 0.9, 0.4, 0.2), w, r);
  // Row 3: round shapes.
  const float y = 300;
  SDrawSphere(30, 45, y, orange, w, r, over);
  SDrawSphereFade(30, 120, y, cyan, w, r, over, false);
  SDrawSphereFade(30, 190, y, cyan, w, r, over, true);
  SDrawSphereDarkenFade(30, 260, y, orange, w, r, over, true);
  SDrawBubble(30, 330, y, white, w, r, over);
  FX_DrawStar(400, y, 35, white, w, r, over);
  SubDrawDrop(20 * 256, 470 * 256, int(y) * 256, 500 * 256, 360 * 256, true, cyan, w, r);
  SubDrawDrop(12 * 256, 480 * 256, int(y - 40) * 256, 0, 0, false, orange, w, r);
}

TEST(Sheets, EveryShapeOverAndUnder) {
  PixWorld over(520, 370), under(520, 370);
  FillWorld(over, Colour(1, 0.12, 0.14, 0.2));
  for (int yy = 0; yy < 370; ++yy)
    for (int x = 0; x < 520; ++x) At(under, x, yy) = (x / 26) % 2 ? Colour(1, 0.12, 0.14, 0.2) : Colour(0, 0, 0, 0);
  DrawEveryShape(over, true);
  DrawEveryShape(under, false);
  WriteSheet(over, "sheet_over");
  WriteSheet(under, "sheet_under");
}

}  // namespace
