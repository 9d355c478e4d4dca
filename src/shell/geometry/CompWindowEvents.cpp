// The composition-window event wrapper: the event is tested before anything is built from it.
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"

PF_Err FilterShell::HandleCompWindowEventWrapper(PF_EventExtra* event) {
  if (event == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (event->contextH == nullptr || event->contextH->w_type != PF_Window_COMP) return 0;
  if (event->e_type == PF_Event_DO_CLICK && event->u.do_click.send_drag) event->e_type = PF_Event_DRAG;
  const bool draw = event->e_type == PF_Event_DRAW;
  try {
    if (draw) SetupDrawContext();
    const auto overlay = GetShellHooks().compWindowOverlayEvent;
    const bool delivered = overlay != nullptr && overlay(*this, *event);
    const bool refreshes = event->e_type == PF_Event_IDLE || event->e_type == PF_Event_ADJUST_CURSOR;
    if (delivered && refreshes && (event->evt_out_flags & PF_EO_HANDLED_EVENT) != 0 && mOutData != nullptr) {
      mOutData->out_flags |= PF_OutFlag_REFRESH_UI;
    }
  } catch (...) {
    // An overlay failure never reaches the host.
  }
  if (draw) SetDownDrawContext();
  return 0;
}
