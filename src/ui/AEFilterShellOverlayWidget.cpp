/*
 * Decides which overlay part gets a composition-window event. RunFilterShellOverlay builds the
 * root, lets the filter adjust it and calls Dispatch, which stores the modifier keys and picks the
 * method. Each mouse method offers the event to the parts in turn and, if none takes it, to the
 * filter's own handler. That handler answers through the event's handled flag, so OwnHandlerMarks
 * isolates its mark. A dragging flag set on mouse down holds the hover still until the last drag
 * event.
 */
#include "ui/AEFilterShellOverlayWidget.h"

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "ui/AEFilterShellAllPointsWidget.h"
#include "ui/ContainerOverlay.h"
#include "ui/RotationWidget.h"
#include "ui/ScaleableOvalWidget.h"
#include "ui/XYCircleWidget.h"
#include "ui/XYMasterOverlay.h"
#include "ui/spot/SpotShapeOverlayWidget.h"

int AEFilterShellOverlayWidget::mModifierKeys = 0;

AEFilterShellOverlayWidget::AEFilterShellOverlayWidget(PF_EventExtra* event, FilterShell& shell)
    : AEOverlay(event, shell),
      mSplitScreen(event, shell),
      mAllPoints(std::make_unique<AEFilterShellAllPointsWidget>(event, shell)),
      mGenericWidgets(std::make_unique<ContainerOverlay>(event, shell)) {
  // Registration comes last because the filter fills the container, which has to exist by then.
  shell.RegisterGenericWidgets(event, *mGenericWidgets);
}

AEFilterShellOverlayWidget::~AEFilterShellOverlayWidget() = default;

bool AEFilterShellOverlayWidget::HasSplitScreen() const { return mShell.HasSplitScreen() || mShell.HasSplitScreenAuto(); }

bool AEFilterShellOverlayWidget::InTrackerView() const { return mShell.IsMotionTrackerViewMode(); }

bool AEFilterShellOverlayWidget::HandledMark() const {
  return mEvent != nullptr && (mEvent->evt_out_flags & PF_EO_HANDLED_EVENT) != 0;
}

bool AEFilterShellOverlayWidget::OwnHandlerMarks() {
  if (mEvent == nullptr) return false;
  // Only the handler's own mark counts: a hover the parts dropped on the way marks too.
  const int32_t before = mEvent->evt_out_flags & PF_EO_HANDLED_EVENT;
  // The flag is cleared for the call and the earlier mark is added back afterwards. If a part had
  // marked the event and the handler does nothing, the answer is false but the event still leaves
  // marked.
  mEvent->evt_out_flags &= ~PF_EO_HANDLED_EVENT;
  mShell.HandleCompWindowEvent(mEvent);
  const bool marked = HandledMark();
  mEvent->evt_out_flags |= before;
  return marked;
}

void AEFilterShellOverlayWidget::RemovePointParam(int id) { mAllPoints->RemovePointParam(id); }

// Unlike ClearMouseOverState, leaves the divider alone when the filter has none.
void AEFilterShellOverlayWidget::ClearPartsHover() {
  if (HasSplitScreen()) mSplitScreen.ClearMouseOverState();
  mGenericWidgets->ClearMouseOverState();
}

void AEFilterShellOverlayWidget::ClearMouseOverState() {
  mSplitScreen.ClearMouseOverState();
  mGenericWidgets->ClearMouseOverState();
}

bool AEFilterShellOverlayWidget::OnMouseOver(int x, int y) {
  // During a drag the hover must not change, since the next drag event uses it to find what is
  // being moved.
  if (GetIsDragging()) return true;
  SetMouseLast(x, y);
  bool taken = false;
  if (mAllPoints->OnMouseOver(x, y)) {
    // One part at a time is lit: the part that takes the mouse clears the hover of those asked
    // after it.
    ClearPartsHover();
    taken = true;
  } else if (HasSplitScreen() && !InTrackerView() && mSplitScreen.OnMouseOver(x, y)) {
    mGenericWidgets->ClearMouseOverState();
    taken = true;
  } else if (!InTrackerView()) {
    taken = mGenericWidgets->OnMouseOver(x, y);
  }
  if (!mShell.HasCompWindowEventHandling()) return taken;
  if (taken) {
    // The filter's own handler is not run when a part has the mouse, so its old hover has to be
    // cleared explicitly.
    mShell.ClearAllMouseOverStates(mEvent);
    return true;
  }
  return OwnHandlerMarks();
}

bool AEFilterShellOverlayWidget::OnMouseDown(int x, int y) {
  SetMouseLast(x, y);
  SetMouseDown(x, y);
  if (GetIsDragging()) {
    // The release of the last drag never came: start from nothing.
    SetIsDragging(false);
    mShell.ClearAllMouseOverStates(mEvent);
    ClearPartsHover();
    // A leftover send_drag would make the tracker's handler treat this new click as the
    // continuation of a drag.
    if (mEvent != nullptr) mEvent->u.do_click.send_drag = 0;
  }
  bool taken = mAllPoints->OnMouseDown(x, y);
  if (taken && IsRunningPRM()) {
    // Premiere moves points itself.
    SetIsDragging(false);
    // The point handle has just asked for drag events; that request is withdrawn and the click is
    // reported as not taken.
    if (mEvent != nullptr) mEvent->u.do_click.send_drag = 0;
    return false;
  }
  if (!taken && HasSplitScreen() && !InTrackerView()) taken = mSplitScreen.OnMouseDown(x, y);
  if (!taken && !InTrackerView()) taken = mGenericWidgets->OnMouseDown(x, y);
  if (!taken && mShell.HasCompWindowEventHandling()) {
    // The handler's mark is the only sign that it wants the click; without it no drag starts.
    if (!OwnHandlerMarks()) return false;
    SetIsDragging(true);
    return true;
  }
  if (HandledMark()) SetIsDragging(true);
  return taken;
}

bool AEFilterShellOverlayWidget::OnMouseMove(int x, int y) {
  SetMouseLast(x, y);
  // In these hosts a move counts only after a mouse down that started a drag. Points in Premiere
  // never set the flag, so their moves stop here.
  if ((IsRunningPRM() || IsRunningAVX()) && !GetIsDragging()) return false;
  bool taken = mAllPoints->OnMouseMove(x, y);
  if (!taken && HasSplitScreen() && !InTrackerView()) taken = mSplitScreen.OnMouseMove(x, y);
  if (!taken && !InTrackerView()) taken = mGenericWidgets->OnMouseMove(x, y);
  if (!taken && mShell.HasCompWindowEventHandling()) {
    taken = OwnHandlerMarks();
  }
  // The flag falls only with the last event of a drag that something took; OnMouseDown cleans up
  // if that event never arrives.
  if (taken && mEvent != nullptr && mEvent->u.do_click.last_time) SetIsDragging(false);
  return taken;
}

// The two early returns leave mModifierKeys untouched, so a key change during such an event is
// still noticed at a later idle event.
bool AEFilterShellOverlayWidget::OnIdle(int x, int y) {
  if (mAllPoints->OnIdle(x, y)) return true;
  if (mShell.HasCompWindowEventHandling()) {
    if (OwnHandlerMarks()) return true;
  }
  if (GetModifiers() == mModifierKeys) return false;
  // Labels appear or vanish with the shift key: the host must redraw.
  mModifierKeys = GetModifiers();
  MarkHandled();
  return true;
}

void AEFilterShellOverlayWidget::Draw() {
  // The filter's handler draws first and the points last, so the points lie on top. In the tracker
  // view only these two draw.
  if (mShell.HasCompWindowEventHandling()) mShell.HandleCompWindowEvent(mEvent);
  if (!InTrackerView()) {
    mGenericWidgets->Draw();
    if (HasSplitScreen()) mSplitScreen.Draw();
  }
  mAllPoints->Draw();
}

namespace {

// The modifiers are stored before the root is called, so its parts see the keys of this event, and
// OnIdle can later compare them with the last ones it saw.
bool Dispatch(AEFilterShellOverlayWidget& root, PF_EventExtra& event) {
  switch (event.e_type) {
    case PF_Event_DO_CLICK:
      AEOverlay::AEO_SetModifiers(event.u.do_click.modifiers);
      return root.OnMouseDown(event.u.do_click.screen_point.h, event.u.do_click.screen_point.v);
    case PF_Event_DRAG:
      AEOverlay::AEO_SetModifiers(event.u.do_click.modifiers);
      return root.OnMouseMove(event.u.do_click.screen_point.h, event.u.do_click.screen_point.v);
    case PF_Event_DRAW:
      // The host asked for no drawing, so the event is reported as not taken.
      if ((event.evt_in_flags & PF_EI_DONT_DRAW) != 0) return false;
      root.Draw();
      return true;
    // Idle events carry no mouse or keys: the last ones seen stand.
    case PF_Event_IDLE: return root.OnIdle(root.GetMouseLastX(), root.GetMouseLastY());
    case PF_Event_ADJUST_CURSOR:
      AEOverlay::AEO_SetModifiers(event.u.adjust_cursor.modifiers);
      return root.OnMouseOver(event.u.adjust_cursor.screen_point.h, event.u.adjust_cursor.screen_point.v);
    default: return false;
  }
}

}  // namespace

bool RunFilterShellOverlay(FilterShell& shell, PF_EventExtra& event) {
  AEFilterShellOverlayWidget root(&event, shell);
  // Must come before Dispatch: a point the filter removes here can then neither take the mouse nor
  // be drawn.
  shell.CustomFilterShellOverlayWidgetAdjust(root);
  const bool taken = Dispatch(root, event);
  // A hover that ends also asks for a redraw: the mark counts as much as the answer.
  return taken || (event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0;
}

// Identifiers and indexes go back to -1, states to 0 or kNothing, and starting values to zero. A
// widget that gains static state needs a line here, or its values outlive this reset.
void ResetOverlayClassState() {
  AEOverlay::ResetClassState();
  SplitScreenOverlay::mSplitScreenMouseOverState = 0;
  AEFilterShellOverlayWidget::mModifierKeys = 0;
  AEFilterShellAllPointsWidget::mMouseOverParamID = -1;
  AEFilterShellAllPointsWidget::mMouseOverState = 0;
  AEFilterShellAllPointsWidget::mPointOrig = Vector2{};
  ContainerOverlay::mActiveWidget = -1;
  ContainerOverlay::mMouseOverState = 0;
  XYMasterOverlay::mMouseOverState = 0;
  XYCircleWidget::mScaleOrig = XYCircleWidget::mInitDistanceToLayerCenter =
      XYCircleWidget::mInitTangentPointLayerCenter = 0.0f;
  ScaleableOvalWidget::mMasterValOrig = ScaleableOvalWidget::mValXOrig = ScaleableOvalWidget::mValYOrig = 0.0f;
  ScaleableOvalWidget::mInitialScaleRatio = ScaleableOvalWidget::mInitialXHalfAxis =
      ScaleableOvalWidget::mInitialYHalfAxis = 0.0f;
  RotationWidget::mMouseOverState = 0;
  RotationWidget::mRotationOrig = RotationWidget::mMouseAngleOrig = RotationWidget::mMouseAnglePrev = 0.0f;
  SpotShapeOverlayWidget::mSpotShapeMouseOverState = SpotShapeOverlayWidget::kNothing;
  SpotShapeOverlayWidget::mPoint1Orig = SpotShapeOverlayWidget::mPoint2Orig = SpotShapeOverlayWidget::mPoint3Orig =
      SpotShapeOverlayWidget::mPoint4Orig = Vector2{};
}
