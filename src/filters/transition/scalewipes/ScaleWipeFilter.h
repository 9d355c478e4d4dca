// "KRV Zived Uzad", the older zived uzad: no transition animation of its own; the user animates
// "Scale Amount". The layer is stretched away from a line through "Scale Center" on one side,
// limited by the pixel chooser and mixed back by "Mix with Original".
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/transition/common/ChooserWipeFilter.h"
#include "filters/transition/common/WipeHelper.h"
#include "pixelops/shadow/DropShadowHelper.h"

namespace ScaleWipeFilterNS {

inline constexpr int32_t kFilterID = 298;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
extern const int32_t kScaleWipeCheckOutParams[1];
extern const int32_t kScaleWipeEZModeControls[13];

class ScaleWipeFilter : public FamilyIdentityFrame<FamilyFilter, chooserwipe::Identity>,
                        private wipehelperdetail::ShadowView, public DropShadowHelper {
 public:
  ScaleWipeFilter();
  ~ScaleWipeFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_OutFlags2 GetOutFlags2() const override { return Identity().outFlags2; }
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  bool HasMotionTracker() const override;
  bool HasSplitScreenAuto() override { return false; }
  void HasAVXGeometrics(bool& first, bool& second) override { first = second = false; }
  bool HasAVXDropShadow() override { return false; }
  void RenderDropShadow() override;

 protected:
  std::span<const TrackerTarget> ExtraTrackerTargets() const override { return Identity().trackerTargets; }
};

}  // namespace ScaleWipeFilterNS
