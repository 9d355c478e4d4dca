// The render-time key frame built from the controls, and single-slot copies into key frames.
#include "params/KeyFrame.h"
#include "shell/FilterShell.h"
#include "shell/controls/PointControls.h"
#include "shell/controls/PopupControls.h"
#include "shell/params/CustomControlFactory.h"
#include "shell/params/ShellParamState.h"

KeyFrame* FilterShell::GetKeyFrame() const {
  if (!mParamState) return nullptr;
  return mParamState->mRenderKeyFrame != nullptr ? mParamState->mRenderKeyFrame : mParamState->mOwnKeyFrame.get();
}

void FilterShell::SetRenderKeyFrame(KeyFrame* keyFrame) { ParamState().mRenderKeyFrame = keyFrame; }

PF_Err FilterShell::DoInitKeyFrame(std::unique_ptr<KeyFrame>* target) {
  std::unique_ptr<KeyFrame>& slot = target != nullptr ? *target : ParamState().mOwnKeyFrame;
  if (GetHost() != nullptr) {
    slot.reset();
    bool lazy = false;
    const LazyKeyFrameFactory lazyFactory = GetLazyKeyFrameFactory();
    if (UseLazySmartFxMode() && target == nullptr && lazyFactory != nullptr) {
      slot.reset(lazyFactory(GetHost(), *this));
      lazy = slot != nullptr;
    }
    if (!slot) slot = std::make_unique<KeyFrame>(GetHost());
    slot->ConvertTime();
    PrepareParamsIfNecessary();
    const int count = GetNumberOfParams();
    for (int i = 0; i < count; ++i) {
      AEControl* control = GetControl(i);
      if (control == nullptr || !control->IsValidControl()) continue;
      const uint32_t a = control->GetParamID();
      const uint32_t b = control->GetParamID2();
      bool trackerTarget = false;
      for (int t = 0; t < GetNumMotionTrackers() && !trackerTarget; ++t) {
        trackerTarget = static_cast<int64_t>(static_cast<int32_t>(a)) == GetMTApplyParam(static_cast<unsigned>(t));
      }
      if (!lazy || trackerTarget) {
        if (a != kNoParamID) slot->SetParameterInterpolation(a, 4);
        if (b != kNoParamID) slot->SetParameterInterpolation(b, 4);
        if (IsSmartFx() && !control->IsReferenceOnlyLayer() && mInData != nullptr) {
          control->CheckOutAtTimeStep(mInData->current_time);
        }
        control->SetKeyFrameParam(slot.get());
      } else {
        if (a != kNoParamID) slot->AddToLazyParamCheckoutMap(static_cast<int>(a), i);
        if (b != kNoParamID) slot->AddToLazyParamCheckoutMap(static_cast<int>(b), i);
      }
    }
  }
  InitKeyFrame(slot.get());
  return 0;
}

void FilterShell::SetKeyFrameOption(KeyFrame* keyFrame, uint32_t slot, long control) {
  if (keyFrame == nullptr || control == -1) return;
  keyFrame->SetParamValue(slot, ParameterValue::FromInt(GetPopupSelection(control)));
}

void FilterShell::SetKeyFrameOption(KeyFrame* keyFrame, uint32_t slot, long control, unsigned value) {
  if (keyFrame == nullptr) return;
  const unsigned word = control == -1 ? value : GetPopupSelection(control);
  keyFrame->SetParamValue(slot, ParameterValue::FromInt(static_cast<int32_t>(word)));
}

void FilterShell::SetKeyFrameCheckbox(KeyFrame* keyFrame, uint32_t slot, long control) {
  if (keyFrame == nullptr) return;
  keyFrame->SetParamValue(slot, ParameterValue::FromInt(IsChecked(control) ? 1 : 0));
}

void FilterShell::SetKeyFrameValue(KeyFrame* keyFrame, uint32_t slot, long control) {
  AEControl* source = control == -1 ? nullptr : GetControl(control);
  if (keyFrame == nullptr || source == nullptr) return;
  keyFrame->SetParamValue(slot, ParameterValue::FromFloat(source->GetFloatValue()));
}

void FilterShell::SetKeyFrameValue(KeyFrame* keyFrame, uint32_t slot, long control, float value) {
  AEControl* source = control == -1 ? nullptr : GetControl(control);
  if (keyFrame == nullptr) return;
  keyFrame->SetParamValue(slot, ParameterValue::FromFloat(source != nullptr ? source->GetFloatValue() : value));
}

void FilterShell::SetKeyFramePointValue(KeyFrame* keyFrame, uint32_t xSlot, uint32_t ySlot, long control) {
  auto* point = dynamic_cast<AEPointControl*>(control == -1 ? nullptr : GetControl(control));
  if (keyFrame == nullptr || point == nullptr) return;
  keyFrame->SetParamValue(xSlot, ParameterValue::FromFloat(point->GetFloatX()));
  keyFrame->SetParamValue(ySlot, ParameterValue::FromFloat(point->GetFloatY()));
}
