#include "shell/curve/FreehandCurveControl.h"

#include "params/curve/CurveEdits.h"
#include "pixelops/blur/Noise2.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEDrawContext.h"
#include "shell/controls/ECWDragControl.h"
#include "shell/curve/FreehandCurveDrawing.h"
#include "shell/curve/FreehandCurveLayout.h"
#include "shell/curve/HostArbHandles.h"

using freehand::CurvePoint;

int32_t FreehandCurveControl::s_EditMode = freehand::kEditReplace;
int32_t FreehandCurveControl::s_MouseRelative = freehand::kStrokeUndecided;
GraphData FreehandCurveControl::mInitialGraphData;
uint32_t FreehandCurveControl::s_CurrentFreehandChoice = 0;
int32_t FreehandCurveControl::sRandomSeed = 0;

namespace {

bool InColumns(int32_t h) { return h >= freehand::kCurveLeft && h <= freehand::kCurveRight; }
bool InRows(int32_t v) { return v >= freehand::kCurveTop && v <= freehand::kCurveBottom; }

}  // namespace

FreehandCurveControl::FreehandCurveControl(long controlNumber, const char* name, uint32_t id, int32_t defaultShape,
                                           bool expanded)
    : AECustomControl(controlNumber, name, id), FreehandCurveData(defaultShape) {
  mParamDef.param_type = PF_Param_ARBITRARY_DATA;
  mNeedsArbitraryDataHost = true;
  mIsPictureSeparator = 1;
  SetControlSize(freehand::kControlWidth, freehand::kControlHeight);
  if (expanded) {
    mParamDef.flags &= ~PF_ParamFlag_START_COLLAPSED;
  } else {
    mParamDef.flags |= PF_ParamFlag_START_COLLAPSED;
  }
}

long FreehandCurveControl::Param_Setup() {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  PF_ArbitraryH handle = handles.New(kGraphDataFlatSize);
  if (handle != nullptr) {
    GraphData curve;
    curve.Init(GetDefaultShape());
    if (!StoreCurve(handles, handle, curve, true)) {
      handles.Dispose(handle);
      return PF_Err_OUT_OF_MEMORY;
    }
    RecordDefault(handle);
  }
  return AECustomControl::Param_Setup();
}

void FreehandCurveControl::RecordDefault(PF_ArbitraryH handle) {
  mParamDef.u.arb_d.dephault = handle;
  mParamDef.u.arb_d.id = static_cast<int16_t>(mHostIndex);
}

void FreehandCurveControl::InitializeSelf() {
  if (sSkipSlowUI || !HostSupportsEffectPaneCustomUI()) return;
  if (!mInitialized) {
    for (const freehand::CurveWidgetPlace& w : freehand::kCurveWidgets)
      AddDragControl(static_cast<uint16_t>(w.id), mOwner, ShortPoint{w.v, w.h}, w.picture, 1.0f);
  }
  mInitialized = true;
}

PF_ArbitraryH FreehandCurveControl::ValueHandle() {
  const PF_ParamDef* record = GetParamDef();
  return record != nullptr ? record->u.arb_d.value : nullptr;
}

template <typename Edit>
bool FreehandCurveControl::EditValue(Edit edit) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  PF_ArbitraryH value = ValueHandle();
  GraphData curve;
  if (!LoadCurve(handles, value, curve)) return false;
  if (!edit(curve)) return false;
  return StoreCurve(handles, value, curve, false);
}

long FreehandCurveControl::HandleArbitraryCallback() {
  if (mOwner == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  HostArbHandles handles(mOwner->GetInData());
  return ArbitraryCallbackDispatcher(mOwner->GetArbExtra(), handles);
}

void FreehandCurveControl::CopyGraphData(GraphData& curve) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  GraphData value;
  if (LoadCurve(handles, ValueHandle(), value)) {
    // The host's handle may hold what an older or damaged project left in it.
    value.Sanitize();
    std::copy(value.mData, value.mData + kGraphEntries, curve.mData);
  } else {
    std::fill(curve.mData, curve.mData + kGraphEntries, 1.0f);
  }
}

bool FreehandCurveControl::StoreGraphData(const GraphData& curve) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  return StoreCurve(handles, ValueHandle(), curve, false);
}

void FreehandCurveControl::UpdateControlValue(unsigned short widget, float value, bool mouseDown) {
  if (widget == freehand::kWidgetSoften) {
    SoftenCurve(value, mouseDown);
    return;
  }
  if (!mouseDown) return;
  switch (widget) {
    case freehand::kWidgetMirror:
      if (EditValue([](GraphData& c) { return freehand::MirrorCurve(c), true; })) MarkAsChanged();
      break;
    case freehand::kWidgetInvert:
      if (EditValue([](GraphData& c) { return freehand::InvertCurve(c), true; })) MarkAsChanged();
      break;
    case freehand::kWidgetNormalize: NormalizeCurve(); break;
    case freehand::kWidgetEditMode: s_EditMode = (s_EditMode + 1) % 2; break;
    case freehand::kWidgetAllOne: SetData(kCurveOne); break;
    case freehand::kWidgetAllZero: SetData(kCurveZero); break;
    case freehand::kWidgetRising: SetData(kCurveRising); break;
    case freehand::kWidgetFalling: SetData(kCurveFalling); break;
    case freehand::kWidgetNextShape: SetData(freehand::NextCycledShape(s_CurrentFreehandChoice++)); break;
    case freehand::kWidgetRandom: SetRandomData(); break;
    default: break;
  }
}

void FreehandCurveControl::SetData(int32_t kind) {
  if (EditValue([kind](GraphData& c) { return c.Init(kind), true; })) MarkAsChanged();
}

void FreehandCurveControl::SetRandomData() {
  const int32_t seed = ++sRandomSeed;
  if (EditValue([seed](GraphData& c) { return freehand::RandomCurve(c, seed, Noise2), true; })) MarkAsChanged();
}

void FreehandCurveControl::NormalizeCurve() {
  if (EditValue([](GraphData& c) { return freehand::NormalizeCurve(c); })) MarkAsChanged();
}

void FreehandCurveControl::SoftenCurve(float amount, bool start) {
  const bool edited = EditValue([amount, start](GraphData& c) {
    if (start) mInitialGraphData = c;
    freehand::SoftenCurve(c, mInitialGraphData, amount);
    return true;
  });
  if (edited) MarkAsChanged();
}

int32_t FreehandCurveControl::Write(Stream& stream) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  return WriteValue(stream, handles, ValueHandle());
}

int32_t FreehandCurveControl::Read(Stream& stream) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  const int32_t error = ReadValue(stream, handles, ValueHandle());
  if (error == 0) MarkAsChanged();
  return error;
}

bool FreehandCurveControl::Write(XML::Output& out) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  return WriteValueXml(out, static_cast<int32_t>(mParamID), handles, ValueHandle());
}

CurvePoint FreehandCurveControl::MouseInControl(PF_Point point) const {
  const ShortPoint p = PointToTLC(ShortPoint{static_cast<int16_t>(point.v), static_cast<int16_t>(point.h)});
  return CurvePoint{p.h, p.v};
}

void FreehandCurveControl::RememberMouse(PF_EventExtra& event) {
  event.u.do_click.continue_refcon[kRefconClickPoint] = PackRefconPoint(event.u.do_click.screen_point);
  event.u.do_click.continue_refcon[kRefconClickTime] = static_cast<intptr_t>(event.u.do_click.when);
}

long FreehandCurveControl::HandleEvent(PF_EventExtra* event) {
  if (event != nullptr && event->e_type == PF_Event_ADJUST_CURSOR && event->effect_win.area == PF_EA_CONTROL) {
    const CurvePoint m = MouseInControl(event->u.adjust_cursor.screen_point);
    if (InColumns(m.h) && InRows(m.v)) return HandleAdjustCursor(*event, m);
  }
  return AECustomControl::HandleEvent(event);
}

long FreehandCurveControl::HandleAdjustCursor(PF_EventExtra& event, CurvePoint m) {
  if (s_EditMode == freehand::kEditReplace) {
    event.u.adjust_cursor.set_cursor = PF_Cursor_CROSSHAIRS;
  } else {
    HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
    GraphData curve;
    float entry = 0.0f;
    const int32_t index = freehand::EntryOfPoint(m);
    if (index >= 0 && index <= kGraphGuard && LoadCurve(handles, ValueHandle(), curve)) entry = curve.mData[index];
    event.u.adjust_cursor.set_cursor = freehand::ValueOfPoint(m) < entry ? PF_Cursor_PEN_ADD : PF_Cursor_PEN_DELETE;
  }
  event.evt_out_flags |= PF_EO_HANDLED_EVENT;
  return 0;
}

long FreehandCurveControl::HandleClick(PF_EventExtra* event, bool* handled) {
  PF_DoClickEventInfo& click = event->u.do_click;
  RememberMouse(*event);
  bool refresh = false;  // this control runs no refresh hook
  if (click.num_clicks > 0) {
    if ((event->evt_out_flags & PF_EO_HANDLED_EVENT) != 0) return 0;
    if (click.last_time) {
      if (DoMouseUp(*event, &refresh)) {
        s_MouseRelative = freehand::kStrokeUndecided;
        return 0;
      }
    } else {
      s_MouseRelative = freehand::kStrokeUndecided;
      const bool taken = DoMouseDown(*event, &refresh);
      event->evt_out_flags |= PF_EO_NEVER_UPDATE;
      if (taken) return 0;
    }
  }
  const CurvePoint m = MouseInControl(click.screen_point);
  if (InColumns(m.h) || InRows(m.v)) {
    click.send_drag = true;
    if (handled != nullptr) *handled = true;
  }
  return 0;
}

long FreehandCurveControl::HandleDrag(PF_EventExtra* event, bool* handled) {
  PF_DoClickEventInfo& drag = event->u.drag;
  bool refresh = false;
  const bool taken = DoMouseDrag(*event, &refresh);
  if (drag.last_time) {
    PF_OutData* out = mOwner != nullptr ? mOwner->GetOutData() : nullptr;
    if (out != nullptr) out->out_flags |= PF_OutFlag_FORCE_RERENDER;
  } else {
    event->evt_out_flags |= PF_EO_NEVER_UPDATE;
  }
  if (taken) return 0;
  const CurvePoint current = MouseInControl(drag.screen_point);
  const CurvePoint previous = MouseInControl(UnpackRefconPoint(drag.continue_refcon[kRefconClickPoint]));
  if (handled != nullptr) *handled = true;
  RememberMouse(*event);
  if (!InColumns(current.h) && !InColumns(previous.h)) return 0;
  freehand::StrokeState state{s_EditMode, s_MouseRelative};
  const bool stored = EditValue(
      [&](GraphData& c) { return freehand::UpdateGraphDataFromMotion(c, previous, current, state); });
  s_MouseRelative = state.mouseRelative;
  if (stored) MarkAsChanged();
  return 0;
}

long FreehandCurveControl::DrawCustomControl(PF_EventExtra* event, bool* handled) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  GraphData curve;
  if (event == nullptr || !LoadCurve(handles, ValueHandle(), curve)) return 0;
  const RGBColor background = IsRunningPRMCS3() ? kPremiereControlGrey : HostBackgroundColour();
  AEDrawContext* context = mOwner != nullptr ? mOwner->GetDrawContext() : nullptr;
  if (handled != nullptr) *handled = true;
  if (context == nullptr) return 0;  // nothing to draw into, and no error for the host
  const PF_LRect& frame = event->effect_win.current_frame;
  DrawCleanBackground({static_cast<int16_t>(frame.top), static_cast<int16_t>(frame.left),
                       static_cast<int16_t>(frame.bottom), static_cast<int16_t>(frame.right)},
                      background, kControlFrameGrey);
  freehand::DrawCurveArea(curve, background, *context);
  for (int i = 0; i < GetWidgetCount(); ++i) {
    if (GetWidget(i)->GetWidgetID() == freehand::kWidgetEditMode)
      static_cast<ECWDragControl*>(GetWidget(i))->ChangeResID(freehand::EditModePicture(s_EditMode));
  }
  DrawWidgets(event);
  return 0;
}
