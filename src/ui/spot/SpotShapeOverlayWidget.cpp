/*
 * Draws the spot's rotated outline, rings the positions it uses and finds out whether the mouse is
 * on one of those rings. Draw reads the current positions, turns the corners about
 * ComputeRotationCenter in square pixels, converts them back to layer pixels and passes them to
 * the routine for the shape. The rings and the hit test both use the unrotated positions and the
 * same UsedPositions list, so they agree on where a ring is. Hover state and drag origins are
 * static: every instance shares them, and they outlive any single widget object.
 */
#include "ui/spot/SpotShapeOverlayWidget.h"

#include <cmath>

#include "shell/FilterShell.h"
#include "ui/OverlayColors.h"

int32_t SpotShapeOverlayWidget::mSpotShapeMouseOverState = SpotShapeOverlayWidget::kNothing;
Vector2 SpotShapeOverlayWidget::mPoint1Orig{};
Vector2 SpotShapeOverlayWidget::mPoint2Orig{};
Vector2 SpotShapeOverlayWidget::mPoint3Orig{};
Vector2 SpotShapeOverlayWidget::mPoint4Orig{};

namespace {

constexpr uint8_t kEmphasisShadow = 128;

// To the nearest whole pixel, halves away from zero: adding 0.5 and truncating would show an
// upward or leftward move one pixel short.
int RoundedDelta(float value) { return int(std::lround(value)); }

}  // namespace

// Shape, anchor and angle are fixed for the life of the object, while the positions are read again
// on each call that needs them.
SpotShapeOverlayWidget::SpotShapeOverlayWidget(PF_EventExtra* event, FilterShell& shell, int position1,
                                               int position2, int position3, int position4, KRVSpotShape shape,
                                               KRVSpotRotationAnchor rotateAbout, float angle)
    : GripDragOverlay(event, shell, position1, position2, position3, position4),
      mShape(shape),
      mRotateAbout(rotateAbout),
      mAngle(angle) {}

SpotShapeOverlayWidget::~SpotShapeOverlayWidget() = default;

// k must be 0 to 3; it is not range-checked. The reference leads to static storage, so a write
// through it is seen by all instances.
Vector2& SpotShapeOverlayWidget::DragOrigin(int k) {
  Vector2* origins[4] = {&mPoint1Orig, &mPoint2Orig, &mPoint3Orig, &mPoint4Orig};
  return *origins[k];
}

// Each value holds the vertical coordinate in x and the horizontal one in y, so the code below
// swaps them whenever it works with (x, y) pairs.
void SpotShapeOverlayWidget::ReadPositions(Vector2 positions[4]) {
  for (int k = 0; k < 4; ++k) positions[k] = PositionWidget(k).GetValue();
}

int SpotShapeOverlayWidget::UsedPositions(int order[4]) const {
  static constexpr int kAll[4] = {3, 2, 1, 0};
  int count = 0;
  switch (mShape) {
    case kSpotQuadrilateral: count = 4; break;
    case kSpotTriangle:
    case kSpotEllipse:
    case kSpotParallelogram: count = 3; break;
    case kSpotCircle:
    case kSpotRectangle: count = 2; break;
    default: break;
  }
  // Takes the tail of kAll, so the highest used position comes first: three positions give 2, 1, 0
  // and two give 1, 0. Entries past count are not written, and a shape without rings returns 0.
  for (int i = 0; i < count; ++i) order[i] = kAll[4 - count + i];
  return count;
}

void SpotShapeOverlayWidget::ComputeRotationCenter(float& x, float& y) {
  Vector2 p[4];
  ReadPositions(p);
  const float aspect = mShell.GetPixelAspect();
  // Only the horizontal part is scaled, and before any averaging, so the centre comes out in the
  // square pixels that Draw rotates in.
  for (Vector2& point : p) point.y *= aspect;
  x = y = 0.0f;
  // A point anchor overrides the shape's own centre, even when the shape does not use that
  // position. The index needs the four point anchors to be numbered 1 to 4 in order.
  if (mRotateAbout >= kRotateAboutPoint1 && mRotateAbout <= kRotateAboutPoint4) {
    x = p[mRotateAbout - 1].y;
    y = p[mRotateAbout - 1].x;
    return;
  }
  switch (mShape) {
    case kSpotTriangle:
      x = (p[0].y + p[1].y + p[2].y) * 0.333333f;
      y = (p[0].x + p[1].x + p[2].x) * 0.333333f;
      break;
    case kSpotQuadrilateral:
      x = (p[0].y + p[1].y + p[2].y + p[3].y) * 0.25f;
      y = (p[0].x + p[1].x + p[2].x + p[3].x) * 0.25f;
      break;
    case kSpotEllipse:
    case kSpotCircle:
      x = p[0].y;
      y = p[0].x;
      break;
    case kSpotRectangle:
      x = (p[0].y + p[1].y) * 0.5f;
      y = (p[0].x + p[1].x) * 0.5f;
      break;
    // Positions 1 and 3 are opposite corners, and the diagonals of a parallelogram halve each
    // other, so the midpoint is the centre without the fourth corner.
    case kSpotParallelogram:
      x = (p[0].y + p[2].y) * 0.5f;
      y = (p[0].x + p[2].x) * 0.5f;
      break;
    default: break;
  }
}

// While mStyle is set the selected colour turns towards green, with fractions cut off: (255, 255,
// 255) becomes (25, 204, 25). The normal colour stays as the base class chose it.
void SpotShapeOverlayWidget::GetColors(Pix32& normal, Pix32& selected) {
  AEOverlay::GetColors(normal, selected);
  if (mStyle != 0) {
    selected.red = uint8_t(float(selected.red) * 0.1f);
    selected.green = uint8_t(float(selected.green) * 0.8f);
    selected.blue = uint8_t(float(selected.blue) * 0.1f);
  }
}

void SpotShapeOverlayWidget::Draw() {
  // Shapes without an outline draw nothing at all, a label left from a stale hover included.
  if (mShape < kSpotTriangle || mShape > kSpotParallelogram) return;
  Vector2 read[4];
  ReadPositions(read);
  const float aspect = mShell.GetPixelAspect();
  float cx = 0.0f, cy = 0.0f;
  ComputeRotationCenter(cx, cy);

  // Corners as (x, y) in square pixels.
  float x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = read[i].y * aspect;
    y[i] = read[i].x;
  }
  // Two opposite corners become four before the rotation, since a turned rectangle is no longer
  // described by two. (0,0) and (10,6) give (0,0), (10,0), (10,6), (0,6). The copies are needed
  // because y[1] is overwritten before y[2] takes its old value.
  if (mShape == kSpotRectangle) {
    const float x1 = x[0], y1 = y[0], x2 = x[1], y2 = y[1];
    x[1] = x2, y[1] = y1;
    x[2] = x2, y[2] = y2;
    x[3] = x1, y[3] = y2;
  }
  const float c = std::cos(mAngle), s = std::sin(mAngle);
  // Back to layer pixels through the overlay's own aspect, which agrees with the shell's.
  const float layerAspect = GetPixelAspect();
  for (int i = 0; i < 4; ++i) {
    // The turn has to happen in square pixels, or a pixel aspect other than 1 would skew the
    // shape. With aspect 2, a quarter turn about the origin takes layer point (10,0) to (20,0) in
    // square pixels, then to (0,20), which is layer point (0,20).
    const float dx = x[i] - cx, dy = y[i] - cy;
    x[i] = (c * dx - s * dy + cx) / layerAspect;
    y[i] = s * dx + c * dy + cy;
  }

  Pix32 normal = Pix32::Black, selected = Pix32::Black;
  GetColors(normal, selected);
  const bool onRing = mSpotShapeMouseOverState == kRing;
  Pix32 outline = onRing ? selected : kOverlayColorMagenta;
  // Set before any drawing, because the outline routines and DrawEmphasis read the width from this
  // member.
  mLineWidth = onRing ? 2 : 1;
  switch (mShape) {
    case kSpotTriangle: DrawSpotTriangle(outline, x[0], y[0], x[1], y[1], x[2], y[2]); break;
    case kSpotEllipse: DrawSpotEllipse(outline, x[0], y[0], x[1], y[1], x[2], y[2]); break;
    case kSpotCircle: DrawSpotCircle(outline, x[0], y[0], x[1], y[1]); break;
    case kSpotParallelogram:
      DrawSpotParallelogram(outline, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
      break;
    default: DrawSpotQuad(outline, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]); break;
  }
  // The rings get the positions as read, not the rotated corners, which keeps them where
  // CalcMouseOverStatus tests for the mouse.
  DrawEmphasis(read[0].y, read[0].x, read[1].y, read[1].x, read[2].y, read[2].x, read[3].y, read[3].x);
  MarkHandled();

  if (!onRing) return;
  // The shift shown is that of position 1 alone, horizontal part first.
  DrawGripLabels("Shift Whole Shape", RoundedDelta(read[0].y - mPoint1Orig.y),
                 RoundedDelta(read[0].x - mPoint1Orig.x));
  MarkHandled();
}

int SpotShapeOverlayWidget::DrawSpotTriangle(Pix32& colour, float x1, float y1, float x2, float y2, float x3,
                                             float y3) {
  const float xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
  DrawClosedOutline(colour, xs, ys, 3);
  return 0;
}

int SpotShapeOverlayWidget::DrawSpotQuad(Pix32& colour, float x1, float y1, float x2, float y2, float x3, float y3,
                                         float x4, float y4) {
  const float xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
  DrawClosedOutline(colour, xs, ys, 4);
  return 0;
}

// Each corner is converted once and shared by the two edges that meet there, so the edges join
// exactly. The modulo closes the outline from the last corner to the first; count must not exceed
// the four items of frame.
void SpotShapeOverlayWidget::DrawClosedOutline(const Pix32& colour, const float* xs, const float* ys, int count) {
  ShortPoint frame[4];
  for (int i = 0; i < count; ++i) frame[i] = ToShortPoint(Layer2CompFrame(Vector2{ys[i], xs[i]}), false);
  for (int i = 0; i < count; ++i) {
    AEDrawLine(mInData, mEvent, frame[i], frame[(i + 1) % count], mStyle, colour.red, colour.green, colour.blue,
               mLineWidth);
  }
}

int SpotShapeOverlayWidget::DrawSpotParallelogram(Pix32& colour, float x1, float y1, float x2, float y2, float x3,
                                                  float y3, float /*x4*/, float /*y4*/) {
  // The fourth corner follows from the other three, as this shape does not use position 4: (0,0),
  // (10,0) and (12,5) give (2,5). This holds equally for corners that are already rotated.
  return DrawSpotQuad(colour, x1, y1, x2, y2, x3, y3, x1 - x2 + x3, y1 - y2 + y3);
}

int SpotShapeOverlayWidget::DrawSpotCircle(Pix32& colour, float cx, float cy, float ex, float ey) {
  DrawCircleAspectCorrected(mInData, mEvent, Vector2{cy, cx}, Vector2{ey, ex}, colour, mStyle, mLineWidth);
  return 0;
}

int SpotShapeOverlayWidget::DrawSpotEllipse(Pix32& colour, float cx, float cy, float ax, float ay, float bx,
                                            float by) {
  DrawEllipseLayerCoord(mInData, mEvent, cx, cy, ax, ay, bx, by, colour, mStyle, float(mLineWidth), 0.0f);
  return 0;
}

// Takes horizontal before vertical and repacks the pairs vertical first for the frame conversion.
// Position 1 is drawn last, so its ring lies on top where rings overlap.
int SpotShapeOverlayWidget::DrawEmphasis(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                         float y4) {
  Pix32 normal = Pix32::Black, selected = Pix32::Black;
  GetColors(normal, selected);
  const Pix32 colour = mSpotShapeMouseOverState == kRing ? selected : kOverlayColorYellow;
  const Vector2 positions[4] = {{y1, x1}, {y2, x2}, {y3, x3}, {y4, x4}};
  int order[4];
  const int count = UsedPositions(order);
  for (int i = 0; i < count; ++i) {
    AEDrawCircleWithShadow(Layer2CompFrame(positions[order[i]]), float(mHitRadius), 0, colour.red, colour.green,
                           colour.blue, float(mLineWidth), kEmphasisShadow, kEmphasisShadow, kEmphasisShadow);
  }
  return 0;
}

// Stops at the first ring hit; a shape that uses no positions always answers false.
bool SpotShapeOverlayWidget::CalcMouseOverStatus(int x, int y) {
  Vector2 p[4];
  ReadPositions(p);
  int order[4];
  const int count = UsedPositions(order);
  for (int i = 0; i < count; ++i) {
    if (CalcMouseOverStatusSinglePoint(p[order[i]], x, y)) return true;
  }
  return false;
}

bool SpotShapeOverlayWidget::CalcMouseOverStatusSinglePoint(Vector2 p, int x, int y) { return HitGrip(p, x, y); }
