/*
 * Joins the animation helper and the drop-shadow group into one mix-in that acts on the filter
 * given at construction. Some methods find parameters by identifier; others take control
 * positions, for filters that build their controls in code. The position forms rely on the tuning
 * group starting one place after the "Animation" popup. In automatic mode the eased progress is
 * written over "Percent Done" in the key frame, so code that reads that value has to run
 * afterwards.
 */
#include "filters/transition/common/WipeHelper.h"

#include <algorithm>
#include <cmath>

#include "filters/transition/common/EffectDissolveTiming.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "params/KeyFrame.h"
#include "shell/FilterShell.h"
#include "shell/controls/CheckboxControl.h"
#include "shell/controls/LayerControls.h"
#include "shell/controls/PopupControls.h"
#include "shell/controls/SliderControls.h"

using namespace transitionparams;

WipeHelper::WipeHelper(FilterShell* filter)
    : AutoAnimationHelper(filter), ShadowView(filter), DropShadowHelper(&mShadowView), mWipeFilter(filter) {}

WipeHelper::~WipeHelper() = default;

void WipeHelper::InitParameterMap(ParamDescription& map, unsigned) {
  AutoAnimationHelper::InitParameterMap(map, 0);
  DropShadowHelper::InitParameterMap(map, 0);
}

void WipeHelper::RenderDropShadow() {
  // The view is built without a key frame, so it is given the current one before each draw.
  mShadowView.SetKeyFrame(mWipeFilter->GetKeyFrame());
  DropShadowHelper::RenderDropShadow();
}

void WipeHelper::InitParamObjects(int first, TransitionAnimationMenuType menu, bool percentDone, bool reverseEffect,
                                  bool incomingLayer, int defaultChoice) {
  FilterShell& filter = *mWipeFilter;
  AEControl::CollapseControls(true);
  int position = first;
  if (menu == kTransitionAnimationMenu || menu == kTransitionAnimationMenuInverted) {
    int choice = defaultChoice;
    // With -1 the host flag decides: when it is set, menu type 1 starts at choice 1 and type 2 at
    // choice 0; when it is clear the two swap.
    if (choice == -1) {
      const bool host = HostTransitionFlag();
      choice = (menu == kTransitionAnimationMenu ? host : !host) ? 1 : 0;
    }
    // The default is handed over counted from 1, so choice 0 is passed as 1.
    filter.SetControl(position, new AEPopupControl(position, "Animation", "Manual|Auto|Pct. Done", 3, choice + 1,
                                                   kAnimationID, true));
    ++position;
  }
  AutoAnimationHelper::InitParamObjects(position);
  if (percentDone) {
    auto* slider = new AECustomFixSliderControl(position, "Percent Done", kPercentDoneID);
    slider->SetPrecision(2);
    slider->SetExplicitRange(0, 100, 0, 100);
    slider->SetExplicitDefault(50);
    filter.SetControl(position, slider);
    ++position;
  }
  if (reverseEffect) {
    filter.SetControl(position, new AECheckboxControl(position, "Reverse Effect", "", false,
                                                      uint32_t(filter.MapControlID(short(position))), false));
    ++position;
  }
  if (incomingLayer) {
    filter.SetControl(position, new AELayerControl(position, "Incoming Layer", 0));
    ++position;
  }
}

void WipeHelper::SetKeyframeValues(int popupPosition, int percentPosition) {
  FilterShell& filter = *mWipeFilter;
  filter.SetOption(kAnimationID, filter.GetPopupSelection(popupPosition));
  AEControl* percent = filter.GetControl(percentPosition);
  // A position that holds no control stores 0.
  filter.SetParam(kPercentDoneID, percent != nullptr ? percent->GetFloatValue() : 0.0f);
  AutoAnimationHelper::SetKeyframeValues(popupPosition + 1);
}

PF_Err WipeHelper::HandleUserChangedSupervisorParameter() {
  FilterShell& filter = *mWipeFilter;
  // An error here returns before the enabling below is reached.
  if (const PF_Err err = filter.PrepareToUpdateContextualControls(); err != 0) return err;
  const unsigned choice = filter.GetParameterPopup(kAnimationID);
  // Choice 0 works with the tuning group and the other choices with "Percent Done", so the two are
  // enabled in opposition.
  filter.EnableParameter(long(kPercentDoneID), "Percent Done", choice != 0, true);
  EnableEaseControls(choice == 0, false);
  filter.EnableParameter(long(kLayerToRevealID), "Layer to Reveal", !filter.IsNLETransition(), true);
  return 0;
}

// Applies the same opposition by control position, but without the preparation step and without
// touching "Layer to Reveal".
void WipeHelper::HandleLegacyUserChangedSupervisorParameter(PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite,
                                                            int popupPosition, int percentPosition) {
  FilterShell& filter = *mWipeFilter;
  const unsigned choice = filter.GetPopupSelection(popupPosition);
  if (choice != 0) {
    filter.EnableControl(long(percentPosition), defs, suite, nullptr);
  } else {
    filter.DisableControl(long(percentPosition), defs, suite, false, nullptr);
  }
  EnableEaseControlsLegacy(defs, suite, choice == 0, popupPosition + 1);
}

float WipeHelper::ApplyFilterAcceleration(float t, float limit) {
  // A damaged value reads as the nearest end of 1..10000, not a number as the default 100.
  const float percent = effectdissolve::Settled(mWipeFilter->GetParamFloat(kFilterAccelerationID), 1, 10000, 100);
  const float a = float(double(percent) * 0.01);
  float shaped = t;
  if (a >= 1.0f) {
    // From 100 up, progress is scaled and meets the limit early: 200 with t = 0.3 gives 0.6.
    shaped = a * t;
  } else if (t < 1.0f) {
    // Below 100 the power holds progress back: 50 gives an exponent of 2, so t = 0.5 becomes 0.25.
    // From 1 on t is left alone, because the power would push values above 1 further up.
    shaped = std::pow(t, 1.0f / a);
  }
  return std::min(shaped, limit);
}

void WipeHelper::NewSetPercentDoneKeyFrame() {
  FilterShell& filter = *mWipeFilter;
  if (filter.GetOption(kAnimationID) != kAnimationAuto) return;
  float p = HostPercentDone();
  // Negative progress also gives 0, and 120 is cut to 100 before the easing remaps it.
  p = p >= 0.0f ? std::min(p, 100.0f) : 0.0f;  // not a number gives 0
  filter.SetParam(kPercentDoneID, RemapPctDone(p));
}
