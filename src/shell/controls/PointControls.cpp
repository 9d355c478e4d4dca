#include "shell/controls/PointControls.h"

#include <cmath>

#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/ControlServices.h"
#include "shell/controls/FixedConversion.h"

AEPointControl::AEPointControl(long controlNumber, const char* name, uint32_t idX, uint32_t idY,
                               int32_t restrictionType)
    : AEControl(controlNumber, name, idX, idY), mRestrictionType(restrictionType) {
  mParamDef.param_type = PF_Param_POINT;
}

long AEPointControl::DeclarePoint(float xDefault, float yDefault) {
  PF_PointDef& td = mParamDef.u.td;
  td.x_dephault = FloatToFixed(100.0 * xDefault);
  td.x_value = td.x_dephault;
  td.y_dephault = FloatToFixed(100.0 * yDefault);
  td.y_value = td.y_dephault;
  td.restrict_bounds = mRestrictionType == 0 ? 1 : 0;
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

long AEPointControl::Param_Setup() {
  const ParamDescriptionOwner description;
  return DeclarePoint(description.GetDefFloat(mParamID), description.GetDefFloat(mParamID2));
}

uint64_t AEPointControl::GetFixedPointValue() {
  const PF_PointDef& td = GetParamDef()->u.td;
  return static_cast<uint32_t>(td.x_value) | static_cast<uint64_t>(static_cast<uint32_t>(td.y_value)) << 32;
}

float AEPointControl::Normalised(bool horizontal) {
  const PF_PointDef& td = GetParamDef()->u.td;
  const double pixels = (horizontal ? td.x_value : td.y_value) / 65536.0;
  if (mOwner == nullptr) return 0.0f;
  const FilterShell& owner = *mOwner;
  const bool event = owner.GetCommand() == PF_Cmd_EVENT;
  const double layer = horizontal ? owner.GetLayerWidth() : owner.GetLayerHeight();
  const double factor = horizontal ? owner.GetDownsampleX() : owner.GetDownsampleY();
  double v = 0.0;
  if (event && IsRunningPRMCS4() && !IsRunningPRMCS5()) {
    const long full = horizontal ? owner.FullResPixelWidth() : owner.FullResPixelHeight();
    const float corrected =
        owner.WorkAroundPRMCS4BugRaw2CorrectedPoint(static_cast<float>(pixels), static_cast<int>(full),
                                                    static_cast<float>(factor));
    v = full != 0 ? corrected / static_cast<double>(full) : 0.0;
  } else {
    // A layer of no width has no fractions: its points read as the origin.
    v = layer != 0.0 ? pixels / layer : 0.0;
    if (event && xIsRunningAE5()) v *= factor;
  }
  long offsetX = 0, offsetY = 0;
  ShellExtentOriginOffset(owner, &offsetX, &offsetY);
  const double offset = horizontal ? offsetX : offsetY;
  if (offset != 0.0 && 2.0 * offset + layer != 0.0) v = (v - 0.5) * layer / (2.0 * offset + layer) + 0.5;
  if (mRestrictionType == 0) {
    if (std::isnan(v)) return 1.0f;
    v = v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
  }
  return static_cast<float>(v);
}

float AEPointControl::GetFloatX() { return Normalised(true); }
float AEPointControl::GetFloatY() { return Normalised(false); }

PF_Err AEPointControl::GetPointAtTime(float seconds, float* x, float* y) {
  const bool checkedOut = CheckOutAtSeconds(seconds);
  if (x != nullptr) *x = GetFloatX();
  if (y != nullptr) *y = GetFloatY();
  return checkedOut ? CheckIn() : 0;
}

void AEPointControl::SetKeyFrameParam(KeyFrame* keyFrame) {
  if (keyFrame == nullptr || mParamID == kNoParamID || mParamID2 == kNoParamID) return;
  WriteInterpolated(keyFrame, mParamID, ParameterValue::FromFloat(GetFloatX()));
  WriteInterpolated(keyFrame, mParamID2, ParameterValue::FromFloat(GetFloatY()));
}

void AEPointControl::SetKeyFrameParamAtTime(KeyFrame* keyFrame, float seconds) {
  if (keyFrame == nullptr || mParamID == kNoParamID || mParamID2 == kNoParamID) return;
  float x = 0.5f, y = 0.5f;
  if (mOwner != nullptr) {
    mOwner->GetPointFromControl(static_cast<int>(mControlNumber), &x, &y, true, seconds);
  } else {
    GetPointAtTime(seconds, &x, &y);
  }
  WriteInterpolated(keyFrame, mParamID, ParameterValue::FromFloat(x));
  WriteInterpolated(keyFrame, mParamID2, ParameterValue::FromFloat(y));
}

AECustomPointControl::AECustomPointControl(long controlNumber, const char* name, uint32_t idX, uint32_t idY,
                                           float xDefault, float yDefault)
    : AEPointControl(controlNumber, name, idX, idY, 1), mXDefault(xDefault), mYDefault(yDefault) {}

long AECustomPointControl::Param_Setup() { return DeclarePoint(mXDefault, mYDefault); }

namespace {
bool AskForCompAndLayerWidgets(PF_CustomUIInfo* info) {
  if (info != nullptr) info->events |= PF_CustomEFlag_COMP | PF_CustomEFlag_LAYER;
  return true;
}
}  // namespace

bool AECustomPointControl::CustomUI_Setup(PF_CustomUIInfo* info) { return AskForCompAndLayerWidgets(info); }

AETrackerPointControl::AETrackerPointControl(long controlNumber, const char* name, uint32_t idX, uint32_t idY)
    : AEPointControl(controlNumber, name, idX, idY, 1) {}

bool AETrackerPointControl::CustomUI_Setup(PF_CustomUIInfo* info) { return AskForCompAndLayerWidgets(info); }

PF_Err AETrackerPointControl::GetPointAtTime(float seconds, float* x, float* y) {
  return AEPointControl::GetPointAtTime(seconds, x, y);
}
