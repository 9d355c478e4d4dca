/*
 * Plays the part of a composition window: it builds the events an effect would receive there and
 * answers the coordinate callbacks those events carry. Base gives each event the shared context, a
 * refcon pointing back to this object and the callbacks that have not been withdrawn; the static
 * callbacks use that refcon to count the call and map the point through the view. PlayGesture
 * strings such events into a whole mouse gesture and records what the receiver left in each.
 * Events borrow pointers into this object, so it must stay alive and in place while they are used.
 */
#include "testhost/CompWindowEvents.h"

#include <cmath>
#include <cstring>

#include "testhost/DrawRecorder.h"

namespace testhost {

namespace {

// value × 65536 truncated toward zero, saturated, NaN as 0.
PF_Fixed ToFixed(double value)
{
    const double scaled = value * 65536.0;
    // NaN is sorted out first because it would fail both range tests below and reach the cast.
    // Casting NaN or an out-of-range double to an integer is undefined. In range, 1.5 becomes
    // 98304.
    if (std::isnan(scaled)) {
        return 0;
    }
    if (scaled >= 2147483647.0) {
        return INT32_MAX;
    }
    if (scaled <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<PF_Fixed>(scaled);
}

double FromFixed(PF_Fixed value) { return value / 65536.0; }

// Scales each coordinate, then adds the shift, working in double between the two fixed-point
// conversions. A null point is skipped, though the callback has still counted the call and reports
// success.
void Map(PF_FixedPoint* point, double scaleX, double scaleY, double addX, double addY)
{
    if (point != nullptr) {
        point->x = ToFixed(FromFixed(point->x) * scaleX + addX);
        point->y = ToFixed(FromFixed(point->y) * scaleY + addY);
    }
}

CompWindowEvents* Self(void* refcon) { return static_cast<CompWindowEvents*>(refcon); }

} // namespace

CompWindowEvents::CompWindowEvents(DrawRecorder* recorder, CompView view) : mView(view)
{
    mContext.w_type = PF_Window_COMP;
    mContext.host_context = recorder;
}

// Affects events built afterwards, since Base reads the flags when it fills in the callbacks;
// events already made keep theirs.
void CompWindowEvents::Withdraw(Callback which) { mWithdrawn[which] = true; }

// The time arguments are ignored because the view does not change over time. At a downsample of
// 0.5, layer x 100 becomes 50.
PF_Err CompWindowEvents::LayerToComp(void* refcon, PF_ContextH, int32_t, uint32_t, PF_FixedPoint* point)
{
    CompWindowEvents* self = Self(refcon);
    ++self->mCalls[kLayerToComp];
    Map(point, self->mView.mDownsample, self->mView.mDownsample, 0.0, 0.0);
    return PF_Err_NONE;
}

PF_Err CompWindowEvents::CompToLayer(void* refcon, PF_ContextH, int32_t, uint32_t, PF_FixedPoint* point)
{
    CompWindowEvents* self = Self(refcon);
    ++self->mCalls[kCompToLayer];
    // The inverse of LayerToComp, apart from fixed-point truncation; the downsample must not be
    // zero.
    Map(point, 1.0 / self->mView.mDownsample, 1.0 / self->mView.mDownsample, 0.0, 0.0);
    return PF_Err_NONE;
}

PF_Err CompWindowEvents::SourceToFrame(void* refcon, PF_ContextH, PF_FixedPoint* point)
{
    CompWindowEvents* self = Self(refcon);
    ++self->mCalls[kSourceToFrame];
    // Zoom is applied before the pan, so the pan is in frame pixels: at zoom 2 and pan 10, 100
    // becomes 210.
    Map(point, self->mView.mZoom, self->mView.mZoom, self->mView.mPanX, self->mView.mPanY);
    return PF_Err_NONE;
}

PF_Err CompWindowEvents::FrameToSource(void* refcon, PF_ContextH, PF_FixedPoint* point)
{
    CompWindowEvents* self = Self(refcon);
    ++self->mCalls[kFrameToSource];
    const double zoom = self->mView.mZoom;
    // Solves frame = source * zoom + pan for the source. The pan is divided by the zoom because
    // Map adds after scaling: 210 / 2 - 10 / 2 = 100.
    Map(point, 1.0 / zoom, 1.0 / zoom, -self->mView.mPanX / zoom, -self->mView.mPanY / zoom);
    return PF_Err_NONE;
}

// Joins LayerToComp and SourceToFrame in one step and rounds to the nearest pixel. At downsample
// 0.5, zoom 2 and pan 10, layer x 100 lands on 110. It does not touch the call counts.
PF_Point CompWindowEvents::LayerToFrame(double x, double y) const
{
    const double scale = mView.mDownsample * mView.mZoom;
    return {static_cast<int32_t>(std::lround(x * scale + mView.mPanX)),
            static_cast<int32_t>(std::lround(y * scale + mView.mPanY))};
}

// The inverse of LayerToFrame without rounding, so a point sent through both may come back up to
// half a frame pixel off, divided by the scale.
void CompWindowEvents::FrameToLayer(double frameX, double frameY, double* x, double* y) const
{
    const double scale = mView.mDownsample * mView.mZoom;
    *x = (frameX - mView.mPanX) / scale;
    *y = (frameY - mView.mPanY) / scale;
}

PF_EventExtra CompWindowEvents::Base(PF_EventType type) const
{
    PF_EventExtra event{};
    event.contextH = const_cast<PF_Context*>(&mContext);
    event.e_type = type;
    event.cbs.refcon = const_cast<CompWindowEvents*>(this);
    // A withdrawn callback is a null pointer in the event, so the receiver has to test for it
    // before calling.
    event.cbs.layer_to_comp = mWithdrawn[kLayerToComp] ? nullptr : &LayerToComp;
    event.cbs.comp_to_layer = mWithdrawn[kCompToLayer] ? nullptr : &CompToLayer;
    event.cbs.source_to_frame = mWithdrawn[kSourceToFrame] ? nullptr : &SourceToFrame;
    event.cbs.frame_to_source = mWithdrawn[kFrameToSource] ? nullptr : &FrameToSource;
    return event;
}

PF_EventExtra CompWindowEvents::Draw() const
{
    PF_EventExtra event = Base(PF_Event_DRAW);
    // Spans the signed 16-bit range, so a receiver that draws only inside the update area leaves
    // out nothing within it.
    event.u.draw.update_rect = {-32768, -32768, 32767, 32767};
    return event;
}

PF_EventExtra CompWindowEvents::Click(PF_Point at, PF_Modifiers modifiers) const
{
    PF_EventExtra event = Base(PF_Event_DO_CLICK);
    event.u.do_click.screen_point = at;
    event.u.do_click.num_clicks = 1;
    event.u.do_click.modifiers = modifiers;
    return event;
}

PF_EventExtra CompWindowEvents::AdjustCursor(PF_Point at, PF_Modifiers modifiers) const
{
    PF_EventExtra event = Base(PF_Event_ADJUST_CURSOR);
    event.u.adjust_cursor.screen_point = at;
    event.u.adjust_cursor.modifiers = modifiers;
    return event;
}

PF_EventExtra CompWindowEvents::Idle() const { return Base(PF_Event_IDLE); }

std::vector<GestureStep> CompWindowEvents::PlayGesture(const Sender& send, const std::vector<PF_Point>& path,
                                                       PF_Modifiers modifiers) const
{
    std::vector<GestureStep> steps;
    // An empty path sends no events at all; the code below needs a first point.
    if (path.empty()) {
        return steps;
    }
    // Takes the event by reference, so it sees what the receiver wrote even though the event is
    // named before the send call in the argument list.
    const auto record = [&steps](const PF_EventExtra& event, PF_Err result) {
        GestureStep step;
        step.mType = event.e_type;
        step.mResult = result;
        step.mOutFlags = event.evt_out_flags;
        // u is a union, so the click fields may be read only for the event types that use them;
        // other steps keep their defaults.
        if (event.e_type == PF_Event_DO_CLICK || event.e_type == PF_Event_DRAG) {
            step.mLastTime = event.u.do_click.last_time != 0;
            step.mSendDrag = event.u.do_click.send_drag != 0;
            std::memcpy(step.mRefcon, event.u.do_click.continue_refcon, sizeof step.mRefcon);
        }
        steps.push_back(step);
    };
    PF_EventExtra hover = AdjustCursor(path.front(), modifiers);
    record(hover, send(hover));
    PF_EventExtra event = Click(path.front(), modifiers);
    record(event, send(event));
    const size_t last = path.size() - 1;
    // Dragging goes on only while the receiver keeps send_drag set. Three points give drags to
    // points 1 and 2, the second with last_time set. A single point still gives one drag, at point
    // 0 and marked last, so a plain click can finish too.
    for (size_t i = 1; i <= std::max<size_t>(last, 1) && event.u.do_click.send_drag != 0; ++i) {
        PF_EventExtra drag = Base(PF_Event_DRAG);
        // Copying the record hands continue_refcon and send_drag from the previous answer to the
        // next event.
        drag.u.do_click = event.u.do_click; // the host carries the click record on
        drag.u.do_click.screen_point = path[std::min(i, last)];
        drag.u.do_click.last_time = i >= last ? 1 : 0;
        // The drag becomes the current event before it is sent, so the loop condition reads this
        // answer next.
        event = drag;
        record(event, send(event));
    }
    // Idle and draw follow whether or not any drag was sent, so the final steps show the state
    // after the gesture.
    PF_EventExtra idle = Idle();
    record(idle, send(idle));
    PF_EventExtra draw = Draw();
    record(draw, send(draw));
    return steps;
}

} // namespace testhost
