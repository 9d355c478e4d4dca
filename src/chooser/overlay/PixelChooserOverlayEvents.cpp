// The chooser filter base's composition-window operations: which events its region widgets
// take, which go on to the tracker's overlay, and the point parameters the generic point
// handles leave to the chooser.
#include "chooser/AEPixelChooserFilter.h"
#include "chooser/overlay/PixelChooserOverlayWidget.h"
#include "params/KeyFrame.h"
#include "shell/common/HostIdentification.h"
#include "ui/AEFilterShellOverlayWidget.h"

using namespace pixelchooser;

namespace {

constexpr int kSpaceBar = 49;

struct OverlaySettings {
  int viewMode = 0;
  bool showShapeWidget = false;
};

// The view mode and "Show Shape Widget" of the frame settings. Until the frame settings write
// their record (they always write the checkbox), both are read from the controls the same way.
OverlaySettings ReadOverlaySettings(AEPixelChooserFilter& filter) {
  KeyFrame settings(filter.GetHost());
  filter.StuffPixelChooserParmsInKeyframe(settings);
  OverlaySettings read;
  if (settings.GetParameterUsed(kShowShapeWidgetID)) {
    read.viewMode = settings.GetParamValue(kViewModeID).Int();
    read.showShapeWidget = settings.GetParamValue(kShowShapeWidgetID).Int() != 0;
    return read;
  }
  filter.InitOldEnums();
  const int64_t viewMode = filter.GetRoleControl(kRoleViewMode);
  // A stand-alone chooser leaves its view mode out of the settings.
  if (viewMode != -1 && !filter.IsStandAlonePC()) read.viewMode = filter.GetPopupSelection(long(viewMode));
  const int64_t show = filter.GetRoleControl(kRoleShowShapeWidget);
  read.showShapeWidget = show != -1 && filter.IsChecked(long(show));
  return read;
}

bool WidgetsShown(const AEPixelChooserFilter& filter, const OverlaySettings& settings) {
  return (settings.viewMode != 0 || filter.IsStandAlonePC()) && settings.showShapeWidget;
}

}  // namespace

bool AEPixelChooserFilter::IsPCOverlayActive() {
  if (!HasPixelChooserUI() || IsMotionTrackerViewMode()) return false;
  return WidgetsShown(*this, ReadOverlaySettings(*this));
}

bool AEPixelChooserFilter::CustomFilterShellOverlayWidgetAdjust(AEFilterShellOverlayWidget& widget) {
  // Premiere Pro moves points itself: there the generic handles keep them while the chooser's
  // widgets are hidden.
  if (!IsRunningPRM() || IsPCOverlayActive()) {
    const bool current = UsesNewPCScheme();
    widget.RemovePointParam(int(current ? kRoleIds[kRolePoint1].current : kRoleIds[kRolePoint1].old));
    widget.RemovePointParam(int(current ? kRoleIds[kRolePoint2].current : kRoleIds[kRolePoint2].old));
  }
  return false;
}

PF_Err AEPixelChooserFilter::HandleCompWindowEvent(PF_EventExtra* event) { return HandlePixelChooserOverlay(event); }

PF_Err AEPixelChooserFilter::HandlePixelChooserOverlay(PF_EventExtra* event) {
  if (event == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (!HasPixelChooserUI()) return AEMotionTrackerFilter::HandleCompWindowEvent(event);
  if (event->contextH == nullptr || event->contextH->w_type != PF_Window_COMP) return 0;
  if (IsMotionTrackerViewMode()) return AEMotionTrackerFilter::HandleCompWindowEvent(event);
  const OverlaySettings settings = ReadOverlaySettings(*this);
  if (!WidgetsShown(*this, settings)) return AEMotionTrackerFilter::HandleCompWindowEvent(event);

  if (event->e_type == PF_Event_DO_CLICK && event->u.do_click.send_drag) event->e_type = PF_Event_DRAG;
  PixelChooserOverlayWidget overlay(event, *this, settings.viewMode);
  // Holding the space bar pans the view in these hosts: the widgets keep out of it.
  const bool panning = (xIsRunningAE5() || IsRunningPRMCS3()) && AEOverlay::IsKeyPressed(kSpaceBar);
  switch (event->e_type) {
    case PF_Event_DO_CLICK:
      if (!panning) overlay.OnMouseDown(event->u.do_click.screen_point.h, event->u.do_click.screen_point.v);
      break;
    case PF_Event_DRAG: overlay.OnMouseMove(event->u.do_click.screen_point.h, event->u.do_click.screen_point.v); break;
    case PF_Event_DRAW:
      if ((event->evt_in_flags & PF_EI_DONT_DRAW) == 0) overlay.Draw();
      break;
    case PF_Event_ADJUST_CURSOR:
      if (panning) break;
      overlay.OnMouseOver(event->u.adjust_cursor.screen_point.h, event->u.adjust_cursor.screen_point.v);
      if ((event->evt_out_flags & PF_EO_HANDLED_EVENT) != 0 && GetOutData() != nullptr) {
        GetOutData()->out_flags |= PF_OutFlag_REFRESH_UI;
      }
      break;
    default: break;
  }
  return 0;
}

PF_Err AEPixelChooserFilter::ClearPixelChooserOverlayStates(PF_EventExtra* event) {
  return AEPixelChooserFilter::ClearAllMouseOverStates(event);
}

PF_Err AEPixelChooserFilter::ClearAllMouseOverStates(PF_EventExtra* event) {
  const PF_Err result = AEMotionTrackerFilter::ClearAllMouseOverStates(event);
  PixelChooserOverlayWidget(event, *this, 0).ClearMouseOverState();
  return result;
}
