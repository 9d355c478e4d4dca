/*
 * Draws and drags the box spanned by a pixel chooser's two corner points. OnMouseOver finds the
 * part under the mouse, OnMouseDown records the points and the grab position, and each OnMouseMove
 * lets DragPoints work out new points from that record. Measuring from the start of the drag keeps
 * rounding from building up between moves. Points are vertical first: x is the vertical
 * coordinate.
 */
#include "chooser/overlay/PCBoxWidget.h"

#include <cmath>

#include "chooser/AEPixelChooserFilter.h"

// Static, so the hovered part and the starting points are still there when another widget object
// handles the next event.
int PCBoxWidget::mPCBoxMouseOverState = 0;
Vector2 PCBoxWidget::mPoint1Orig{};
Vector2 PCBoxWidget::mPoint2Orig{};

namespace {

constexpr Pix32 kCrossedColour{{255, 255, 255, 16}};

Vector2 Moved(Vector2 p, float dv, float dh) { return {p.x + dv, p.y + dh}; }

}  // namespace

PCBoxWidget::PCBoxWidget(PF_EventExtra* event, AEPixelChooserFilter& filter, int point1ID, int point2ID,
                         int viewMode)
    : BoxWidget(event, filter),
      mPoint1(event, filter, point1ID, false),
      mPoint2(event, filter, point2ID, false),
      mViewMode(viewMode) {
  // These are Pascal strings: the octal escape is the length byte, 21 here and 25 below, and must
  // change with the text.
  mPoint1.SetName(reinterpret_cast<const unsigned char*>("\025PixelChooser Top-Left"));
  mPoint2.SetName(reinterpret_cast<const unsigned char*>("\031PixelChooser Bottom-Right"));
}

void PCBoxWidget::GetBoxCorners(Vector2& c1, Vector2& c2, Vector2& c3, Vector2& c4) {
  const Vector2 p1 = mPoint1.GetValue(), p2 = mPoint2.GetValue();
  c1 = Layer2CompFrame(p1);
  // The mixed corners are formed in layer space and then converted one by one, so the drawn
  // outline follows the layer's transform.
  c2 = Layer2CompFrame(Vector2{p1.x, p2.y});
  c3 = Layer2CompFrame(Vector2{p2.x, p1.y});
  c4 = Layer2CompFrame(p2);
}

void PCBoxWidget::GetColors(Pix32& normal, Pix32& shadow) {
  AEOverlay::GetColors(normal, shadow);
  const Vector2 p1 = mPoint1.GetValue(), p2 = mPoint2.GetValue();
  // The box counts as crossed when the first point lies below or to the right of the second; equal
  // coordinates do not count.
  if (p1.x > p2.x || p1.y > p2.y) {
    normal.red = kCrossedColour.red;
    normal.green = kCrossedColour.green;
    normal.blue = kCrossedColour.blue;
  }
}

bool PCBoxWidget::OnMouseOver(int x, int y) {
  int state = CalcMouseOverStatus(x, y) ? mMouseOverState : kOutside;
  // Off the box, the corner handles still catch the mouse.
  if (state == kOutside) {
    if (mPoint1.CalcMouseOverStatus(x, y)) {
      state = kCorner0;
    } else if (mPoint2.CalcMouseOverStatus(x, y)) {
      state = kCorner3;
    }
  }
  if (state != mPCBoxMouseOverState) MarkHandled();
  mPCBoxMouseOverState = state;
  return state != kOutside;
}

bool PCBoxWidget::OnMouseDown(int x, int y) {
  // Calling OnMouseOver again refreshes the state that DragPoints later uses to tell which part
  // was grabbed.
  if (!OnMouseOver(x, y) || mEvent == nullptr) return false;
  mPoint1Orig = mPoint1.GetValue();
  mPoint2Orig = mPoint2.GetValue();
  PF_FixedPoint layer{};
  CompFrame2Layer(mInData, mEvent, x, y, &layer);
  PF_DoClickEventInfo& click = mEvent->u.do_click;
  click.continue_refcon[1] = layer.x;
  click.continue_refcon[2] = layer.y;
  click.send_drag = 1;
  MarkHandled();
  return true;
}

bool PCBoxWidget::DragPoints(int state, Vector2 p1, Vector2 p2, float dx, float dy, bool constrain,
                             Vector2& newP1, Vector2& newP2) {
  // Without Shift the opposite side moves the other way; with it, only the grabbed side.
  const auto mirrored = [constrain](Vector2 grabbedOrig, Vector2 otherOrig, float dv, float dh, Vector2& grabbed,
                                    Vector2& other) {
    grabbed = Moved(grabbedOrig, dv, dh);
    other = constrain ? otherOrig : Moved(otherOrig, -dv, -dh);
  };
  switch (state) {
    case kInside: {
      float dv = dy, dh = dx;
      // Shift keeps the larger movement only: dx 10 with dy 3 moves the box sideways, and a tie
      // keeps the vertical one.
      if (constrain) (std::fabs(dy) < std::fabs(dx) ? dv : dh) = 0.0f;
      newP1 = Moved(p1, dv, dh);
      newP2 = Moved(p2, dv, dh);
      return true;
    }
    case kMiddle01: mirrored(p1, p2, dy, 0.0f, newP1, newP2); return true;
    case kMiddle02: mirrored(p1, p2, 0.0f, dx, newP1, newP2); return true;
    case kCorner0: mirrored(p1, p2, dy, dx, newP1, newP2); return true;
    case kMiddle23: mirrored(p2, p1, dy, 0.0f, newP2, newP1); return true;
    case kMiddle13: mirrored(p2, p1, 0.0f, dx, newP2, newP1); return true;
    case kCorner3: mirrored(p2, p1, dy, dx, newP2, newP1); return true;
    // The two corners that take one coordinate from each point.
    case kCorner1:
      // This corner has its vertical position from the first point and its horizontal one from the
      // second. With dy 2 and dx 4, the first point moves by (2, -4) and the second by (-2, 4);
      // with Shift, by (2, 0) and (0, 4).
      newP1 = Moved(p1, dy, constrain ? 0.0f : -dx);
      newP2 = Moved(p2, constrain ? 0.0f : -dy, dx);
      return true;
    case kCorner2:
      newP1 = Moved(p1, constrain ? 0.0f : -dy, dx);
      newP2 = Moved(p2, dy, constrain ? 0.0f : -dx);
      return true;
    default: return false;
  }
}

bool PCBoxWidget::OnMouseMove(int x, int y) {
  if (mEvent == nullptr) return false;
  PF_DoClickEventInfo& click = mEvent->u.do_click;
  PF_FixedPoint layer{};
  CompFrame2Layer(mInData, mEvent, x, y, &layer);
  // Subtracting in 64 bits avoids overflow. The positions are 16.16 fixed point, so a difference
  // of 98304 is 1.5 pixels.
  const float dx = float(double(int64_t{layer.x} - int64_t{click.continue_refcon[1]}) / 65536.0);
  const float dy = float(double(int64_t{layer.y} - int64_t{click.continue_refcon[2]}) / 65536.0);
  const bool constrain = (click.modifiers & PF_Mod_SHIFT_KEY) != 0;
  Vector2 p1, p2;
  // On false, p1 and p2 have not been written, so the return must come before SetValue.
  if (!DragPoints(mPCBoxMouseOverState, mPoint1Orig, mPoint2Orig, dx, dy, constrain, p1, p2)) return false;
  mPoint1.SetValue(p1);
  mPoint2.SetValue(p2);
  MarkHandled();
  // Cleared only after the last position is stored, because DragPoints needs the state and the
  // starting points until then.
  if (click.last_time) {
    mPoint1Orig = mPoint2Orig = Vector2{};
    mPCBoxMouseOverState = 0;
    click.send_drag = 0;
    for (auto& word : click.continue_refcon) word = 0;
  }
  return true;
}

void PCBoxWidget::Draw() {
  // Hands the shared state to the base class before it draws, since this object may not have
  // handled the mouse event itself.
  mMouseOverState = mPCBoxMouseOverState;
  BoxWidget::Draw();
  if (mPCBoxMouseOverState != kOutside || (GetModifiers() & PF_Mod_SHIFT_KEY) != 0) {
    mPoint1.DrawLabel();
    mPoint2.DrawLabel();
  }
}
