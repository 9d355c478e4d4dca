#include "shell/controls/SliderControls.h"

#include <cstring>

#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/FixedConversion.h"

AEFixSliderControl::AEFixSliderControl(long controlNumber, const char* name, uint32_t id,
                                       bool needsExpandSourceDisplay, bool needsArbitraryDataHost,
                                       bool needsHiddenParams)
    : AEControl(controlNumber, name, id, kNoParamID),
      mPrecision(sDefaultPrecision),
      mNeedsExpandSourceDisplay(needsExpandSourceDisplay) {
  mParamDef.param_type = PF_Param_FIX_SLIDER;
  mNeedsArbitraryDataHost = needsArbitraryDataHost;
  mNeedsHiddenParams = needsHiddenParams;
}

void AEFixSliderControl::SetExplicitDefault(float value) {
  mDefault = value;
  mHasDefault = true;
}

void AEFixSliderControl::SetExplicitRange(float minimum, float maximum, float sliderMinimum, float sliderMaximum) {
  mMin = minimum;
  mMax = maximum;
  mSliderMin = sliderMinimum;
  mSliderMax = sliderMaximum;
  mHasMin = mHasMax = mHasSliderMin = mHasSliderMax = true;
}

void AEFixSliderControl::FillSliderRecord(bool useDescription) {
  const ParamDescriptionOwner description;
  PF_FixedSliderDef& fd = mParamDef.u.fd;
  std::memset(fd.value_str, 0, sizeof fd.value_str);
  std::memset(fd.value_desc, 0, sizeof fd.value_desc);
  auto pick = [&](bool given, float value, float (ParamDescriptionOwner::*read)(uint32_t) const) {
    return given || !useDescription ? value : (description.*read)(mParamID);
  };
  const float minimum = pick(mHasMin, mMin, &ParamDescriptionOwner::GetMinFloat);
  const float maximum = pick(mHasMax, mMax, &ParamDescriptionOwner::GetMaxFloat);
  float sliderMin = pick(mHasSliderMin, mSliderMin, &ParamDescriptionOwner::GetMinSliderFloat);
  float sliderMax = pick(mHasSliderMax, mSliderMax, &ParamDescriptionOwner::GetMaxSliderFloat);
  const float dephault = pick(mHasDefault, mDefault, &ParamDescriptionOwner::GetDefFloat);
  if (useDescription && FilterShell::IsMaxSliderOptionSet()) {
    sliderMin = minimum;
    sliderMax = maximum;
  }
  fd.valid_min = FloatToFixed(minimum);
  fd.slider_min = FloatToFixed(sliderMin);
  fd.valid_max = FloatToFixed(maximum);
  fd.slider_max = FloatToFixed(sliderMax);
  fd.dephault = FloatToFixed(dephault);
  fd.value = fd.dephault;
  fd.precision = static_cast<int16_t>(mPrecision);
  fd.display_flags = mDisplayFlags;
  if (useDescription) mParamDef.ui_flags |= static_cast<PF_ParamUIFlags>(description.GetParamUIFlags(mParamID));
}

long AEFixSliderControl::Param_Setup() {
  FillSliderRecord(true);
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

long AECustomFixSliderControl::Param_Setup() {
  FillSliderRecord(false);
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

long AEFixSliderControl::GetFixedValue() { return GetParamDef()->u.fd.value; }
float AEFixSliderControl::GetFloatValue() { return FixedToFloat(GetParamDef()->u.fd.value); }

bool AEFixSliderControl::IsValidControl() {
  if (mNeedsExpandSourceDisplay && !HostDisplaysExpandSourceControls()) return false;
  return AEControl::IsValidControl();
}

float AEFixSliderControl::GetValueAtTime(float seconds) {
  return SampleAtSeconds(seconds, [this] { return GetFloatValue(); });
}

float AEFixSliderControl::GetMinValue() { return mHasMin ? mMin : FixedToFloat(GetParamDef()->u.fd.valid_min); }
float AEFixSliderControl::GetMaxValue() { return mHasMax ? mMax : FixedToFloat(GetParamDef()->u.fd.valid_max); }
float AEFixSliderControl::GetSliderMin() {
  return mHasSliderMin ? mSliderMin : FixedToFloat(GetParamDef()->u.fd.slider_min);
}
float AEFixSliderControl::GetSliderMax() {
  return mHasSliderMax ? mSliderMax : FixedToFloat(GetParamDef()->u.fd.slider_max);
}

void AEFixSliderControl::SetKeyFrameParam(KeyFrame* keyFrame) {
  WriteInterpolated(keyFrame, mParamID, ParameterValue::FromFloat(GetFloatValue()));
}

void AEFixSliderControl::SetKeyFrameParamAtTime(KeyFrame* keyFrame, float seconds) {
  if (keyFrame == nullptr || mParamID == kNoParamID) return;
  WriteInterpolated(keyFrame, mParamID, ParameterValue::FromFloat(GetValueAtTime(seconds)));
}

AEAngleControl::AEAngleControl(long controlNumber, const char* name, uint32_t id)
    : AEControl(controlNumber, name, id, kNoParamID) {
  mParamDef.param_type = PF_Param_ANGLE;
}

long AEAngleControl::Param_Setup() {
  mParamDef.ui_width = 0;
  mParamDef.ui_height = 0;
  const float degrees = mHasDefault ? mDefault : ParamDescriptionOwner().GetDefFloat(mParamID) + mAngleOffset;
  mParamDef.u.ad.dephault = FloatToFixed(degrees);
  mParamDef.u.ad.value = mParamDef.u.ad.dephault;
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

float AEAngleControl::GetFloatValue() { return FixedToFloat(GetParamDef()->u.ad.value) - mAngleOffset; }

float AEAngleControl::GetValueAtTime(float seconds) {
  return SampleAtSeconds(seconds, [this] { return GetFloatValue(); });
}

void AEAngleControl::SetKeyFrameParam(KeyFrame* keyFrame) {
  WriteInterpolated(keyFrame, mParamID, ParameterValue::FromFloat(GetFloatValue()));
}

void AEAngleControl::SetKeyFrameParamAtTime(KeyFrame* keyFrame, float seconds) {
  if (keyFrame == nullptr || mParamID == kNoParamID) return;
  WriteInterpolated(keyFrame, mParamID, ParameterValue::FromFloat(GetValueAtTime(seconds)));
}
