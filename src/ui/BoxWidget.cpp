/*
 * Splits a box outline into twelve segments and uses that one list both to find the zone under the
 * mouse and to draw, so what lights up matches what is hit. OnMouseOver stores the zone in
 * mMouseOverState, and Draw picks colours from it. That state belongs to the instance and starts
 * as outside, so a newly built widget highlights nothing until the state is set or computed.
 */
#include "ui/BoxWidget.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Distances.h"
#include "platform/math/Saturate.h"

namespace {

constexpr float kHitDistance = 5.0f;

float Length(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// a + (b - a) * t
Vector2 Along(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Vector2 Rounded(Vector2 p) {
  return {float(TruncateToInt32(double(p.x) + 0.5)), float(TruncateToInt32(double(p.y) + 0.5))};
}

// Corner arm length and gap by the shorter side n when the preferred arm does not fit.
struct ArmAndGap {
  // A row applies to sides up to and including upTo. Rows must stay in ascending order, because
  // the first match wins.
  int upTo, k, g;
};
constexpr ArmAndGap kSmallBoxes[] = {{4, 1, 1},   {8, 2, 1},   {10, 2, 2}, {12, 3, 2}, {16, 3, 3},
                                     {18, 4, 3},  {20, 4, 4},  {24, 5, 4}, {26, 5, 5}};

// The value that is equal along lines parallel to a-b: s * x - y for edges more horizontal
// than vertical, s * y - x otherwise.
struct Across {
  bool horizontal;
  float slope;
  float operator()(Vector2 p) const { return horizontal ? slope * p.y - p.x : slope * p.x - p.y; }
};

// Dividing by the larger difference keeps the slope within -1 to 1 and handles vertical and
// horizontal edges alike. The two points must differ.
Across AcrossEdge(Vector2 a, Vector2 b) {
  const float dx = b.y - a.y, dy = b.x - a.x;
  if (std::fabs(dx) > std::fabs(dy)) return {true, dy / dx};
  return {false, dx / dy};
}

// Accepts the bounds in either order, so mirrored boxes work; a value on a bound is not between.
bool StrictlyBetween(float v, float a, float b) { return (a < v && v < b) || (b < v && v < a); }

}  // namespace

BoxWidget::BoxWidget(PF_EventExtra* event, FilterShell& shell) : AEOverlay(event, shell) {}

void BoxWidget::ComputeBoxComponentSizes(Vector2 c0, Vector2 c1, Vector2 c2, Vector2, int& k, int& m01, int& m02,
                                         int& g) {
  // Sizes come from rounded corners, and the fourth corner is ignored because opposite sides are
  // taken as equal. For a 100 by 50 box, n is 50, so k is 13 and g is 5, leaving middles of 64 and
  // 14.
  const Vector2 r0 = Rounded(c0), r1 = Rounded(c1), r2 = Rounded(c2);
  const int l01 = TruncateToInt32(double(Length(r0, r1)) + 0.5);
  const int l02 = TruncateToInt32(double(Length(r0, r2)) + 0.5);
  const int n = std::min(l01, l02);
  // With the default arm of 20 the full length needs a side above 70; at exactly 70 the formula
  // below also gives 20, so there is no jump.
  if (3 * mCornerArmLength + 10 < n) {
    k = mCornerArmLength;
    g = 5;
  } else {
    k = (n - 10) / 3;
    g = 5;
    for (const ArmAndGap& row : kSmallBoxes) {
      if (n <= row.upTo) {
        k = row.k;
        g = row.g;
        break;
      }
    }
  }
  // Tiny boxes would go negative: a side of 3 with k and g both 1 gives -1, which becomes an empty
  // middle.
  m01 = std::max(l01 - 2 * k - 2 * g, 0);
  m02 = std::max(l02 - 2 * k - 2 * g, 0);
}

void BoxWidget::Segments(Segment (&segments)[12]) {
  Vector2 c0, c1, c2, c3;
  GetBoxCorners(c0, c1, c2, c3);
  int k = 0, m01 = 0, m02 = 0, g = 0;
  ComputeBoxComponentSizes(c0, c1, c2, c3, k, m01, m02, g);
  // Pixel lengths become fractions of an edge, to be applied to the opposite edge as well. The
  // minimum of 1 prevents division by zero on a collapsed box.
  const float d01 = std::max(Length(c0, c1), 1.0f), d02 = std::max(Length(c0, c2), 1.0f);
  const float t01 = float(k) / d01, t02 = float(k) / d02;
  const float u01 = float(m01) / d01, u02 = float(m02) / d02;
  const auto arm = [](Vector2 a, Vector2 b, float t, int zone) { return Segment{a, Along(a, b, t), zone}; };
  // Centred on the edge: 64 of 100 pixels gives 0.18 to 0.82, which leaves the 5-pixel gap after a
  // 13-pixel arm.
  const auto middle = [](Vector2 a, Vector2 b, float u, int zone) {
    return Segment{Along(a, b, 0.5f - u / 2.0f), Along(a, b, 0.5f + u / 2.0f), zone};
  };
  segments[0] = arm(c0, c1, t01, kCorner0);
  segments[1] = arm(c0, c2, t02, kCorner0);
  segments[2] = arm(c1, c0, t01, kCorner1);
  segments[3] = arm(c1, c3, t02, kCorner1);
  segments[4] = arm(c3, c2, t01, kCorner3);
  segments[5] = arm(c3, c1, t02, kCorner3);
  segments[6] = arm(c2, c3, t01, kCorner2);
  segments[7] = arm(c2, c0, t02, kCorner2);
  segments[8] = middle(c0, c1, u01, kMiddle01);
  segments[9] = middle(c2, c3, u01, kMiddle23);
  segments[10] = middle(c0, c2, u02, kMiddle02);
  segments[11] = middle(c1, c3, u02, kMiddle13);
}

bool BoxWidget::CalcMouseOverStatus(int x, int y) {
  const ShortPoint h{ClampToInt16(y), ClampToInt16(x)};
  Segment segments[12];
  Segments(segments);
  // The first segment within reach wins, and arms precede middles, so a corner takes priority
  // where both are close.
  for (const Segment& s : segments) {
    // Ends are rounded just as AEDrawLine rounds them, so the test measures against the drawn
    // line.
    if (DistanceToLineSegment(h, ToShortPoint(s.from, true), ToShortPoint(s.to, true)) < kHitDistance) {
      mMouseOverState = s.zone;
      return true;
    }
  }
  Vector2 c0, c1, c2, c3;
  GetBoxCorners(c0, c1, c2, c3);
  // Tested last, so near the outline the edge zones win over the inside.
  mMouseOverState = CalcMouseOverRectangle(h, c0, c1, c2, c3) ? kInside : kOutside;
  return mMouseOverState != kOutside;
}

bool BoxWidget::CalcMouseOverRectangle(ShortPoint h, Vector2 c0, Vector2 c1, Vector2 c2, Vector2) {
  const auto squared = [](Vector2 a, Vector2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); };
  // Sides shorter than about 0.001 pixel have no usable direction for AcrossEdge.
  if (squared(c1, c0) < 0.000001f || squared(c2, c0) < 0.000001f) return false;
  const Vector2 mouse{float(h.v), float(h.h)};
  const Across along01 = AcrossEdge(c0, c1);
  const Across along02 = AcrossEdge(c0, c2);
  // The mouse must lie between each side at c0 and the parallel line through the opposite corner.
  return StrictlyBetween(along01(mouse), along01(c0), along01(c2)) &&
         StrictlyBetween(along02(mouse), along02(c0), along02(c1));
}

bool BoxWidget::OnMouseOver(int x, int y) {
  const int before = mMouseOverState;
  const bool over = CalcMouseOverStatus(x, y);
  // Only a change of zone is marked, which is what makes the event handler request a redraw.
  if (mMouseOverState != before) MarkHandled();
  return over;
}

void BoxWidget::Draw() {
  const Pix32 selected = GetColor(true);
  // Inside, the whole box is drawn selected.
  const Pix32 normal = mMouseOverState == kInside ? selected : GetColor(false);
  Segment segments[12];
  Segments(segments);
  for (const Segment& s : segments) AEDrawLine(s.from, s.to, s.zone == mMouseOverState ? selected : normal, 0);
  MarkHandled();
}
