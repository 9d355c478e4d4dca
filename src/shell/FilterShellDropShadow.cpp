#include "shell/FilterShellDropShadow.h"

#include "params/BaseKeyFrame.h"
#include "shell/FilterShell.h"

Host* FilterShellDropShadow::GetHost() const { return mShell.GetHost(); }

ParameterValue FilterShellDropShadow::GetOption(uint32_t id) const {
  return ParameterValue::FromBits(mShell.GetOption(id));
}

ParameterValue FilterShellDropShadow::GetCurrentValue(uint32_t id) const {
  return mKeyFrame ? mKeyFrame->GetParamValue(id) : ParameterValue();
}

bool FilterShellDropShadow::EnableParameter(long id, const char* name, bool enable, bool rename) {
  return mShell.EnableParameter(id, name, enable, rename);
}

bool FilterShellDropShadow::NeedsTransparentDestImage() const { return mShell.NeedsTransparentDestImage(); }

bool FilterShellDropShadow::ValuesLimitedToSliderRange() const { return mShell.ValuesLimitedToSliderRange(); }
