#include "shell/controls/PopupControls.h"

#include <cstring>

#include "params/KeyFrame.h"
#include "shell/FilterShell.h"
#include "shell/controls/MenuStringList.h"

AEPopupControl::AEPopupControl(long controlNumber, const char* name, const char* menu, int16_t itemCount,
                               int64_t dephault, uint32_t id, bool supervise, bool hiddenWithCompWindowUI,
                               bool needsExpandSourceHost, bool needsHostMotionBlur)
    : AEControl(controlNumber, name, id, kNoParamID), mDefault(dephault), mItemCount(itemCount) {
  mParamDef.param_type = PF_Param_POPUP;
  if (!sSkipSlowUI) mMenu = MenuStringList::Instance().FindStringReplacement(menu);
  if (supervise && HostSupportsSupervisedControls()) mParamDef.flags |= PF_ParamFlag_SUPERVISE;
  mHiddenWithCompWindowUI = hiddenWithCompWindowUI;
  mNeedsExpandSourceHost = needsExpandSourceHost;
  mNeedsHostMotionBlur = needsHostMotionBlur;
}

void AEPopupControl::SetMenuStringPtr(const char* menu, int16_t itemCount) {
  mItemCount = itemCount;
  mMenu = sSkipSlowUI ? nullptr : MenuStringList::Instance().FindStringReplacement(menu);
}

long AEPopupControl::Param_Setup() {
  mParamDef.u.pd.value = static_cast<int32_t>(mDefault);
  mParamDef.u.pd.dephault = static_cast<int16_t>(mDefault);
  mParamDef.u.pd.num_choices = mItemCount;
  mParamDef.u.pd.namesptr = mMenu;
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

long AEPopupControl::GetLongValue() { return GetParamDef()->u.pd.value; }

bool AEPopupControl::GetMenuItemText(std::string& text, int index) const {
  if (index < 0 || index >= mItemCount || mMenu == nullptr) return false;
  const char* start = mMenu;
  for (int i = 0; i < index; ++i) {
    const char* bar = std::strchr(start, '|');
    if (bar == nullptr) return false;
    start = bar + 1;
  }
  const char* end = std::strchr(start, '|');
  text.assign(start, end != nullptr ? static_cast<size_t>(end - start) : std::strlen(start));
  return true;
}

void AEPopupControl::SetKeyFrameParam(KeyFrame* keyFrame) {
  if (keyFrame == nullptr || mParamID == kNoParamID) return;
  keyFrame->SetParamValue(mParamID, ParameterValue::FromInt(GetChoice()));
}

AEDynamicPopupControl::AEDynamicPopupControl(long controlNumber, const char* name, int64_t dephault, uint32_t id)
    : AEPopupControl(controlNumber, name, nullptr, 0, dephault, id, false) {}

void AEDynamicPopupControl::InitializeSelf() {
  if (mOwner == nullptr) return;
  int count = mOwner->BuildDynamicPopupString(mMenuText, static_cast<int>(mInitialParamID));
  if (count < 0) {
    mMenuText.clear();
    mOwner->BuildDynamicPopupString(mMenuText);
    count = NumMenuItems(mMenuText.c_str());
  }
  SetMenuStringPtr(mMenuText.c_str(), static_cast<int16_t>(count));
}

CombustionFieldRenderingControl::CombustionFieldRenderingControl(long controlNumber)
    : AEPopupControl(controlNumber, "Field Rendering", "Video Frame Rates|Off|On", 3, 1, kNoParamID, false) {
  mCombustionOnly = true;
}
