// Composition-window events as the host sends them over a layer: the window context (which
// leads a draw event to a DrawRecorder), the four coordinate callbacks of PF_EventCallbacks
// as one affine view (downsample, zoom, pan), each of which can be withdrawn, and gestures
// in the host's order: adjust cursor, click, drags while the module asks for them (the last
// marked as the release) with continue_refcon carried on, idle, then a draw.
//
//   comp  = layer * downsample                 (layer_to_comp, comp_to_layer back)
//   frame = comp * zoom + pan                  (source_to_frame, frame_to_source back)
//
// Points are 16.16 fixed; results that leave the 32-bit range saturate.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "aesdk/pf_event.h"
#include "testhost/EffectWindowEvents.h"

namespace testhost {

class DrawRecorder;

struct CompView {
    double mDownsample = 1.0;
    double mZoom = 1.0;
    double mPanX = 0.0;
    double mPanY = 0.0;
};

class CompWindowEvents {
public:
    enum Callback { kLayerToComp, kCompToLayer, kSourceToFrame, kFrameToSource };

    // Draw events record into recorder when one is given.
    explicit CompWindowEvents(DrawRecorder* recorder = nullptr, CompView view = {});
    CompWindowEvents(const CompWindowEvents&) = delete;
    CompWindowEvents& operator=(const CompWindowEvents&) = delete;

    void SetView(const CompView& view) { mView = view; }
    const CompView& View() const { return mView; }
    // Later events carry a null pointer for this callback.
    void Withdraw(Callback which);
    // Later events carry another window type in their context (the layer window: 1).
    void SetWindowType(PF_WindowType type) { mContext.w_type = type; }

    PF_EventExtra Draw() const;
    PF_EventExtra Click(PF_Point at, PF_Modifiers modifiers = PF_Mod_NONE) const;
    PF_EventExtra AdjustCursor(PF_Point at, PF_Modifiers modifiers = PF_Mod_NONE) const;
    PF_EventExtra Idle() const;

    // The view's maps in doubles, for tests.
    PF_Point LayerToFrame(double x, double y) const;
    void FrameToLayer(double frameX, double frameY, double* x, double* y) const;

    using Sender = std::function<PF_Err(PF_EventExtra&)>;
    // Hover and press at the first point, drag through the others, release at the last (the
    // press point when there is only one), then idle and draw. Drags stop when the module
    // stops asking for them.
    std::vector<GestureStep> PlayGesture(const Sender& send, const std::vector<PF_Point>& path,
                                         PF_Modifiers modifiers = PF_Mod_NONE) const;

    // Callback calls so far, by kind.
    int Calls(Callback which) const { return mCalls[which]; }

private:
    PF_EventExtra Base(PF_EventType type) const;
    static PF_Err LayerToComp(void* refcon, PF_ContextH, int32_t, uint32_t, PF_FixedPoint* point);
    static PF_Err CompToLayer(void* refcon, PF_ContextH, int32_t, uint32_t, PF_FixedPoint* point);
    static PF_Err SourceToFrame(void* refcon, PF_ContextH, PF_FixedPoint* point);
    static PF_Err FrameToSource(void* refcon, PF_ContextH, PF_FixedPoint* point);

    PF_Context mContext{};
    CompView mView;
    bool mWithdrawn[4] = {false, false, false, false};
    mutable int mCalls[4] = {0, 0, 0, 0};
};

} // namespace testhost
