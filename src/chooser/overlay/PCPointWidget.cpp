/*
 * Carries one point handle through hover, click and drag although the widget object is rebuilt for
 * each host event. Each handler first loads the class-wide state into the base widget and lets the
 * base do the work; hover and mouse-down then store the base's new state back for the next event.
 */
#include "chooser/overlay/PCPointWidget.h"

#include "chooser/AEPixelChooserFilter.h"
#include "platform/strings/PStrings.h"

int PCPointWidget::mPCPointMouseOverState = 0;
Vector2 PCPointWidget::mPCPointOrig{};

PCPointWidget::PCPointWidget(PF_EventExtra* event, AEPixelChooserFilter& filter, int point1ID, const char* name,
                             int viewMode)
    : ParamPointWidget(event, filter, point1ID, false), mViewMode(viewMode) {
  unsigned char pascal[64];
  C2PString63(name, pascal);
  SetName(pascal);
}

bool PCPointWidget::OnMouseOver(int x, int y) {
  SetMouseOverState(mPCPointMouseOverState);
  const bool over = PointWidget::OnMouseOver(x, y);
  mPCPointMouseOverState = mMouseOverState;
  return over;
}

bool PCPointWidget::OnMouseDown(int x, int y) {
  SetMouseOverState(mPCPointMouseOverState);
  const bool handled = PointWidget::OnMouseDown(x, y);
  mPCPointMouseOverState = mMouseOverState;
  // Stored only when the click is taken; OnMouseMove hands this origin back to the base on every
  // drag step.
  if (handled) mPCPointOrig = GetValue();
  return handled;
}

bool PCPointWidget::OnMouseMove(int x, int y) {
  SetMouseOverState(mPCPointMouseOverState);
  SetOrigPoint(mPCPointOrig);
  if (!PointWidget::OnMouseMove(x, y)) return false;
  PF_DoClickEventInfo& click = mEvent->u.do_click;
  // The last event of a drag clears the shared state and the click record, so nothing of this drag
  // reaches the next one.
  if (click.last_time) {
    mPCPointOrig = Vector2{};
    mPCPointMouseOverState = 0;
    click.send_drag = 0;
    for (auto& word : click.continue_refcon) word = 0;
  }
  // The host redraws the handle at its new place.
  MarkHandled();
  return true;
}

void PCPointWidget::Draw() {
  SetMouseOverState(mPCPointMouseOverState);
  PointWidget::Draw();
}
