#include "shell/curve/FreehandCurveControl.h"

#include <algorithm>
#include <limits>

#include "params/curve/CurveEdits.h"
#include "pixelops/blur/Noise2.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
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

// A mouse position kept between a click and its drags: v * 65536 + h.
intptr_t PackPoint(PF_Point p) {
  const auto h = std::clamp<int32_t>(p.h, INT16_MIN, INT16_MAX);
  const auto v = std::clamp<int32_t>(p.v, INT16_MIN, INT16_MAX);
  return static_cast<intptr_t>(v) * 65536 + h;
}

PF_Point UnpackPoint(intptr_t packed) {
  const auto h = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uintptr_t>(packed) & 0xFFFFu));
  return PF_Point{h, static_cast<int32_t>((packed - h) / 65536)};
}

}  // namespace

FreehandCurveControl::FreehandCurveControl(long controlNumber, const char* name, uint32_t id, int32_t defaultShape,
                                           bool expanded)
    : AEControl(controlNumber, name, id, kNoParamID), FreehandCurveData(defaultShape) {
  mParamDef.param_type = PF_Param_ARBITRARY_DATA;
  mNeedsArbitraryDataHost = true;
  mIsPictureSeparator = 1;
  mParamDef.ui_width = freehand::kControlWidth;
  mParamDef.ui_height = freehand::kControlHeight;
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
  mParamDef.param_type = PF_Param_ARBITRARY_DATA;
  mParamDef.ui_flags |= PF_PUI_CONTROL;
  mParamDef.ui_width = freehand::kControlWidth;
  mParamDef.ui_height = freehand::kControlHeight;
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

void FreehandCurveControl::RecordDefault(PF_ArbitraryH handle) {
  mParamDef.u.arb_d.dephault = handle;
  mParamDef.u.arb_d.id = static_cast<int16_t>(mHostIndex);
}

void FreehandCurveControl::InitializeSelf() {
  if (sSkipSlowUI || !HostSupportsEffectPaneCustomUI()) return;
  if (!mInitialized) AddActionWidgets();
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

void FreehandCurveControl::UpdateControlValue(int32_t widget, float value, bool mouseDown) {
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

int16_t FreehandCurveControl::EditModePicture() const { return freehand::EditModePicture(s_EditMode); }

RGBColor FreehandCurveControl::BackgroundColour() { return RGBColor{0, 0, 0}; }

CurvePoint FreehandCurveControl::MouseInControl(const PF_EventExtra& event, PF_Point point) const {
  const PF_LRect& frame = event.effect_win.current_frame;
  auto relative = [](int64_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(a - b, INT32_MIN, INT32_MAX));
  };
  return CurvePoint{relative(point.h, frame.left), relative(point.v, frame.top)};
}

void FreehandCurveControl::RememberMouse(PF_EventExtra& event) {
  event.u.do_click.continue_refcon[0] = PackPoint(event.u.do_click.screen_point);
  event.u.do_click.continue_refcon[1] = static_cast<intptr_t>(event.u.do_click.when);
}

long FreehandCurveControl::HandleEvent(PF_EventExtra* event) {
  if (event == nullptr) return 0;
  switch (event->e_type) {
    case PF_Event_ADJUST_CURSOR: {
      const CurvePoint m = MouseInControl(*event, event->u.adjust_cursor.screen_point);
      if (event->effect_win.area == PF_EA_CONTROL && InColumns(m.h) && InRows(m.v)) return HandleAdjustCursor(*event);
      break;
    }
    case PF_Event_DO_CLICK: return HandleClick(*event);
    case PF_Event_DRAG: return HandleDrag(*event);
    case PF_Event_DRAW: return DrawCustomControl(*event, GetPainter(*event));
    default: break;
  }
  return AEControl::HandleEvent(event);
}

long FreehandCurveControl::HandleAdjustCursor(PF_EventExtra& event) {
  const CurvePoint m = MouseInControl(event, event.u.adjust_cursor.screen_point);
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

long FreehandCurveControl::HandleClick(PF_EventExtra& event) {
  PF_DoClickEventInfo& click = event.u.do_click;
  RememberMouse(event);
  if (click.num_clicks > 0) {
    if ((event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0) return 0;
    if (click.last_time) {
      if (OfferWidgets(event, WidgetEvent::kMouseUp)) {
        s_MouseRelative = freehand::kStrokeUndecided;
        return 0;
      }
    } else {
      s_MouseRelative = freehand::kStrokeUndecided;
      const bool taken = OfferWidgets(event, WidgetEvent::kMouseDown);
      event.evt_out_flags |= PF_EO_NEVER_UPDATE;
      if (taken) return 0;
    }
  }
  const CurvePoint m = MouseInControl(event, click.screen_point);
  if (InColumns(m.h) || InRows(m.v)) {
    click.send_drag = true;
    event.evt_out_flags |= PF_EO_HANDLED_EVENT;
  }
  return 0;
}

long FreehandCurveControl::HandleDrag(PF_EventExtra& event) {
  PF_DoClickEventInfo& drag = event.u.drag;
  const bool taken = OfferWidgets(event, WidgetEvent::kDrag);
  if (drag.last_time) {
    PF_OutData* out = mOwner != nullptr ? mOwner->GetOutData() : nullptr;
    if (out != nullptr) out->out_flags |= PF_OutFlag_FORCE_RERENDER;
  } else {
    event.evt_out_flags |= PF_EO_NEVER_UPDATE;
  }
  if (taken) return 0;
  const CurvePoint current = MouseInControl(event, drag.screen_point);
  const CurvePoint previous = MouseInControl(event, UnpackPoint(drag.continue_refcon[0]));
  event.evt_out_flags |= PF_EO_HANDLED_EVENT;
  RememberMouse(event);
  if (!InColumns(current.h) && !InColumns(previous.h)) return 0;
  freehand::StrokeState state{s_EditMode, s_MouseRelative};
  const bool stored = EditValue(
      [&](GraphData& c) { return freehand::UpdateGraphDataFromMotion(c, previous, current, state); });
  s_MouseRelative = state.mouseRelative;
  if (stored) MarkAsChanged();
  return 0;
}

long FreehandCurveControl::DrawCustomControl(PF_EventExtra& event, freehand::CurvePainter* painter) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  GraphData curve;
  if (!LoadCurve(handles, ValueHandle(), curve)) return 0;
  if (painter == nullptr) {
    event.evt_out_flags |= PF_EO_HANDLED_EVENT;
    return 0;
  }
  const RGBColor background = IsRunningPRMCS3() ? freehand::kPremiereBackground : BackgroundColour();
  freehand::DrawFreehandCurve(curve, event.effect_win.current_frame, background, *painter);
  event.evt_out_flags |= PF_EO_HANDLED_EVENT;
  return 0;
}
