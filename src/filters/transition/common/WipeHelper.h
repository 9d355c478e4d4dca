// The transition mix-in of the wipes and dissolves: the animation helper, the drop-shadow
// group drawn through the filter's shell, the "Animation" popup with "Percent Done", the
// enabling of the animation controls, the filter acceleration of the effect dissolves and
// the control-position forms of these for filters that build their controls in code.
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"
#include "filters/transition/common/AutoAnimationHelper.h"
#include "pixelops/shadow/DropShadowHelper.h"
#include "shell/FilterShellDropShadow.h"

// Whether a transition built in code gets an "Animation" popup: none, or one whose default
// follows the host-transition flag (1) or its negation (2).
enum TransitionAnimationMenuType : int32_t {
  kTransitionNoAnimationMenu = 0,
  kTransitionAnimationMenu = 1,
  kTransitionAnimationMenuInverted = 2,
};

namespace wipehelperdetail {
// Holds the shell's view for the drop shadow, built before the helper that draws through it.
struct ShadowView {
  explicit ShadowView(FilterShell* filter) : mShadowView(*filter, nullptr) {}
  FilterShellDropShadow mShadowView;
};
}  // namespace wipehelperdetail

class WipeHelper : public AutoAnimationHelper, private wipehelperdetail::ShadowView, public DropShadowHelper {
 public:
  explicit WipeHelper(FilterShell* filter);
  ~WipeHelper() override;

  // The animation group, then the drop-shadow group (the flags are not used).
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // Draws with the values of the filter's current key frame.
  void RenderDropShadow() override;

  // Builds from `first` on: the "Animation" popup ("Manual|Auto|Pct. Done") for menu types
  // 1 and 2 with `defaultChoice` (-1: from the host-transition flag), the tuning group, then
  // "Percent Done", "Reverse Effect" and "Incoming Layer" as asked.
  virtual void InitParamObjects(int first, TransitionAnimationMenuType menu, bool percentDone, bool reverseEffect,
                                bool incomingLayer, int defaultChoice);
  using AutoAnimationHelper::InitParamObjects;
  // Copies the popup at `popupPosition`, "Percent Done" at `percentPosition` and the tuning
  // group that follows the popup into the key frame.
  virtual void SetKeyframeValues(int popupPosition, int percentPosition);
  using AutoAnimationHelper::SetKeyframeValues;
  // "Percent Done" enabled unless automatic, the tuning group enabled when automatic, "Layer to
  // Reveal" unless the host supplies the second layer.
  virtual PF_Err HandleUserChangedSupervisorParameter();
  virtual void HandleLegacyUserChangedSupervisorParameter(PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite,
                                                          int popupPosition, int percentPosition);
  // The effect dissolves' progress t shaped by "Filter Acceleration", at most `limit`.
  virtual float ApplyFilterAcceleration(float t, float limit);

  // In automatic mode, "Percent Done" of the key frame becomes the eased layer time (0..100;
  // not a number counts as 0).
  void NewSetPercentDoneKeyFrame();
  // Whether the host supplies the transition's progress; the wipe base answers its flag.
  virtual bool HostTransitionFlag() const { return false; }

  bool mReverse = false;

 private:
  FilterShell* mWipeFilter;
};
