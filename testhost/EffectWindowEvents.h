// Effect-control-window events as the host sends them for one parameter's area, and mouse
// gestures played the way the host plays them: a click, then drag events only while the
// module asks for them (send_drag), the last one marked as the release (last_time), with
// continue_refcon carried from each event to the next.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "aesdk/pf_event.h"

namespace testhost {

struct GestureStep {
  PF_EventType mType = PF_Event_DO_CLICK;
  bool mLastTime = false;
  PF_Err mResult = 0;
  int32_t mOutFlags = 0;
  bool mSendDrag = false;  // what the module answered
  intptr_t mRefcon[4] = {0, 0, 0, 0};
};

class EffectWindowEvents {
 public:
  // The parameter's host index and its area in window coordinates. Events carry context
  // (give a DrawRecorder's context for draw events that should record).
  EffectWindowEvents(PF_ParamIndex index, PF_LRect frame, PF_ContextH context);

  PF_EventExtra Draw(PF_EffectArea area = PF_EA_CONTROL) const;
  // A click at a window point (h, v) with the given click count.
  PF_EventExtra Click(PF_Point at, int32_t clicks = 1) const;
  // A point given relative to the area's top-left corner, in window coordinates.
  PF_Point InFrame(int32_t h, int32_t v) const { return {mFrame.left + h, mFrame.top + v}; }

  using Sender = std::function<PF_Err(PF_EventExtra&)>;
  // Presses at the first point, drags through the others and releases at the last (the
  // press point when there is only one). The drags stop when the module stops asking.
  std::vector<GestureStep> PlayGesture(const Sender& send, const std::vector<PF_Point>& path,
                                       int32_t clicks = 1) const;

  const PF_LRect& Frame() const { return mFrame; }

 private:
  PF_EventExtra Base(PF_EventType type) const;

  PF_ParamIndex mIndex;
  PF_LRect mFrame;
  PF_ContextH mContext;
};

} // namespace testhost
