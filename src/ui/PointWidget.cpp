/*
 * Hit-tests, drags and draws a single point handle whose value the subclass stores. Hovering or
 * pressing sets mMouseOverState, which decides the axes a drag may move and the parts drawn as
 * selected. A press leaves the mouse's layer position in the click record, and each drag event
 * adds the travel from there to mOrigPoint. Vectors hold the vertical coordinate in x, so p.y is
 * compared with the mouse's x throughout.
 */
#include "ui/PointWidget.h"

#include <cmath>
#include <cstdio>

#include "platform/math/Saturate.h"
#include "platform/strings/PStrings.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/FixedConversion.h"

namespace {

// Avid's crosshair arms: strictly closer than these on an axis.
constexpr float kAvidNear = 6.0f, kAvidArm = 15.0f;
constexpr float kAERadius = 8.0f, kPremiereRadius = 13.0f;

bool Within(float a, float b, float d) { return std::fabs(a - b) < d; }

int RoundHalfUp(float value) { return TruncateToInt32(double(value) + 0.5); }

}  // namespace

PointWidget::PointWidget(PF_EventExtra* event, FilterShell& shell) : AEOverlay(event, shell) {}

void PointWidget::SetName(const unsigned char* name) {
  if (name != nullptr) PStringCopy(name, mName);
}

bool PointWidget::CalcMouseOverStatusHost(int& state, Vector2 p, int mx, int my) {
  const float x = float(mx), y = float(my);
  state = kOutside;
  if (IsRunningAVX()) {
    // The centre is tested first because both arm tests would also accept it. A mouse 3 pixels
    // across and 10 down from the point is on the vertical arm; 10 by 10 is outside.
    if (Within(x, p.y, kAvidNear) && Within(y, p.x, kAvidNear)) {
      state = kCentre;
    } else if (Within(x, p.y, kAvidNear) && Within(y, p.x, kAvidArm)) {
      state = kVerticalArm;
    } else if (Within(y, p.x, kAvidNear) && Within(x, p.y, kAvidArm)) {
      state = kHorizontalArm;
    }
    return state != kOutside;
  }
  if (xIsRunningAE5() || IsRunningPRM()) {
    const float radius = IsRunningPRM() ? kPremiereRadius : kAERadius;
    // The edge counts as a hit: a distance of exactly 8 is over the handle in After Effects. In a
    // host that matches neither test the state stays kOutside.
    if (std::hypot(p.y - x, p.x - y) <= radius) state = kCentre;
  }
  return state != kOutside;
}

bool PointWidget::CalcMouseOverStatus(int x, int y) {
  return CalcMouseOverStatusHost(mMouseOverState, Layer2CompFrame(GetValue()), x, y);
}

bool PointWidget::OnMouseOver(int x, int y) {
  const int before = mMouseOverState;
  const bool over = CalcMouseOverStatus(x, y);
  if (mMouseOverState != before) MarkHandled();
  return over;
}

bool PointWidget::OnMouseDown(int x, int y) {
  // The hit test runs before the event check, so the state is refreshed even when the press is
  // refused.
  if (!CalcMouseOverStatus(x, y) || mEvent == nullptr) return false;
  PF_FixedPoint layer{};
  CompFrame2Layer(mInData, mEvent, x, y, &layer);
  // The host hands the click's layer position back with every drag of this click.
  PF_DoClickEventInfo& click = mEvent->u.do_click;
  click.send_drag = 1;
  click.continue_refcon[1] = layer.x;
  click.continue_refcon[2] = layer.y;
  MarkHandled();
  return true;
}

bool PointWidget::OnMouseMove(int x, int y) {
  if (mEvent == nullptr) return false;
  PF_FixedPoint layer{};
  CompFrame2Layer(mInData, mEvent, int16_t(x), int16_t(y), &layer);
  const PF_DoClickEventInfo& click = mEvent->u.do_click;
  // Converts 16.16 fixed point to pixels, subtracting in 64 bits so that distant positions cannot
  // overflow.
  const float dx = float(double(int64_t{layer.x} - int64_t{click.continue_refcon[1]}) / 65536.0);
  const float dy = float(double(int64_t{layer.y} - int64_t{click.continue_refcon[2]}) / 65536.0);
  // The origin must have been set through SetOrigPoint for this drag, since the press above does
  // not store it. Starting from it each time makes the result depend on total travel, not on the
  // number of events.
  Vector2 moved = mOrigPoint;
  switch (mMouseOverState) {
    case kHorizontalArm: moved.y += dx; break;
    case kVerticalArm: moved.x += dy; break;
    case kCentre:
      moved.y += dx;
      moved.x += dy;
      break;
    default: return false;
  }
  SetValue(moved);
  return true;
}

void PointWidget::Draw() {
  const Vector2 p = Layer2CompFrame(GetValue());
  const Pix32 normal = GetColor(false), selected = GetColor(true);
  if (IsRunningAVX()) {
    const auto line = [&](float h1, float v1, float h2, float v2, bool isSelected) {
      const Pix32 c = isSelected ? selected : normal;
      AEDrawLine(mInData, mEvent, ToShortPoint({v1, h1}, false), ToShortPoint({v2, h2}, false), 0, c.red, c.green,
                 c.blue, 0);
    };
    const float arm = float(mArmLength);
    const bool vertical = mMouseOverState == kVerticalArm || mMouseOverState == kCentre;
    const bool horizontal = mMouseOverState == kHorizontalArm || mMouseOverState == kCentre;
    // Each arm is two lines one pixel apart, which makes it look thicker. On the centre both arms
    // are drawn as selected.
    line(p.y, p.x + arm, p.y, p.x - arm, vertical);
    line(p.y - 1.0f, p.x + arm, p.y - 1.0f, p.x - arm, vertical);
    line(p.y + arm, p.x, p.y - arm, p.x, horizontal);
    line(p.y + arm, p.x - 1.0f, p.y - arm, p.x - 1.0f, horizontal);
    const float s = float(mSquareHalfSize);
    // Read as (x1, y1, x2, y2) by the drawing context.
    Rect square{ClampToInt16(RoundHalfUp(p.y - s)), ClampToInt16(RoundHalfUp(p.x - s)),
                ClampToInt16(RoundHalfUp(p.y + s)), ClampToInt16(RoundHalfUp(p.x + s))};
    const Pix32 c = mMouseOverState == kCentre ? selected : normal;
    AEDrawRect(mInData, mEvent, square, 0, c.red, c.green, c.blue, 1);
  }
  // Shift shows the label of a point that is not hovered too, so all handles can be read at once.
  if (((GetModifiers() & PF_Mod_SHIFT_KEY) != 0 && MouseIsOverCompWindow()) || mMouseOverState != kOutside) {
    DrawLabel(nullptr);
  }
  MarkHandled();
}

void PointWidget::DrawLabel(XPort*) {
  if (DrawContext() == nullptr) return;
  const Vector2 v = GetValue();
  const Vector2 p = Layer2CompFrame(v);
  char text[64];
  std::snprintf(text, sizeof text, "%d x %d", RoundHalfUp(v.y), RoundHalfUp(v.x));
  unsigned char coordinates[256];
  C2PString(text, coordinates);
  // From here px is horizontal and py vertical, swapped from the vector's order.
  const int px = RoundHalfUp(p.y), py = RoundHalfUp(p.x);
  if (!IsRunningPRM()) {
    // The shadow is painted one pixel right and down before the text, so the text covers it.
    DrawGreyText(coordinates, px + 8, py - 6, kShadowGrey);
    DrawGreyText(mName, px + 8, py - 19, kShadowGrey);
  }
  DrawGreyText(coordinates, px + 7, py - 7, kLabelGrey);
  DrawGreyText(mName, px + 7, py - 20, kLabelGrey);
}
