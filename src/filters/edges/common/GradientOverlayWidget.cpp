/*
 * Draws the on-screen gradient control and tests whether the mouse is over its grips. Points 1 and
 * 4 carry the rings, while all four points place the guides, drawn as parallel lines or concentric
 * circles by style. Points store the vertical coordinate in x and the horizontal one in y, so the
 * line geometry swaps them on entry and again on return. That geometry works in square pixels,
 * with horizontal values multiplied by the pixel aspect. Hover state and drag origins are static
 * and shared by every instance.
 */
#include "filters/edges/common/GradientOverlayWidget.h"

#include <cmath>

#include "shell/FilterShell.h"

// Static because a widget is constructed around a single event, while a hover or drag has to be
// remembered across several.
int32_t GradientOverlayWidget::mGradientMouseOverState = GradientOverlayWidget::kNothing;
Vector2 GradientOverlayWidget::mPoint1Orig{};
Vector2 GradientOverlayWidget::mPoint2Orig{};
Vector2 GradientOverlayWidget::mPoint3Orig{};
Vector2 GradientOverlayWidget::mPoint4Orig{};

namespace {

constexpr uint8_t kRingShadow = 128;
constexpr float kQuarterTurn = 1.5707963267948966f;

// Layer pixels as the "Delta" label shows them: plus 0.5, truncated toward zero.
int DeltaPixels(float value) { return int(value + 0.5f); }

}  // namespace

GradientOverlayWidget::GradientOverlayWidget(PF_EventExtra* event, FilterShell& shell, int position1, int position2,
                                             int position3, int position4, int style)
    : GripDragOverlay(event, shell, position1, position2, position3, position4), mStyle(style) {}

GradientOverlayWidget::~GradientOverlayWidget() = default;

// k must be 0 to 3. The result refers to the shared static, so writing through it changes the
// origin for every widget.
Vector2& GradientOverlayWidget::DragOrigin(int k) {
  Vector2* origins[4] = {&mPoint1Orig, &mPoint2Orig, &mPoint3Orig, &mPoint4Orig};
  return *origins[k];
}

void GradientOverlayWidget::GetColors(Pix32& normal, Pix32& selected) {
  AEOverlay::GetColors(normal, selected);
  if (mDarken != 0) {
    // Keeps mostly the green: a white selected colour becomes 25, 204, 25. The normal colour is
    // left alone.
    selected.red = uint8_t(int(double(selected.red) * 0.1));
    selected.green = uint8_t(int(double(selected.green) * 0.8));
    selected.blue = uint8_t(int(double(selected.blue) * 0.1));
  }
}

Pix32 GradientOverlayWidget::GuideColor() { return mGradientMouseOverState == kRing ? GetColor(true) : kGuideColor; }

void GradientOverlayWidget::Draw() {
  const bool onRing = mGradientMouseOverState == kRing;
  const Pix32 ring = GetColor(onRing);
  const Vector2 p[4] = {mPosition1.GetValue(), mPosition2.GetValue(), mPosition3.GetValue(), mPosition4.GetValue()};
  const Vector2 q1 = Layer2CompFrame(p[0]), q4 = Layer2CompFrame(p[3]);
  if (onRing) {
    AEDrawLine(mInData, mEvent, ToShortPoint(q1, false), ToShortPoint(q4, false), 0, ring.red, ring.green, ring.blue,
               mLineWidth);
  }
  if (mStyle == 0) {
    DrawGradientLines(p[0], p[1], p[2], p[3]);
  } else {
    DrawGradientCircles(p[0], p[1], p[2], p[3]);
  }
  // Drawn after the guides, so the rings lie on top of them.
  for (const Vector2& centre : {q1, q4}) {
    AEDrawCircleWithShadow(centre, float(mHitRadius), 0, ring.red, ring.green, ring.blue, float(mLineWidth),
                           kRingShadow, kRingShadow, kRingShadow);
  }
  if (onRing) {
    // Point 1 alone gives the shift, with the horizontal difference passed first. A move of 12.6
    // shows as 13, and one of -12.6 as -12.
    DrawGripLabels("Shift Whole Gradient", DeltaPixels(p[0].y - mPoint1Orig.y), DeltaPixels(p[0].x - mPoint1Orig.x));
  }
  MarkHandled();
}

void GradientOverlayWidget::DrawGradientCircles(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
  // All three circles are centred on point 1; the other points only set how far out each rim lies.
  DrawACircle(p1, p4);
  DrawACircle(p1, p2);
  DrawACircle(p1, p3);
}

void GradientOverlayWidget::DrawACircle(Vector2 centre, Vector2 rim) {
  DrawCircleAspectCorrected(mInData, mEvent, centre, rim, GuideColor(), 0, mLineWidth);
}

void GradientOverlayWidget::DrawGradientLines(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
  const float par = GetPixelAspect();
  // The gradient's direction from the horizontal, in square pixels. If points 1 and 4 coincide, it
  // is 0 and the guides stand upright.
  const float angle = std::atan2(p4.x - p1.x, (p4.y - p1.y) * par);
  const float tangent = std::tan(angle);
  float cotangent = float(std::tan(double(kQuarterTurn) - double(angle)));
  // Near a horizontal gradient the cotangent runs towards infinity. Zero makes sliding along x
  // leave y unchanged, which suits a guide that is practically vertical.
  if (cotangent > 1000.0f || cotangent < -1000.0f) cotangent = 0.0f;
  const Pix32 colour = GuideColor();
  for (const Vector2& p : {p1, p2, p3, p4}) {
    Vector2 start, end;
    CalculateStartAndEnd(angle, tangent, cotangent, p.y * par, p.x, start, end);
    AEDrawLine(mInData, mEvent, ToShortPoint(start, false), ToShortPoint(end, false), 0, colour.red, colour.green,
               colour.blue, mLineWidth);
  }
}

// Finds where the guide through (X, Y), at right angles to the gradient, meets the layer's edges.
// X is horizontal and already multiplied by the pixel aspect; Y is vertical.
void GradientOverlayWidget::CalculateStartAndEnd(float angle, float tangent, float cotangent, float X, float Y,
                                                 Vector2& start, Vector2& end) {
  const float par = GetPixelAspect();
  const float W = float(mShell.FullResPixelWidth()) * par;
  const float H = float(mShell.FullResPixelHeight(false));
  // Sliding an end along the guide: x changes by -tangent per unit of y, y by -cotangent
  // per unit of x.
  auto toX = [&](float& x, float& y, float to) {
    y -= cotangent * (to - x);
    x = to;
  };
  auto toY = [&](float& x, float& y, float to) {
    x -= tangent * (to - y);
    y = to;
  };
  float sx, sy, ex, ey;
  const float magnitude = std::fabs(angle);
  // Gradients within 45 degrees of horizontal have steep guides, which are started on the top and
  // bottom edges. The others start on the left and right edges, so the smaller of the two slopes
  // is used for the first intersection.
  if (magnitude <= kQuarterTurn * 0.5f || magnitude >= kQuarterTurn * 1.5f) {
    sx = X + Y * tangent, sy = 0.0f;
    // With W 400, H 200, a point at (100, 50) and an angle of 45 degrees, the guide starts at
    // (150, 0) and ends at (-50, 200). The clipping below then slides the end to (0, 150).
    ex = X - (H - Y) * tangent, ey = H;
    if (sx < 0.0f) toX(sx, sy, 0.0f);
  } else {
    sx = 0.0f, sy = Y + X * cotangent;
    ex = W, ey = Y - (W - X) * cotangent;
  }
  // Each end is brought within the width first and the height second, since sliding along x can
  // carry y past an edge.
  if (sx > W) toX(sx, sy, W);
  if (sy < 0.0f) toY(sx, sy, 0.0f);
  if (sy > H) toY(sx, sy, H);
  if (ex < 0.0f) toX(ex, ey, 0.0f);
  if (ex > W) toX(ex, ey, W);
  if (ey < 0.0f) toY(ex, ey, 0.0f);
  if (ey > H) toY(ex, ey, H);
  // Both ends on one edge the point is not on: the guide misses the layer.
  if ((sx == 0.0f && ex == 0.0f && X != 0.0f) || (sx == W && ex == W && X != W) ||
      (sy == 0.0f && ey == 0.0f && Y != 0.0f) || (sy == H && ey == H && Y != H)) {
    // Collapses the guide to zero length. The exact comparisons above work because toX and toY
    // store the edge value itself.
    sx = sy = ex = ey = 0.0f;
  }
  const float layerAspect = GetPixelAspect();
  // Undoes the aspect scaling and returns to the vertical-first order of the points.
  start = Layer2CompFrame(Vector2{sy, sx / layerAspect});
  end = Layer2CompFrame(Vector2{ey, ex / layerAspect});
}

bool GradientOverlayWidget::CalcMouseOverStatus(int x, int y) {
  // Point 1 is tested first, so it wins where the two rings overlap. Points 2 and 3 are not
  // tested.
  if (CalcMouseOverStatusSinglePoint(mPosition1.GetValue(), x, y)) return true;
  return CalcMouseOverStatusSinglePoint(mPosition4.GetValue(), x, y);
}

bool GradientOverlayWidget::CalcMouseOverStatusSinglePoint(Vector2 p, int x, int y) { return HitGrip(p, x, y); }
