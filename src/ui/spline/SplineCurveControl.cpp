/*
 * Runs the spline curve editor, whose points, handles, samples and mode live in a SplineGraphData
 * inside the parameter's handle. HandleClick selects, adds or deletes a point and leaves slot and
 * kind in the host's click record; HandleDrag checks them, moves the point or handle and writes
 * the slot back. Edits go through EditValue, which stores a changed copy and marks the parameter
 * changed. The remaining methods carry the value to and from streams, XML and presets, and ask the
 * host whether the current time lies between key frames.
 */
#include "ui/spline/SplineCurveControl.h"

#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <iterator>
#include <vector>

#include "params/curve/CurveXmlForm.h"
#include "platform/math/Saturate.h"
#include "platform/streams/Stream.h"
#include "platform/streams/StreamErrors.h"
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/common/SuiteHandle.h"
#include "shell/controls/ECWControl.h"
#include "shell/controls/ECWDragControl.h"
#include "shell/curve/HostArbHandles.h"

namespace {

// The graph's place in the control, relative to the frame's top-left corner.
constexpr int32_t kGraphLeft = 15;
// The graph spans 256 pixels each way (264 - 8 and 271 - 15), so graph coordinates inside it run
// from 0 to 256.
constexpr int32_t kGraphBottom = 264;
constexpr int32_t kGraphTop = 8;
constexpr int32_t kGraphRight = 271;
// Applied to each axis alone, so the hit area is a square of 13 by 13 pixels, not a circle.
constexpr int32_t kHitRadius = 6;
// What a selection carries in the host's click record.
constexpr int kRefconSlot = 2;
constexpr int kRefconKind = 3;
// The other kinds are 1 for a point's inHandle and 2 for its outHandle.
constexpr int kKindPoint = -1;

bool InGraph(ShortPoint m) { return m.h >= kGraphLeft && m.h <= kGraphRight && m.v >= kGraphTop && m.v <= kGraphBottom; }

// Moves the origin to the graph's lower left corner and turns v upwards: v 136, h 143 becomes v
// 128, h 128. The subtraction is done in 64 bits and clamped, because a drag may leave the graph
// and give negative or large values.
ShortPoint GraphPoint(ShortPoint m) {
  return {ClampToInt16(kGraphBottom - int64_t(m.v)), ClampToInt16(int64_t(m.h) - kGraphLeft)};
}

bool Near(ShortPoint a, ShortPoint b) {
  return std::abs(a.h - b.h) <= kHitRadius && std::abs(a.v - b.v) <= kHitRadius;
}

void StoreMouse(PF_DoClickEventInfo& click) {
  click.continue_refcon[kRefconClickPoint] = PackRefconPoint(click.screen_point);
  click.continue_refcon[kRefconClickTime] = static_cast<intptr_t>(click.when);
}

}  // namespace

SplineCurveControl::SplineCurveControl(long controlNumber, const char* name, uint32_t id, bool expanded)
    : AECustomControl(controlNumber, name, id) {
  mParamDef.param_type = PF_Param_ARBITRARY_DATA;
  mNeedsArbitraryDataHost = true;
  SetControlSize(440, 271);
  if (expanded) {
    mParamDef.flags &= ~PF_ParamFlag_START_COLLAPSED;
  } else {
    mParamDef.flags |= PF_ParamFlag_START_COLLAPSED;
  }
}

// The default is recorded before the base setup runs. A handle that cannot be filled is disposed
// at once, as nothing else refers to it.
long SplineCurveControl::Param_Setup() {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  PF_ArbitraryH handle = handles.New(spline::kSplineFlatSize);
  if (handle != nullptr) {
    if (!StoreSpline(handles, handle, SplineGraphData::Default())) {
      handles.Dispose(handle);
      return PF_Err_OUT_OF_MEMORY;
    }
    RecordDefault(handle);
  }
  return AECustomControl::Param_Setup();
}

void SplineCurveControl::RecordDefault(PF_ArbitraryH handle) {
  mParamDef.u.arb_d.dephault = handle;
  mParamDef.u.arb_d.id = static_cast<int16_t>(mHostIndex);
}

// Adds the two buttons once. Until the host supports the custom interface and the control has been
// hit, it returns without setting mInitialized, so a later call can still add them.
void SplineCurveControl::InitializeSelf() {
  if (sSkipSlowUI || !HostSupportsEffectPaneCustomUI() || mInitialized) return;
  if (mOwner == nullptr || !mOwner->ControlWasHit(mHostIndex)) return;
  // ShortPoint takes v first: this button is at v 13, h 300, to the right of the graph, which ends
  // at 271.
  AddDragControl(kModeButton, mOwner, ShortPoint{13, 300}, kAutomaticPicture, 1.0f);
  AddDragControl(kResetButton, mOwner, ShortPoint{33, 337}, kResetPicture, 1.0f);
  mInitialized = true;
}

long SplineCurveControl::HandleArbitraryCallback() {
  if (mOwner == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  HostArbHandles handles(mOwner->GetInData());
  return ArbitraryCallbackDispatcher(mOwner->GetArbExtra(), handles);
}

PF_ArbitraryH SplineCurveControl::ValueHandle() {
  const PF_ParamDef* record = GetParamDef();
  return record != nullptr ? record->u.arb_d.value : nullptr;
}

// Loads a copy, lets the edit change it, and stores it only if the edit answers true. False means
// no value, a declined edit or a failed store, and the parameter is then not marked changed.
// Variables the edit captured by reference keep what it wrote even then; HandleClick relies on
// this to learn the selection.
template <typename Edit>
bool SplineCurveControl::EditValue(Edit edit) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  PF_ArbitraryH value = ValueHandle();
  SplineGraphData data;
  if (!LoadSpline(handles, value, data)) return false;
  if (!edit(data)) return false;
  if (!StoreSpline(handles, value, data)) return false;
  MarkAsChanged();
  return true;
}

// Shows crosshairs over the graph only; other events and positions go to the base class.
long SplineCurveControl::HandleEvent(PF_EventExtra* event) {
  if (event != nullptr && event->e_type == PF_Event_ADJUST_CURSOR && event->effect_win.area == PF_EA_CONTROL) {
    const PF_Point p = event->u.adjust_cursor.screen_point;
    if (InGraph(PointToTLC(ShortPoint{ClampToInt16(p.v), ClampToInt16(p.h)}))) {
      event->u.adjust_cursor.set_cursor = PF_Cursor_CROSSHAIRS;
      event->evt_out_flags |= PF_EO_HANDLED_EVENT;
      return 0;
    }
  }
  return AECustomControl::HandleEvent(event);
}

// Acts on the press alone, so releasing the button does not switch the mode back. Reset replaces
// the whole record, the mode included.
void SplineCurveControl::UpdateControlValue(unsigned short widget, float, bool mouseDown) {
  if (!mouseDown || (widget != kModeButton && widget != kResetButton)) return;
  EditValue([widget](SplineGraphData& d) {
    if (widget == kModeButton)
      d.useHandles = d.useHandles != 0 ? 0 : 1;
    else
      d = SplineGraphData::Default();
    spline::InterpolateCtrlPoints(d);
    return true;
  });
}

long SplineCurveControl::HandleClick(PF_EventExtra* event, bool* handled) {
  PF_DoClickEventInfo& click = event->u.do_click;
  StoreMouse(click);
  if (click.num_clicks > 0) {
    if ((event->evt_out_flags & PF_EO_HANDLED_EVENT) != 0) return 0;
    bool refresh = false;
    if (click.last_time && DoMouseUp(*event, &refresh)) return 0;
    const bool taken = DoMouseDown(*event, &refresh);
    event->evt_out_flags |= PF_EO_UPDATE_NOW;
    if (taken) return 0;
  }
  const ShortPoint m = MouseToTLC(event);
  if (!InGraph(m)) return 0;
  const ShortPoint at = GraphPoint(m);
  // No selection yet. If the value cannot be loaded, the edit below never runs and slot stays -1,
  // so a following drag moves nothing.
  click.continue_refcon[kRefconSlot] = -1;
  click.send_drag = true;
  const int clicks = click.num_clicks;
  int slot = -1, kind = kKindPoint;
  EditValue([&](SplineGraphData& d) {
    // The first used slot with a hit wins, and within a slot the point comes before its handles,
    // so a handle lying on its own point cannot be grabbed.
    for (int i = 0; i < kSplinePoints && slot < 0; ++i) {
      if (!d.IsUsed(i)) continue;
      const SplineControlPoint& p = d.points[i];
      if (Near(at, p.point)) {
        slot = i;
      } else if (Near(at, p.inHandle)) {
        slot = i, kind = 1;
      } else if (Near(at, p.outHandle)) {
        slot = i, kind = 2;
      }
    }
    if (slot >= 0) {
      // A selection changes nothing; a double click on a point deletes it.
      if (kind != kKindPoint || clicks < 2) return false;
      spline::DeletePoint(d, slot);
      spline::InterpolateCtrlPoints(d);
      // The point is gone, so no drag may follow this click.
      click.send_drag = false;
      return true;
    }
    // Takes the first free slot, so all slots before it are in use, which the ordering step below
    // needs.
    for (int i = 0; i < kSplinePoints && slot < 0; ++i)
      if (!d.IsUsed(i)) slot = i;
    if (slot < 0) return false;  // twenty points already
    // The two handles start at equal distances from the new point, on opposite sides along the
    // diagonal.
    d.points[slot] = {at,
                      {ClampToInt16(TruncateToInt32(at.v - kHandleInitXY)), ClampToInt16(TruncateToInt32(at.h - kHandleInitXY))},
                      {ClampToInt16(TruncateToInt32(at.v + kHandleInitXY)), ClampToInt16(TruncateToInt32(at.h + kHandleInitXY))}};
    // Keeps the points ordered by h. With points at h 0, 100 and 256, a new one at 50 starts in
    // slot 3 and swaps down to slot 1. It stops behind a point of equal h, and slot ends as the
    // new point's index.
    for (; slot > 0 && d.points[slot - 1].point.h > at.h; --slot) std::swap(d.points[slot], d.points[slot - 1]);
    return true;
  });
  click.continue_refcon[kRefconSlot] = slot;
  click.continue_refcon[kRefconKind] = kind;
  if (handled != nullptr) *handled = true;
  return 0;
}

long SplineCurveControl::HandleDrag(PF_EventExtra* event, bool* handled) {
  PF_DoClickEventInfo& drag = event->u.drag;
  bool refresh = false;
  const bool taken = DoMouseDrag(*event, &refresh);
  event->evt_out_flags |= PF_EO_UPDATE_NOW;
  if (taken) return 0;
  if (handled != nullptr) *handled = true;
  StoreMouse(drag);
  // The selection comes back from the host's click record: use it only when it is one of ours.
  const intptr_t carriedSlot = drag.continue_refcon[kRefconSlot];
  const intptr_t carriedKind = drag.continue_refcon[kRefconKind];
  // Checked at full width before narrowing to int, so a large value cannot turn into a valid slot.
  // A slot of -1 is allowed and means no selection.
  const bool valid = carriedSlot >= -1 && carriedSlot < kSplinePoints &&
                     (carriedKind == kKindPoint || carriedKind == 1 || carriedKind == 2);
  int slot = valid ? static_cast<int>(carriedSlot) : -1;
  const int kind = static_cast<int>(carriedKind);
  const ShortPoint at = GraphPoint(MouseToTLC(event));
  EditValue([&](SplineGraphData& d) {
    if (slot >= 0) {
      if (kind == kKindPoint)
        slot = spline::UpdateControlPoints(d, at, slot);
      else
        spline::UpdateHandlePoints(d, at, slot, kind);
    }
    // Runs without a selection too. HandleClick does not interpolate after adding a point, so the
    // drag that follows it does.
    spline::InterpolateCtrlPoints(d);
    return true;
  });
  drag.continue_refcon[kRefconSlot] = slot;
  return 0;
}

int32_t SplineCurveControl::Write(Stream& stream) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  SplineGraphData data;
  if (!LoadSpline(handles, ValueHandle(), data)) {
    // An error already on the stream is kept; kIOErr is set only when there is none.
    if (stream.GetError() == 0) stream.SetError(kIOErr);
    return stream.GetError();
  }
  return spline::WriteSplineStream(stream, data);
}

int32_t SplineCurveControl::Read(Stream& stream) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  SplineGraphData data;
  if (stream.GetError() != 0) return stream.GetError();
  // Read even without a value to store into, so that what follows in the stream stays in step.
  const bool hasValue = LoadSpline(handles, ValueHandle(), data);
  const int32_t error = spline::ReadSplineStream(stream, data);
  // Returns before the store, so a failed read leaves the parameter's value as it was.
  if (error != 0) return error;
  if (!hasValue || !StoreSpline(handles, ValueHandle(), data)) return kIOErr;
  MarkAsChanged();
  return 0;
}

// Writes only the samples, as a curve; points, handles and mode are not part of this form. Without
// a value it answers false before anything is written.
bool SplineCurveControl::Write(XML::Output& out) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  SplineGraphData data;
  if (!LoadSpline(handles, ValueHandle(), data)) return false;
  GraphData curve;
  std::copy(data.values, data.values + kSplineSamples, curve.mData);
  freehand::WriteCurveXml(out, static_cast<int32_t>(mParamID), curve);
  return true;
}

// values must point to count floats. The preset's samples are stored as they come, without another
// interpolation from the points.
bool SplineCurveControl::ApplyPresetValues(const float* values, size_t count) {
  const SplineGraphData read = spline::FromPresetValues(std::vector<float>(values, values + count));
  // Samples, slots and mode; the padding stays as it was.
  return EditValue([&read](SplineGraphData& d) {
    std::copy(std::begin(read.values), std::end(read.values), d.values);
    std::copy(std::begin(read.points), std::end(read.points), d.points);
    d.useHandles = read.useHandles;
    return true;
  });
}

// True when at least one key frame lies before the current time and at least one after it. With
// keys at 0 and 48, time 24 gives true, but 48 gives false, since a key at the current time counts
// for neither side. No value means the host could not be asked, while a stream without keys gives
// false.
std::optional<bool> SplineCurveControl::BetweenKeyFrames() {
  PF_InData* in = mOwner != nullptr ? mOwner->GetInData() : nullptr;
  if (in == nullptr || in->pica_basicP == nullptr) return std::nullopt;
  StSuite pfInterface(in, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
  StSuite keyframes(in, kAEGPKeyframeSuite, kAEGPKeyframeSuiteVersion1);
  StSuite streams(in, kAEGPStreamSuite, kAEGPStreamSuiteVersion8);
  StSuite layers(in, kAEGPLayerSuite, kAEGPLayerSuiteVersion5);
  StSuite effects(in, kAEGPEffectSuite, kAEGPEffectSuiteVersion1);  // to give the effect back
  const auto* pf = pfInterface.Get<AEGP_PFInterfaceSuite1>();
  const auto* keySuite = keyframes.Get<AEGP_KeyframeSuite1>();
  const auto* streamSuite = streams.Get<AEGP_StreamSuite8>();
  const auto* layerSuite = layers.Get<AEGP_LayerSuite5>();
  if (pf == nullptr || keySuite == nullptr || streamSuite == nullptr || layerSuite == nullptr) return std::nullopt;
  // The entries used for the question are checked before the effect reference is taken, so these
  // early returns have nothing to give back.
  if (pf->AEGP_GetNewEffectForEffect == nullptr || pf->AEGP_GetEffectLayer == nullptr ||
      streamSuite->AEGP_GetNewEffectStreamByIndex == nullptr || keySuite->AEGP_GetStreamNumKFs == nullptr ||
      keySuite->AEGP_GetKeyframeTime == nullptr || layerSuite->AEGP_GetLayerCurrentTime == nullptr)
    return std::nullopt;
  AEGP_EffectRefH effect = nullptr;
  AEGP_LayerH layer = nullptr;
  if (pf->AEGP_GetNewEffectForEffect(GetAEGPPluginID(), in->effect_ref, &effect) != 0 || effect == nullptr)
    return std::nullopt;
  // From here on the effect reference must be disposed. That is why later failures leave answer
  // empty and run on to the end instead of returning.
  std::optional<bool> answer;
  AEGP_StreamRefH stream = nullptr;
  A_Time now{};
  int32_t count = 0;
  if (pf->AEGP_GetEffectLayer(in->effect_ref, &layer) == 0 &&
      streamSuite->AEGP_GetNewEffectStreamByIndex(GetAEGPPluginID(), effect, static_cast<PF_ParamIndex>(mHostIndex),
                                                   &stream) == 0 &&
      stream != nullptr && keySuite->AEGP_GetStreamNumKFs(stream, &count) == 0 &&
      layerSuite->AEGP_GetLayerCurrentTime(layer, AEGP_LTimeMode_CompTime, &now) == 0) {
    bool before = false, after = false;
    for (int32_t k = 0; k < count; ++k) {
      A_Time t{};
      // A key whose time cannot be read is passed over and does not spoil the answer.
      if (keySuite->AEGP_GetKeyframeTime(stream, k, AEGP_LTimeMode_CompTime, &t) != 0) continue;
      before = before || t.value < now.value;
      after = after || t.value > now.value;
    }
    answer = before && after;
  }
  // The stream came from the effect, so it is given back first. It can still be null here when an
  // earlier step failed.
  if (stream != nullptr && streamSuite->AEGP_DisposeStream != nullptr) streamSuite->AEGP_DisposeStream(stream);
  const auto* effectSuite = effects.Get<AEGP_EffectSuite1>();
  if (effectSuite != nullptr && effectSuite->AEGP_DisposeEffect != nullptr) effectSuite->AEGP_DisposeEffect(effect);
  return answer;
}
