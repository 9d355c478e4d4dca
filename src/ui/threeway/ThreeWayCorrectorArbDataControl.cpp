/*
 * Connects the corrector's widgets, buttons and presets to the ThreeWayData record behind the
 * host's arbitrary-data handle. Reads load a fresh copy through ReadValue; changes go through
 * EditValue, which loads, edits, stores and marks the parameter changed, so no record is kept here
 * between calls. The UI scale and the orientation are not in the record: they are statics of the
 * base class, shared by all correctors.
 */
#include "ui/threeway/ThreeWayCorrectorArbDataControl.h"

#include <cstdint>

#include "params/threeway/ThreeWayCustomValues.h"
#include "params/threeway/ThreeWayXmlForm.h"
#include "shell/FilterShell.h"
#include "shell/common/NamedOptions.h"
#include "shell/controls/ECWControl.h"
#include "shell/curve/HostArbHandles.h"

ThreeWayCorrectorArbDataControl::ThreeWayCorrectorArbDataControl(uint32_t id, const char* name, long controlNumber,
                                                                 bool expanded)
    : ThreeWayCorrectorBaseUIControl(id, name, controlNumber, expanded) {
  mParamDef.param_type = PF_Param_ARBITRARY_DATA;
  mNeedsArbitraryDataHost = true;
}

long ThreeWayCorrectorArbDataControl::Param_Setup() {
  HostArbHandles handles(mOwner != nullptr ? mOwner->GetInData() : nullptr);
  PF_ArbitraryH value = nullptr;
  // The default is made first, and an error returns before the base class's setup runs.
  if (const PF_Err err = CreateDefaultArb(&value, handles); err != PF_Err_NONE) return err;
  return AECustomControl::Param_Setup();
}

void ThreeWayCorrectorArbDataControl::RecordDefault(PF_ArbitraryH handle) {
  mParamDef.u.arb_d.dephault = handle;
  mParamDef.u.arb_d.id = static_cast<int16_t>(mHostIndex);
}

long ThreeWayCorrectorArbDataControl::HandleArbitraryCallback() {
  if (mOwner == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  HostArbHandles handles(mOwner->GetInData());
  return ArbitraryCallbackDispatcher(mOwner->GetArbExtra(), handles);
}

// Guards the widget and button paths. Write and SetData do not ask it, so the preset code needs
// only an owner and a readable value.
bool ThreeWayCorrectorArbDataControl::HasEffect() const {
  const PF_InData* in = mOwner != nullptr ? mOwner->GetInData() : nullptr;
  return in != nullptr && in->effect_ref != nullptr;
}

bool ThreeWayCorrectorArbDataControl::ReadValue(ThreeWayData& data) {
  if (mOwner == nullptr) return false;
  const PF_ParamDef* record = GetParamDef();
  HostArbHandles handles(mOwner->GetInData());
  return record != nullptr && LoadData(handles, record->u.arb_d.value, data);
}

// The edit gets a local copy, so one that answers false leaves the host's value and the changed
// mark untouched. ReadValue has already checked mOwner and the parameter record, which is why both
// are used below without another test.
template <typename Edit>
bool ThreeWayCorrectorArbDataControl::EditValue(Edit edit) {
  ThreeWayData data;
  if (!ReadValue(data) || !edit(data)) return false;
  HostArbHandles handles(mOwner->GetInData());
  if (!StoreData(handles, GetParamDef()->u.arb_d.value, data)) return false;
  MarkAsChanged();
  return true;
}

float ThreeWayCorrectorArbDataControl::GetCustomFloat(short widget, int which) {
  // Answered before the effect test because the scale is a static and needs no record.
  if (widget == threeway::kUIScaleValue) return mOwner != nullptr ? s3WayUIScale : 0.0f;
  ThreeWayData data;
  if (!HasEffect() || !ReadValue(data)) return 0.0f;
  return threeway::GetCustomFloat(data, widget, which, ResolveOrientation() == 1);
}

void ThreeWayCorrectorArbDataControl::SetCustomFloat(float value, short widget, int which) {
  if (widget == threeway::kUIScaleValue) {
    if (mOwner != nullptr) s3WayUIScale = value;
    return;
  }
  if (!HasEffect()) return;
  const bool turned = ResolveOrientation() == 1;
  EditValue([&](ThreeWayData& d) { return threeway::SetCustomFloat(d, value, widget, which, turned); });
}

int ThreeWayCorrectorArbDataControl::GetCustomInt(short widget, int) {
  ThreeWayData data;
  return HasEffect() && ReadValue(data) ? threeway::GetCustomInt(data, widget) : 0;
}

bool ThreeWayCorrectorArbDataControl::DoMouseUp(PF_EventExtra& event, bool* refresh) {
  const bool taken = AECustomControl::DoMouseUp(event, refresh);
  const intptr_t released = event.u.do_click.continue_refcon[kRefconWidgetID];
  // The three fine sliders have consecutive IDs, low, mid and high at offsets 0, 1 and 2. The fold
  // runs only when the base class took the release.
  if (taken && HasEffect() && released >= threeway::kFineSliderLow && released < threeway::kFineSliderLow + 3) {
    EditValue([released](ThreeWayData& d) { return threeway::FoldFineIntoLuma(d, static_cast<int16_t>(released)); });
  }
  return taken;
}

bool ThreeWayCorrectorArbDataControl::HandleButton(PF_EventExtra& event) {
  const intptr_t pressed = event.u.do_click.continue_refcon[kRefconWidgetID];
  // The range test must precede the cast: a refcon of 65658 cut to 16 bits would be 122 and pass
  // for a real widget ID.
  if (!HasEffect() || pressed < 0 || pressed > INT16_MAX) return false;
  const auto widget = static_cast<int16_t>(pressed);
  if (widget == threeway::kOrientationButton) {
    ThreeWayData data;
    // The record is read only to make sure there is a value; turning the wheels does not alter it.
    // The choice goes into the static and the named option, so it applies to the other correctors
    // too.
    if (!ReadValue(data)) return false;
    sUse11oclockOrientation = ResolveOrientation() == 1 ? 0 : 1;
    SetNamedOptionBool(kThreeWayOptionName, sUse11oclockOrientation == 1);
    MarkAsChanged();
    return true;
  }
  return EditValue([widget](ThreeWayData& d) { return threeway::ApplyButton(d, widget); });
}

bool ThreeWayCorrectorArbDataControl::Write(XML::Output& out) {
  ThreeWayData data;
  if (!ReadValue(data)) return false;
  threeway::WriteThreeWayXml(out, static_cast<int32_t>(mParamID), data);
  return true;
}

bool ThreeWayCorrectorArbDataControl::SetData(const ThreeWayData& data) {
  // The edit answers true even for equal data, so the value is stored and marked changed each
  // time. A current value must still be readable, although it is replaced whole.
  return EditValue([&data](ThreeWayData& d) {
    d = data;
    for (int i = 0; i < 3; ++i) *d.Fines(i) = 0.0f;
    return true;
  });
}
