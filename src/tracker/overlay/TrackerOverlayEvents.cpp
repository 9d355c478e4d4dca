// The tracker filter base's composition-window events and the tracker pane's buttons.
#include "shell/common/HostIdentification.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "tracker/AETrackerControl.h"
#include "tracker/MotionTrackerAE.h"
#include "tracker/overlay/MotionTrackerOverlayWidget.h"

// The overlay root asks this before it calls HandleCompWindowEvent.
bool AEMotionTrackerFilter::HasCompWindowEventHandling() const { return HostSupportsCompWindowCustomUI(); }

// The handled answer is dropped here; callers such as the overlay root read the handled flag in
// the event instead.
PF_Err AEMotionTrackerFilter::HandleCompWindowEvent(PF_EventExtra* event) {
  bool handled = false;
  return HandleTrackerOverlay(&handled, event);
}

// A null handled pointer is allowed. Once a composition window in tracker view is confirmed, the
// answer is true whatever the event type and whether or not a box reacted.
PF_Err AEMotionTrackerFilter::HandleTrackerOverlay(bool* handled, PF_EventExtra* event) {
  bool ignored = false;
  bool& taken = handled != nullptr ? *handled : ignored;
  taken = false;
  if (!HasMotionTracker()) return 0;
  if (event == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (event->contextH == nullptr || event->contextH->w_type != PF_Window_COMP || !IsMotionTrackerViewMode()) return 0;
  taken = true;
  // A click that already has send_drag set continues a running drag. The type is changed in the
  // event itself, so code that reads it after this call sees a drag too.
  if (event->e_type == PF_Event_DO_CLICK && event->u.do_click.send_drag) event->e_type = PF_Event_DRAG;
  MotionTrackerOverlayWidget overlay(event, *this);
  switch (event->e_type) {
    case PF_Event_DO_CLICK: overlay.OnMouseDown(event->u.do_click.screen_point.h, event->u.do_click.screen_point.v); break;
    case PF_Event_DRAG: overlay.OnMouseMove(event->u.do_click.screen_point.h, event->u.do_click.screen_point.v); break;
    case PF_Event_DRAW:
      if ((event->evt_in_flags & PF_EI_DONT_DRAW) == 0) overlay.Draw();
      break;
    case PF_Event_ADJUST_CURSOR:
      overlay.OnMouseOver(event->u.adjust_cursor.screen_point.h, event->u.adjust_cursor.screen_point.v);
      // The overlay marks a hover event only when a state changed, so the interface is refreshed
      // on a change and not on each mouse movement.
      if ((event->evt_out_flags & PF_EO_HANDLED_EVENT) != 0 && GetOutData() != nullptr) {
        GetOutData()->out_flags |= PF_OutFlag_REFRESH_UI;
      }
      break;
    default: break;
  }
  return 0;
}

// The states are static, so a short-lived overlay is enough to clear them.
PF_Err AEMotionTrackerFilter::ClearAllMouseOverStates(PF_EventExtra* event) {
  if (IsMotionTrackerViewMode()) MotionTrackerOverlayWidget(event, *this).ClearMouseOverState();
  return 0;
}

bool AEMotionTrackerFilter::CustomControlEventFilter(PF_EventExtra& event, unsigned short control, bool* refresh,
                                                     AEControl* owner) {
  if (!HasMotionTracker()) return FilterShell3D::CustomControlEventFilter(event, control, refresh, owner);
  switch (control) {
    case AETrackerControl::kClearButton:
      RestoreMTSequenceData(false);
      // The null test comes first, so the dialog appears only when there is data to clear; an
      // answer of -1 leaves the data as it is.
      if (MotionTrackerAE* data = GetTrackerSequenceData(); data != nullptr && DoTrackerDialog(kMTTrackerDataReset) != -1) {
        data->ClearData();
        data->SetDirty();
        SetParamChanged();
      }
      return true;
    case AETrackerControl::kLoadButton:
      // refresh is written only after a successful load; otherwise the caller's value stands.
      if (LoadMotionTrackerData(nullptr) && refresh != nullptr) *refresh = true;
      return true;
    case AETrackerControl::kExportButton:
      // With a full-resolution height of 0 nothing is exported, but the button still counts as
      // handled.
      if (FullResPixelHeight(false) != 0) {
        RestoreMTSequenceData(true);
        if (MotionTrackerAE* data = GetTrackerSequenceData()) data->ExportTrackedData(nullptr);
      }
      return true;
    // Codes of buttons the pane no longer has.
    case '%':
    case '\'': return true;
    default: return FilterShell3D::CustomControlEventFilter(event, control, refresh, owner);
  }
}
