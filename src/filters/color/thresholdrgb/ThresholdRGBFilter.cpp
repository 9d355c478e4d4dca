/*
 * Thresholds the three colour channels separately and lets an audio reactor drive their levels.
 * The constructor declares the filter's own controls, the pixel chooser's and the reactor's; the
 * supervisor handler greys out those that have no effect. On render, ReadThresholdParams takes the
 * levels from the key frame when there is one, the threshold pass writes dest, and the apply mode
 * then composites that over the source.
 */
#include "filters/color/thresholdrgb/ThresholdRGBFilter.h"

#include <vector>

#include "filters/color/common/ColorParamTable.h"
#include "filters/common/ApplyModeComposite.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace ThresholdRGBFilterNS {

namespace {

using applymode::kApplyMixID;
using applymode::kApplyModeID;
using familytable::OwnRow;

// The lock row comes first, ahead of the three thresholds it governs; softness and its clamp are
// shared by the channels, while each has its own inversion.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kLockThresholdsID, "Lock Thresholds", 0, ""),
    OwnRow(kRedThresholdID, "Red Threshold", 2),
    OwnRow(kGreenThresholdID, "Green Threshold", 2),
    OwnRow(kBlueThresholdID, "Blue Threshold", 2),
    OwnRow(kSoftnessID, "Softness", 1),
    OwnRow(kClampSoftnessID, "Clamp Softness", 0, ""),
    OwnRow(kInvertRedID, "Invert Red Channel", 0, ""),
    OwnRow(kInvertGreenID, "Invert Green Channel", 0, ""),
    OwnRow(kInvertBlueID, "Invert Blue Channel", 0, ""),
    OwnRow(kApplyModeID, "Apply Mode", 27, applymode::kApplyModeItems),
    OwnRow(kApplyMixID, "Apply Mix", 1),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// The controls "Lock Thresholds" takes over.
constexpr ColorCorrectionFilter::NamedControl kLocked[] = {{kGreenThresholdID, "Green Threshold"},
                                                           {kBlueThresholdID, "Blue Threshold"}};
// Enabled only when the apply mode is not item 0, Normal, where the mix has no effect.
constexpr ColorCorrectionFilter::NamedControl kApplyMix[] = {{kApplyMixID, "Apply Mix"}};

TAEFilterRegistrar<ThresholdRGBFilter> sRegistrar(kFilterID);

}  // namespace

// Static, so all instances of this filter share one map; HostIndexMap hands its address to the
// base class.
StaticHostIndexMap ThresholdRGBFilter::sParamIDToHostIDMap;

std::span<const AEParamInfo> sParamArray() {
  // The names stand in the order of s_ReactiveParamArray after its leading 0. The two lists must
  // change together, or a chosen item would drive a different threshold. These rows are also an
  // input to the table below and so are built before it.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(3, GEN2::ReactorApplyItems({"Red Threshold", "Green Threshold", "Blue Threshold"}));
  // The preset header keeps the oldest identifier, 1.
  static const std::vector<AEParamInfo> sTable = familytable::BuildParamTable(
      colorfamily::CurrentTableLayout("KRV ThresholdRGB", kOwnRows, 0x02, sReactorRows, 1));
  return sTable;
}

// The base class receives the list of drivable parameters, and DescribeReactor adds the reactor's
// own controls to the same map once the others are declared.
ThresholdRGBFilter::ThresholdRGBFilter()
    : ReactiveColorFilter(kFilterID, sParamArray(), s_ReactiveParamArray) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, 0);
  DescribeReactor(map);
}

void ThresholdRGBFilter::InitParameterMap(ParamDescription& map, unsigned) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  map.Declare(kLockThresholdsID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  // The three thresholds start equal at 50, so switching the lock on changes nothing until one of
  // them is moved.
  for (uint32_t id : {kRedThresholdID, kGreenThresholdID, kBlueThresholdID}) {
    map.Declare(id, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 50.0f, kParamTypeSlider, 0));
  }
  map.Declare(kSoftnessID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 10.0f, kParamTypeSlider, 0));
  map.Declare(kClampSoftnessID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  for (uint32_t id : {kInvertRedID, kInvertGreenID, kInvertBlueID}) {
    map.Declare(id, ParamDescriptor(0u, kParamTypeCheckbox, false));
  }
  map.Declare(kApplyModeID, ParamDescriptor(0u, kParamTypePopup, false));
  map.Declare(kApplyMixID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 100.0f, kParamTypeSlider, 0));
  map.Declare(familyparams::kMixWithOriginalID, ParamDescriptor(0.0f, 100.0f, 0.0f, 100.0f, 0.0f, kParamTypeSlider, 0));
}

// Each threshold's widget has the colour of its channel, and softness is yellow. The widgets share
// one centre and are told apart by the differing angle values.
void ThresholdRGBFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  const Vector2 centre{0.5f, 0.5f};
  container.AddXYMasterOverlay(int(kRedThresholdID), kOverlayColorRed, 15.0f, -1, centre);
  container.AddXYMasterOverlay(int(kGreenThresholdID), kOverlayColorGreen, -15.0f, -1, centre);
  container.AddXYMasterOverlay(int(kBlueThresholdID), kOverlayColorBlue, 45.0f, -1, centre);
  container.AddXYMasterOverlay(int(kSoftnessID), kOverlayColorYellow, -45.0f, -1, centre);
}

PF_Err ThresholdRGBFilter::HandleUserChangedSupervisorParameter() {
  // Runs after a user change and sets both groups from the current values, so the controls are
  // enabled again when the lock is released or a mode is picked.
  return SuperviseControls([this] {
    EnableControls(kApplyMix, GetParameterPopup(kApplyModeID) != 0);
    EnableControls(kLocked, !IsParameterChecked(kLockThresholdsID));
  });
}

ThresholdParams ThresholdRGBFilter::ReadThresholdParams() {
  ThresholdParams params;
  params.mMode = kThresholdEachChannel;
  params.mLevel = 0.5f;  // unused by the channels
  BaseKeyFrame* keyFrame = GetKeyFrame();
  // The key frame holds the levels as the reactor left them; without one, the plain control value
  // is used. Both are percentages, so 30 becomes 0.3.
  auto level = [&](uint32_t id) {
    return (keyFrame != nullptr ? keyFrame->GetParamValue(id).Float() : GetParamFloat(id)) / 100.0f;
  };
  params.mRedLevel = level(kRedThresholdID);
  const bool locked = IsParameterChecked(kLockThresholdsID);
  // The lock copies red's level after it has been read, so a reactor that drives red moves all
  // three. With red at 30 and green at 70, a locked green thresholds at 0.3, and the green control
  // keeps its 70 for when the lock is released.
  params.mGreenLevel = locked ? params.mRedLevel : level(kGreenThresholdID);
  params.mBlueLevel = locked ? params.mRedLevel : level(kBlueThresholdID);
  params.mSoftness = GetParamFloat(kSoftnessID) / 100.0f;
  params.mConstrain = IsParameterChecked(kClampSoftnessID) ? 1 : 0;
  params.mInvert = 0;
  // The lock does not cover inversion: channels with a common level can still be inverted one by
  // one.
  params.mInvertRed = IsParameterChecked(kInvertRedID) ? 1 : 0;
  params.mInvertGreen = IsParameterChecked(kInvertGreenID) ? 1 : 0;
  params.mInvertBlue = IsParameterChecked(kInvertBlueID) ? 1 : 0;
  return params;
}

PF_Err ThresholdRGBFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderRoad(source, dest, [&] {
    ThresholdParams params = ReadThresholdParams();
    Threshold::Render(GetHost(), source, dest, params);
    // An error leaves dest without a complete threshold result, so nothing is composited from it.
    if (GetErrorStatus() != 0) return;
    applymode::ComposeApplyMode(source, dest, GetParameterPopup(kApplyModeID), GetParamFloat(kApplyMixID),
                                applymode::MixWeight::kFloatProductTruncated);
  });
}

}  // namespace ThresholdRGBFilterNS
