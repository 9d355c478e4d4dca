/*
 * Turns clicks and drags on the gradient control into changes of the FlatColorGradient in the
 * parameter's handle. HandleClick offers a click to the control's widgets first, then sorts it by
 * position into bar, preset swatches, buttons or markers. Changes go through EditValue, which
 * works on a copy, stores it and marks the parameter changed. A plain click on a marker leaves its
 * stop index in continue_refcon[0]; HandleDrag moves that stop and writes the index back. The
 * clipboard and the random seed are static, so all gradient controls share them.
 */
#include "ui/gradient/MultiColorGradientControl.h"

#include <cstdlib>
#include <cstring>

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/ECWControl.h"
#include "shell/curve/HostArbHandles.h"
#include "ui/gradient/GradientControlLayout.h"

using GEN2::FlatColorGradient;
using namespace gradientui;

GEN2::FlatColorGradient MultiColorGradientControl::m_CopyData;
bool MultiColorGradientControl::m_HasCopyData = false;
int32_t MultiColorGradientControl::sRandomSeed = 0;
bool MultiColorGradientControl::sRandomSeeded = false;

namespace {

constexpr PF_Modifiers kCommandOrShift = 0x100 | 0x200;
constexpr float kBrightenStep = 0.05f;
constexpr float kContrastStep = 0.05f;

// The next value of the C standard's example generator.
uint32_t NextRandom(uint32_t& s) {
  // Unsigned arithmetic wraps, so overflow is harmless here. The result lies in 0..32767: from s =
  // 1 the state becomes 1103527590 and the answer is 16838.
  s = s * 1103515245u + 12345u;
  return (s >> 16) & 0x7FFF;
}

}  // namespace

MultiColorGradientControl::MultiColorGradientControl(long controlNumber, const char* name, uint32_t id,
                                                     GEN2::PresetGradient preset, bool expanded)
    : AECustomControl(controlNumber, name, id), GEN2::GradientData(preset) {
  mParamDef.param_type = PF_Param_ARBITRARY_DATA;
  mNeedsArbitraryDataHost = true;
  SetControlSize(kControlWidth, kControlHeight);
  if (expanded) {
    mParamDef.flags &= ~PF_ParamFlag_START_COLLAPSED;
  } else {
    mParamDef.flags |= PF_ParamFlag_START_COLLAPSED;
  }
}

// Records the default value before the base setup runs. A handle that cannot be filled is disposed
// here, since nothing refers to it yet. If no handle could be had, the base setup runs without a
// default from here.
long MultiColorGradientControl::Param_Setup() {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  PF_ArbitraryH handle = handles.New(GEN2::kGradientFlatSize);
  if (handle != nullptr) {
    if (!StoreGradient(handles, handle, PresetValue())) {
      handles.Dispose(handle);
      return PF_Err_OUT_OF_MEMORY;
    }
    RecordDefault(handle);
  }
  return AECustomControl::Param_Setup();
}

void MultiColorGradientControl::RecordDefault(PF_ArbitraryH handle) {
  mParamDef.u.arb_d.dephault = handle;
  mParamDef.u.arb_d.id = static_cast<int16_t>(mHostIndex);
}

void MultiColorGradientControl::InitializeSelf() {
  if (!sSkipSlowUI && HostSupportsEffectPaneCustomUI()) mInitialized = true;
}

long MultiColorGradientControl::HandleArbitraryCallback() {
  if (mOwner == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  HostArbHandles handles(mOwner->GetInData());
  return ArbitraryCallbackDispatcher(mOwner->GetArbExtra(), handles);
}

// The handle stays the parameter record's. Null means there is no record; LoadGradient then
// answers false, so callers pass the result on unchecked.
PF_ArbitraryH MultiColorGradientControl::ValueHandle() {
  const PF_ParamDef* record = GetParamDef();
  return record != nullptr ? record->u.arb_d.value : nullptr;
}

// The edit sees a local copy, so a declined edit leaves the stored value alone. MarkAsChanged
// comes only after a successful store. Values an edit writes through its captures survive even
// when this answers false.
template <typename Edit>
bool MultiColorGradientControl::EditValue(Edit edit) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  PF_ArbitraryH value = ValueHandle();
  FlatColorGradient gradient;
  if (!LoadGradient(handles, value, gradient)) return false;
  if (!edit(gradient)) return false;
  if (!StoreGradient(handles, value, gradient)) return false;
  MarkAsChanged();
  return true;
}

// The new stop takes the colour the gradient already shows at that position.
void MultiColorGradientControl::AddNewGradientPoint(float position) {
  EditValue([position](FlatColorGradient& g) {
    g.AddColorAtPosition(g.GetColorAtPosition(position), position, false);
    return true;
  });
}

// The comma expression drops the call's result and answers true, so the value is stored and marked
// changed even if the preset equals it. The button edits below use the same form.
void MultiColorGradientControl::SetGradientData(GEN2::PresetGradient preset) {
  EditValue([preset](FlatColorGradient& g) { return g.Init(preset), true; });
}

void MultiColorGradientControl::PasteGradient() {
  if (!m_HasCopyData) return;
  EditValue([](FlatColorGradient& g) { return g = m_CopyData, true; });
}

// One generator state supplies first the stop count and then the colours, so a seed fixes the
// whole gradient. The seed goes up by one per call, so repeated clicks start from different
// states.
void MultiColorGradientControl::RandomizeGradient() {
  if (!sRandomSeeded) {
    sRandomSeed = std::rand();
    sRandomSeeded = true;
  }
  ++sRandomSeed;
  uint32_t s = static_cast<uint32_t>(sRandomSeed);
  const uint32_t r = NextRandom(s);
  // Gives k in 0..4, hence 2 to 6 stops. The last factor keeps the largest r, 32767, at 4 instead
  // of 5. For r = 16838 the product is about 2.57, so k = 2: four stops, at 0, 1/3, 2/3 and 1.
  const int k = static_cast<int>(r * (1.0 / 32767.0) * 5.0 * 0.9999999999);
  // s is captured by reference so that the colours continue the sequence after the draw used for
  // k.
  EditValue([&s, k](FlatColorGradient& g) {
    g.count = k + 2;
    const float step = 1.0f / static_cast<float>(k + 1);
    constexpr float kScale = 1.0f / 32767.0f;
    for (int i = 0; i < k + 2; ++i) {
      GEN2::ColorAtPosition& stop = g.stops[i];
      stop.position = static_cast<float>(i) * step;
      stop.color.r = static_cast<float>(NextRandom(s)) * kScale;
      stop.color.g = static_cast<float>(NextRandom(s)) * kScale;
      stop.color.b = static_cast<float>(NextRandom(s)) * kScale;
      stop.color.a = 1.0f;
    }
    return true;
  });
}

int32_t MultiColorGradientControl::Write(Stream& stream) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  return WriteValue(stream, handles, ValueHandle());
}

int32_t MultiColorGradientControl::Read(Stream& stream) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  const int32_t error = ReadValue(stream, handles, ValueHandle());
  if (error == 0) MarkAsChanged();
  return error;
}

// A marker is hit up to 8 columns either side of its offset: at offset 100, columns 92 to 108.
// Where markers overlap, the lowest index wins.
int MultiColorGradientControl::MarkerAt(const FlatColorGradient& gradient, int32_t bar, int32_t c) {
  for (int i = 0; i < gradient.InUse(); ++i) {
    const int32_t g = MarkerOffset(bar, gradient.stops[i].position);
    if (g - 9 < c && c < g + 9) return i;
  }
  return -1;
}

long MultiColorGradientControl::HandleClick(PF_EventExtra* event, bool* handled) {
  PF_DoClickEventInfo& click = event->u.do_click;
  // Kept before any return, so the click's point and time are in the record on every path.
  click.continue_refcon[kRefconClickPoint] = PackRefconPoint(click.screen_point);
  click.continue_refcon[kRefconClickTime] = static_cast<intptr_t>(click.when);
  if (click.num_clicks > 0) {
    if ((event->evt_out_flags & PF_EO_HANDLED_EVENT) != 0) return 0;
    bool refresh = false;
    if (click.last_time && DoMouseUp(*event, &refresh)) return 0;
    const bool taken = DoMouseDown(*event, &refresh);
    event->evt_out_flags |= PF_EO_NEVER_UPDATE;
    if (taken) return 0;
  }
  const ShortPoint m = MouseToTLC(event);
  const int32_t bar = BarLength(event->effect_win.current_frame.right - event->effect_win.current_frame.left);
  const int32_t c = m.h - kBarLeft;
  const int32_t v = m.v;
  bool took = false;
  const bool presetColumn = bar + 10 < c && c < bar + 55;
  // c runs from 1 to bar - 1, so a new stop lies strictly between 0 and 1: column 75 of a 300 bar
  // gives 0.25.
  if (v >= 11 && v <= kBarBottom && c >= 1 && c < bar) {
    AddNewGradientPoint(static_cast<float>(c) / static_cast<float>(bar));
    took = true;
  } else if (presetColumn) {
    took = HandlePresetColumn(v);
  } else if (v >= 52 && v <= kButtonBottom) {
    took = HandleButtonRow(c);
  } else if (v >= 35 && v <= kMarkerBottom) {
    took = HandleMarkerRow(*event, bar, c);
  }
  if (took && handled != nullptr) *handled = true;
  return 0;
}

// Clicks in the gaps between buttons answer false. So does the paste button while the clipboard is
// empty. Copying fills the clipboard without marking the parameter changed.
bool MultiColorGradientControl::HandleButtonRow(int32_t c) {
  if (c >= 1 && c <= 44) {
    RandomizeGradient();
  } else if (c >= 49 && c <= 92) {
    EditValue([](FlatColorGradient& g) { return g.Invert(), true; });
  } else if (c >= 97 && c <= 140) {
    EditValue([](FlatColorGradient& g) { return g.Brighten(kBrightenStep), true; });
  } else if (c >= 145 && c <= 188) {
    EditValue([](FlatColorGradient& g) { return g.Brighten(-kBrightenStep), true; });
  } else if (c >= 193 && c <= 236) {
    EditValue([](FlatColorGradient& g) { return g.Contrast(kContrastStep), true; });
  } else if (c >= 261 && c <= 304) {
    HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
    FlatColorGradient value;
    if (LoadGradient(handles, ValueHandle(), value)) {
      m_CopyData = value;
      m_HasCopyData = true;
    }
  } else if (c >= 309 && c <= 352 && m_HasCopyData) {
    PasteGradient();
  } else {
    return false;
  }
  return true;
}

// Rows repeat every 10 pixels and take clicks on 7 of them: v 11 to 17 is row 0, 21 to 27 row 1,
// and v = 20 falls between them.
bool MultiColorGradientControl::HandlePresetColumn(int32_t v) {
  const int32_t w = v - 10;
  for (int row = 0; row < kSwatchRows; ++row) {
    if (w >= 1 + 10 * row && w <= 7 + 10 * row) {
      SetGradientData(GEN2::PresetGradient(kPresetGradientButtons[row]));
      return true;
    }
  }
  return false;
}

bool MultiColorGradientControl::HandleMarkerRow(PF_EventExtra& event, int32_t bar, int32_t c) {
  PF_DoClickEventInfo& click = event.u.do_click;
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  FlatColorGradient gradient;
  if (!LoadGradient(handles, ValueHandle(), gradient)) return false;
  const int stop = MarkerAt(gradient, bar, c);
  if (stop < 0) return false;
  // Tested before the modifiers, so a double click opens the colour picker even with a modifier
  // held.
  if (click.num_clicks >= 2) return PickStopColour(stop);
  if ((click.modifiers & kCommandOrShift) != 0) {
    EditValue([stop](FlatColorGradient& g) { return g.RemoveColor(stop), true; });
  } else {
    click.send_drag = true;
    click.continue_refcon[0] = stop;
  }
  return true;
}

bool MultiColorGradientControl::PickStopColour(int stop) {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  FlatColorGradient gradient;
  if (!LoadGradient(handles, ValueHandle(), gradient) || stop >= gradient.InUse()) return false;
  const PF_InData* in = mOwner != nullptr ? mOwner->GetInData() : nullptr;
  const SPBasicSuite* basic = in != nullptr ? in->pica_basicP : nullptr;
  const void* table = nullptr;
  if (basic == nullptr || basic->AcquireSuite(kPFAppSuite, kPFAppSuiteVersion6, &table) != 0 || table == nullptr)
    return false;
  const OGL_KRV6_AE::Color& c = gradient.stops[stop].color;
  // The host's pixel has alpha first, while the stop's colour has it last; the fields are named
  // again on the way back.
  const PF_PixelFloat sample{c.a, c.r, c.g, c.b};
  PF_PixelFloat answer{};
  const PF_Err err =
      static_cast<const PF_AppSuite6*>(table)->PF_AppColorPickerDialog("Change Gradient Color", &sample, true, &answer);
  // Released before the error is looked at, so a failed dialog gives the suite back too.
  basic->ReleaseSuite(kPFAppSuite, kPFAppSuiteVersion6);
  if (err != PF_Err_NONE) return false;
  // EditValue loads the value afresh after the dialog, so only this stop's colour is replaced in
  // whatever it holds by then.
  return EditValue([stop, answer](FlatColorGradient& g) {
    g.stops[stop].color = {answer.red, answer.green, answer.blue, answer.alpha};
    return true;
  });
}

long MultiColorGradientControl::HandleDrag(PF_EventExtra* event, bool* handled) {
  PF_DoClickEventInfo& drag = event->u.drag;
  bool refresh = false;
  const bool taken = DoMouseDrag(*event, &refresh);
  event->evt_out_flags |= PF_EO_NEVER_UPDATE;
  if (taken) return 0;
  // The stop index travels in the host's click record: bound it before use.
  const intptr_t carried = drag.continue_refcon[0];
  const int stop = carried < 0 ? 0 : (carried > FlatColorGradient::kMaxStops ? FlatColorGradient::kMaxStops
                                                                              : static_cast<int>(carried));
  const ShortPoint m = MouseToTLC(event);
  const int32_t bar = BarLength(event->effect_win.current_frame.right - event->effect_win.current_frame.left);
  // The pointer may leave the bar during a drag, so the next line pins the position: with a 300
  // bar, offset -20 gives 0, 150 gives 0.5 and 330 gives 1.
  float p = static_cast<float>(static_cast<int16_t>(m.h - kBarLeft)) / static_cast<float>(bar);
  p = p >= 0.0f ? (p <= 1.0f ? p : 1.0f) : (p < 0.0f ? 0.0f : 1.0f);
  int moved = -1;
  EditValue([&](FlatColorGradient& g) {
    moved = g.MoveColorToPosition(stop, p);
    return moved >= 0;
  });
  // The index can change when the stop passes another. Carrying the new one keeps the next drag
  // event on the same stop.
  if (moved >= 0) drag.continue_refcon[0] = moved;
  if (handled != nullptr) *handled = true;
  return 0;
}
