/*
 * Builds zeroed window events for one parameter and plays mouse gestures through a caller's send
 * function. Each step is recorded after the module has handled the event, so it shows the module's
 * answers.
 */
#include "testhost/EffectWindowEvents.h"

#include <cstring>

namespace testhost {

EffectWindowEvents::EffectWindowEvents(PF_ParamIndex index, PF_LRect frame, PF_ContextH context)
    : mIndex(index), mFrame(frame), mContext(context)
{
}

PF_EventExtra EffectWindowEvents::Base(PF_EventType type) const
{
    PF_EventExtra event{};
    event.contextH = mContext;
    event.e_type = type;
    event.effect_win.index = mIndex;
    event.effect_win.area = PF_EA_CONTROL;
    event.effect_win.current_frame = mFrame;
    return event;
}

PF_EventExtra EffectWindowEvents::Draw(PF_EffectArea area) const
{
    PF_EventExtra event = Base(PF_Event_DRAW);
    event.effect_win.area = area;
    event.u.draw.update_rect = mFrame;
    return event;
}

PF_EventExtra EffectWindowEvents::Click(PF_Point at, int32_t clicks) const
{
    PF_EventExtra event = Base(PF_Event_DO_CLICK);
    event.u.do_click.screen_point = at;
    event.u.do_click.num_clicks = clicks;
    return event;
}

std::vector<GestureStep> EffectWindowEvents::PlayGesture(const Sender& send, const std::vector<PF_Point>& path,
                                                         int32_t clicks) const
{
    std::vector<GestureStep> steps;
    // Without a point there is nothing to press, so no event is sent.
    if (path.empty()) {
        return steps;
    }
    const auto record = [&steps](const PF_EventExtra& event, PF_Err result) {
        GestureStep step;
        step.mType = event.e_type;
        step.mLastTime = event.u.do_click.last_time != 0;
        step.mResult = result;
        step.mOutFlags = event.evt_out_flags;
        step.mSendDrag = event.u.do_click.send_drag != 0;
        std::memcpy(step.mRefcon, event.u.do_click.continue_refcon, sizeof step.mRefcon);
        steps.push_back(step);
    };
    PF_EventExtra event = Click(path.front(), clicks);
    record(event, send(event));
    const size_t last = path.size() - 1;
    // A single point still gets one drag, the release at the press point. With three points, i = 1
    // is a plain drag and i = 2 the release. If the module clears send_drag earlier, no release is
    // sent.
    for (size_t i = 1; i <= std::max<size_t>(last, 1) && event.u.do_click.send_drag != 0; ++i) {
        PF_EventExtra drag = Base(PF_Event_DRAG);
        // This also copies send_drag, so dragging goes on until the module clears it. The out
        // flags start again from zero.
        drag.u.do_click = event.u.do_click; // the host carries the click record on
        drag.u.do_click.screen_point = path[std::min(i, last)];
        drag.u.do_click.last_time = i >= last ? 1 : 0;
        event = drag;
        record(event, send(event));
    }
    return steps;
}

} // namespace testhost
