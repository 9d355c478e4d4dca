// Parameter values as filters read them: from the current key frame by identifier, or from
// the controls in filter units, now or at another time.
#include <atomic>
#include <cstdio>

#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/ColorControl.h"
#include "shell/controls/ControlServices.h"
#include "shell/controls/FixedConversion.h"
#include "shell/controls/PointControls.h"
#include "shell/controls/PopupControls.h"
#include "shell/controls/SliderControls.h"
#include "shell/params/ShellParamState.h"

namespace {

// Outside a render or event there is no key frame: values are the description defaults.
ParameterValue KeyFrameValue(FilterShell& shell, uint32_t id) {
  if (KeyFrame* keyFrame = shell.GetKeyFrame()) return keyFrame->GetParamValue(id);
  return ParamDescriptionOwner().GetDefaultValue(id);
}

template <typename Kind>
Kind* ControlOf(FilterShell& shell, uint32_t id) {
  if (!shell.HasControlList()) shell.PrepareParams();
  const long controlNumber = shell.GetControlNumber(id);
  return controlNumber == -1 ? nullptr : dynamic_cast<Kind*>(shell.GetControl(controlNumber));
}

// Asking a control that is not a popup for its choice is a fault in the filter; it is
// reported once per process and answered with the first item.
void ReportNotAPopup() {
  static std::atomic<bool> sReported{false};
  if (!sReported.exchange(true)) std::fprintf(stdout, "Not a popup\n");
}

}  // namespace

float FilterShell::GetFloatParam(uint32_t id) { return KeyFrameValue(*this, id).Float(); }
int FilterShell::GetIntParam(uint32_t id) { return KeyFrameValue(*this, id).Int(); }
bool FilterShell::GetBoolParam(uint32_t id) { return KeyFrameValue(*this, id).Int() != 0; }

unsigned FilterShell::GetOption(uint32_t id) {
  KeyFrame* keyFrame = GetKeyFrame();
  return keyFrame != nullptr ? keyFrame->GetParamValue(id).Bits() : 0;
}

Vector2 FilterShell::GetDPointParam(uint32_t id) {
  Vector2 point;
  point.x = KeyFrameValue(*this, id + 1).Float() * static_cast<float>(GetLayerHeight());
  point.y = KeyFrameValue(*this, id).Float() * static_cast<float>(GetLayerWidth());
  if (mCommand == PF_Cmd_EVENT && IsRunningPRM() && !IsRunningPRMCS4()) {
    point.x *= GetDownsampleY();
    point.y *= GetDownsampleX();
  }
  return point;
}

void FilterShell::SetParam(uint32_t id, float value) {
  if (KeyFrame* keyFrame = GetKeyFrame()) keyFrame->SetParamValue(id, ParameterValue::FromFloat(value));
}

void FilterShell::SetOption(uint32_t id, unsigned value) {
  if (KeyFrame* keyFrame = GetKeyFrame()) keyFrame->SetParamValue(id, ParameterValue::FromBits(value));
}

float FilterShell::GetParamFloat(uint32_t id) {
  if (!HasControlList()) PrepareParams();
  const long controlNumber = GetControlNumber(id);
  if (controlNumber == -1) return GetKeyFrame() != nullptr ? GetFloatParam(id) : 0.0f;
  AEControl* control = GetControl(controlNumber);
  return control != nullptr ? control->GetFloatValue() : 0.0f;
}

float FilterShell::GetParamX(uint32_t id) {
  AEPointControl* point = ControlOf<AEPointControl>(*this, id);
  return point != nullptr ? point->GetFloatX() : 0.0f;
}

float FilterShell::GetParamY(uint32_t id) {
  AEPointControl* point = ControlOf<AEPointControl>(*this, id - 1);
  return point != nullptr ? point->GetFloatY() : 0.0f;
}

float FilterShell::GetParamXAtTime(uint32_t id, float seconds) {
  AEPointControl* point = ControlOf<AEPointControl>(*this, id);
  float x = 0.0f, y = 0.0f;
  if (point != nullptr) point->GetPointAtTime(ShellCorrectTimeForFCPFieldBug(*this, seconds), &x, &y);
  return x;
}

float FilterShell::GetParamYAtTime(uint32_t id, float seconds) {
  AEPointControl* point = ControlOf<AEPointControl>(*this, id - 1);
  float x = 0.0f, y = 0.0f;
  if (point != nullptr) point->GetPointAtTime(ShellCorrectTimeForFCPFieldBug(*this, seconds), &x, &y);
  return y;
}

void FilterShell::GetParamPointAtTime(uint32_t id, float seconds, float& x, float& y) {
  x = y = 0.0f;
  if (AEPointControl* point = ControlOf<AEPointControl>(*this, id)) {
    point->GetPointAtTime(ShellCorrectTimeForFCPFieldBug(*this, seconds), &x, &y);
  }
}

float FilterShell::GetParamAtTime(uint32_t id, float seconds) {
  AEFixSliderControl* slider = ControlOf<AEFixSliderControl>(*this, id);
  return slider != nullptr ? slider->GetValueAtTime(ShellCorrectTimeForFCPFieldBug(*this, seconds)) : 0.0f;
}

float FilterShell::GetParamAngleAtTime(uint32_t id, float seconds) {
  AEAngleControl* angle = ControlOf<AEAngleControl>(*this, id);
  return angle != nullptr ? angle->GetValueAtTime(ShellCorrectTimeForFCPFieldBug(*this, seconds)) : 0.0f;
}

Pix32 FilterShell::GetParamPix32(uint32_t id) {
  AEColorControl* colour = ControlOf<AEColorControl>(*this, id);
  return colour != nullptr ? colour->GetPix32Value() : Pix32{{0, 0, 0, 0}};
}

PixFloat FilterShell::GetParamColor(uint32_t id) {
  AEColorControl* colour = ControlOf<AEColorControl>(*this, id);
  return colour != nullptr ? colour->GetColorValue() : PixFloat{{0.0f, 0.0f, 0.0f, 0.0f}};
}

void FilterShell::GetParamName(std::string& out, uint32_t id) {
  if (AEControl* control = ControlOf<AEControl>(*this, id)) control->GetName(out);
}

bool FilterShell::IsChecked(long controlNumber) {
  AEControl* control = controlNumber == -1 ? nullptr : GetControl(controlNumber);
  if (control == nullptr) return false;
  if (control->GetParamDef()->param_type != PF_Param_CHECKBOX) return true;
  return control->GetBooleanValue();
}

bool FilterShell::IsParameterChecked(uint32_t id) {
  long controlNumber = GetControlNumber(id);
  if (controlNumber == -1) {
    PrepareParams();
    controlNumber = GetControlNumber(id);
  }
  return controlNumber != -1 && IsChecked(controlNumber);
}

uint8_t FilterShell::GetPopupSelection(long controlNumber) {
  AEControl* control = controlNumber == -1 ? nullptr : GetControl(controlNumber);
  if (control == nullptr) return 0;
  auto* popup = dynamic_cast<AEPopupControl*>(control);
  if (popup == nullptr || control->GetParamDef()->param_type != PF_Param_POPUP) {
    ReportNotAPopup();
    return 0;
  }
  return popup->GetChoice();
}

uint8_t FilterShell::GetParameterPopup(uint32_t id) {
  long controlNumber = GetControlNumber(id);
  if (controlNumber == -1) {
    PrepareParams();
    controlNumber = GetControlNumber(id);
  }
  return controlNumber == -1 ? 0 : GetPopupSelection(controlNumber);
}

float FilterShell::GetParamSliderAtFrame(uint32_t id, long frame) {
  if (!HasControlList()) PrepareParams();
  return GetControlAtFrame(GetControlNumber(id), frame);
}

float FilterShell::GetControlAtFrame(long controlNumber, long frame) {
  const long hostIndex = GetHostIndex(controlNumber);
  if (controlNumber < 0 || hostIndex == -1) return 0.0f;
  AEFixSliderControl temporary(hostIndex, "", 0);
  temporary.OwnRecord().param_type = PF_Param_FIX_SLIDER;
  temporary.SetOwner(this);
  temporary.InitializeSelf();
  if (IsRunningFCP() && GetFieldParity()) --frame;
  temporary.CheckOut(frame);
  const long fixed = temporary.GetFixedValue();
  temporary.CheckIn();
  return FixedToFloat(static_cast<PF_Fixed>(fixed));
}

void FilterShell::GetPointControlAtFrame(short controlNumber, long frame, Vector2& out) {
  const long hostIndex = GetHostIndex(controlNumber);
  if (controlNumber < 0 || hostIndex == -1) return;
  auto* real = dynamic_cast<AEPointControl*>(GetControl(controlNumber));
  if (real == nullptr) {
    out = Vector2{};
    return;
  }
  AEPointControl temporary(hostIndex, "", 93, 94, real->GetRestrictionType());
  temporary.SetOwner(this);
  temporary.InitializeSelf();
  temporary.CheckOut(frame);
  out.y = temporary.GetFloatX();
  out.x = temporary.GetFloatY();
  temporary.CheckIn();
}

bool FilterShell::GetPointFromControl(int controlNumber, float* x, float* y, bool atTime, float seconds) {
  auto* point = dynamic_cast<AEPointControl*>(controlNumber == -1 ? nullptr : GetControl(controlNumber));
  if (point == nullptr) {
    if (x != nullptr) *x = 0.5f;
    if (y != nullptr) *y = 0.5f;
    return false;
  }
  if (atTime) {
    float px = 0.5f, py = 0.5f;
    point->GetPointAtTime(ShellCorrectTimeForFCPFieldBug(*this, seconds), &px, &py);
    if (x != nullptr) *x = px;
    if (y != nullptr) *y = py;
  } else {
    if (x != nullptr) *x = point->GetFloatX();
    if (y != nullptr) *y = point->GetFloatY();
  }
  return true;
}

bool FilterShell::GetPointFromControl(int controlNumber, Vector2* point, bool atTime, float seconds) {
  if (point == nullptr) return false;
  return GetPointFromControl(controlNumber, &point->y, &point->x, atTime, seconds);
}

bool FilterShell::GetPointFromControl(int controlNumber, FX_D_2DPoint* point, bool atTime, float seconds) {
  Vector2 v{};
  const bool found = GetPointFromControl(controlNumber, &v, atTime, seconds);
  if (point != nullptr) {
    point->x = v.y;
    point->y = v.x;
  }
  return found;
}

void FilterShell::SetPopupString(uint32_t id, const char* items) {
  if (AEPopupControl* popup = ControlOf<AEPopupControl>(*this, id)) {
    popup->SetMenuStringPtr(items, static_cast<int16_t>(NumMenuItems(items)));
  }
}

float FilterShell::WorkAroundPRMCS4BugRaw2CorrectedPoint(float v, int size, float factor) const {
  if (factor == 0.0f) return v;
  return (v - size / 2.0f) / factor + size / 2.0f;
}
