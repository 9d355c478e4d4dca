// Where a click on a wheel or slider lands: the pointer, except in After Effects 7 to CS3,
// whose release events carry a stale pointer, where the mouse-down point kept in
// continue_refcon[0] is used.
#pragma once

#include "shell/common/HostIdentification.h"
#include "shell/controls/ECWControl.h"

inline ShortPoint ClickSettingPoint(const PF_EventExtra& event) {
  const PF_Point p = xIsRunningAE7() && !xIsRunningAECS4()
                         ? UnpackRefconPoint(event.u.do_click.continue_refcon[kRefconClickPoint])
                         : event.u.do_click.screen_point;
  return {static_cast<int16_t>(p.v), static_cast<int16_t>(p.h)};
}
