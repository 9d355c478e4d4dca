/*
 * Hit-tests the grips, then moves four point parameters together by the mouse's travel since the
 * press. The press saves the points through DragOrigin and the mouse's layer position in the click
 * record; the drag events read both back. The subclass supplies the storage behind GripState and
 * DragOrigin, which has to last from the press to the final drag event.
 */
#include "ui/GripDragOverlay.h"

#include <cmath>
#include <cstdio>

#include "platform/strings/PStrings.h"
#include "shell/common/HostIdentification.h"
#include "ui/PointWidget.h"

GripDragOverlay::GripDragOverlay(PF_EventExtra* event, FilterShell& shell, int position1, int position2,
                                 int position3, int position4)
    : AEOverlay(event, shell),
      mPosition1(event, shell, position1, false),
      mPosition2(event, shell, position2, false),
      mPosition3(event, shell, position3, false),
      mPosition4(event, shell, position4, false),
      mHitRadius(IsRunningPRM() ? 26 : 20) {}

GripDragOverlay::~GripDragOverlay() = default;

// k must be 0 to 3.
ParamPointWidget& GripDragOverlay::PositionWidget(int k) {
  ParamPointWidget* widgets[4] = {&mPosition1, &mPosition2, &mPosition3, &mPosition4};
  return *widgets[k];
}

bool GripDragOverlay::HitGrip(Vector2 p, int x, int y) {
  const Vector2 frame = Layer2CompFrame(p);
  int handleState = 0;
  int32_t& state = GripState();
  // The handle is tested first because it lies inside the ring's circle; otherwise a press on it
  // would start a group drag. With a hit radius of 20, a mouse 21 pixels away still hits the ring
  // and one 22 away misses.
  if (PointWidget::CalcMouseOverStatusHost(handleState, frame, x, y)) {
    state = kHandle;
  } else if (std::hypot(float(x) - frame.y, float(y) - frame.x) <= float(mHitRadius + 1)) {
    state = kRing;
  } else {
    state = kNothing;
  }
  return state != kNothing;
}

void GripDragOverlay::DrawGripLabels(const char* title, int dx, int dy) {
  unsigned char label[256];
  C2PString(title, label);
  DrawLabelGeneric(label, GetMouseLastX() + 7, GetMouseLastY() - 20);
  if (!GetIsDragging()) return;
  char moved[64];
  std::snprintf(moved, sizeof moved, "%d x %d", dx, dy);
  unsigned char number[256];
  C2PString("Delta: ", label);
  C2PString(moved, number);
  PStringConcat(label, number);
  DrawLabelGeneric(label, GetMouseLastX() + 7, GetMouseLastY() - 7);
}

bool GripDragOverlay::OnMouseOver(int x, int y) {
  const int32_t before = GripState();
  const bool over = CalcMouseOverStatus(x, y);
  if (GripState() != before) MarkHandled();
  return over;
}

bool GripDragOverlay::OnMouseDown(int x, int y) {
  CalcMouseOverStatus(x, y);
  if (GripState() != kRing || mEvent == nullptr) return false;
  for (int k = 0; k < 4; ++k) DragOrigin(k) = PositionWidget(k).GetValue();
  PF_FixedPoint layer{};
  CompFrame2Layer(mInData, mEvent, x, y, &layer);
  PF_DoClickEventInfo& click = mEvent->u.do_click;
  click.send_drag = 1;
  click.continue_refcon[0] = GripState();
  click.continue_refcon[1] = layer.x;
  click.continue_refcon[2] = layer.y;
  MarkHandled();
  return true;
}

bool GripDragOverlay::OnMouseMove(int x, int y) {
  if (GripState() != kRing || mEvent == nullptr) return false;
  PF_DoClickEventInfo& click = mEvent->u.do_click;
  PF_FixedPoint layer{};
  CompFrame2Layer(mInData, mEvent, x, y, &layer);
  // Layer positions are 16.16 fixed point, so a difference of 163840 is 2.5 pixels. Widening to 64
  // bits first keeps the subtraction from overflowing.
  float dx = float(double(int64_t{layer.x} - int64_t{click.continue_refcon[1]}) / 65536.0);
  float dy = float(double(int64_t{layer.y} - int64_t{click.continue_refcon[2]}) / 65536.0);
  if ((click.modifiers & PF_Mod_SHIFT_KEY) != 0) {
    if (std::fabs(dy) < std::fabs(dx)) {
      dy = 0.0f;
    } else {
      dx = 0.0f;
    }
  }
  // Adding the whole travel to the saved origin, not to the current value, keeps rounding errors
  // from building up over a drag. dy goes to x because points are vertical first.
  for (int k = 0; k < 4; ++k) PositionWidget(k).SetValue(Vector2{DragOrigin(k).x + dy, DragOrigin(k).y + dx});
  // Cleanup follows the write above, so the final position is stored before the origins are
  // zeroed.
  if (click.last_time) {
    for (int k = 0; k < 4; ++k) DragOrigin(k) = Vector2{};
    GripState() = kNothing;
    click.send_drag = 0;
    for (intptr_t& value : click.continue_refcon) value = 0;
  }
  MarkHandled();
  return true;
}
