/*
 * Connects a colour parameter's host record with the key frames. Param_Setup fills in the starting
 * colour, the getters read the record back as bytes or floats, and the key-frame methods write
 * either the current colour or one sampled at a given time.
 */
#include "shell/controls/ColorControl.h"

#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "shell/FilterShell.h"

AEColorControl::AEColorControl(long controlNumber, const char* name, uint32_t id)
    : AEControl(controlNumber, name, id, kNoParamID) {
  mParamDef.param_type = PF_Param_COLOR;
}

long AEColorControl::Param_Setup() {
  const ParamDescriptionOwner description;
  // A colour from SetExplicitColour wins over the parameter description's default, so it has to be
  // set before this runs.
  const Pix32 source = mHasColour ? mColour : description.GetDefaultValue(mParamID).Colour();
  mParamDef.u.cd.dephault = PF_Pixel{255, source.red, source.green, source.blue};
  // A new colour starts at its default, as the other controls' values do.
  mParamDef.u.cd.value = mParamDef.u.cd.dephault;
  // The description's flags are added to those already in the record, not put in their place.
  mParamDef.ui_flags |= static_cast<PF_ParamUIFlags>(description.GetParamUIFlags(mParamID));
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

Pix32 AEColorControl::GetPix32Value() {
  const PF_Pixel& value = GetParamDef()->u.cd.value;
  return Pix32{{255, value.red, value.green, value.blue}};
}

PixFloat AEColorControl::GetColorValue() {
  const Pix32 value = GetPix32Value();
  // Maps a byte to the range 0 to 1, so 51 becomes 0.2.
  constexpr float kScale = 1.0f / 255.0f;
  return PixFloat{{1.0f, value.red * kScale, value.green * kScale, value.blue * kScale}};
}

Pix32 AEColorControl::GetPix32AtTime(float seconds) {
  // The getter is passed as a callable, so the record is read when SampleAtSeconds runs it, not
  // beforehand.
  return SampleAtSeconds(seconds, [this] { return GetPix32Value(); });
}

PixFloat AEColorControl::GetColorAtTime(float seconds) {
  return SampleAtSeconds(seconds, [this] { return GetColorValue(); });
}

void AEColorControl::SetKeyFrameParam(KeyFrame* keyFrame) {
  WriteInterpolated(keyFrame, mParamID, ParameterValue::FromColour(GetPix32Value()));
}

void AEColorControl::SetKeyFrameParamAtTime(KeyFrame* keyFrame, float seconds) {
  // Checked first so that no sampling is done when there is nothing to write to.
  if (keyFrame == nullptr || mParamID == kNoParamID) return;
  const PixFloat c = GetColorAtTime(seconds);
  auto byte = [](float v) { return static_cast<uint8_t>(static_cast<int>(255.0f * v)); };
  WriteInterpolated(keyFrame, mParamID,
                    ParameterValue::FromColour(byte(c.alpha), byte(c.red), byte(c.green), byte(c.blue)));
}
