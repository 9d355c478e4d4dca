/*
 * Sets up the round ring wipe on the shared RingWipeFilter: it supplies the identity, the control
 * table and the descriptors, and the base's RenderRing draws the frame. What this class adds is
 * the link between "Animation" and the other controls: the mode decides which handles
 * RegisterGenericWidgets offers and which controls HandleUserChangedSupervisorParameter enables.
 */
#include "filters/transition/scalewipes/RadialScaleWipeFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/TransitionTableRows.h"
#include "filters/transition/scalewipes/ScaleWipeIds.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace RadialScaleWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace scalewipe;
using transitionparams::kAnimationID;
using transitionparams::kPercentDoneID;

constexpr uint32_t kShadowOnID = DropShadowHelper::kShadowOn;
constexpr uint32_t kShowOverlaysID = familyparams::kShowOverlayControlsID;

constexpr AEParamInfo kLeadRows[] = {
    familytable::ShowOverlayControlsRow(0x2),
    OwnRow(kAnimationID, "Animation", 3, "Manual|Auto|Pct. Done"),
};
// "Percent Done" and "Radius" both set the size of the hole, but in different modes: the radius
// counts in "Manual", the percentage in the other two.
constexpr AEParamInfo kMiddleRows[] = {
    OwnRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800),
    OwnRow(kReverseID, "Reverse Transition", 2, ""),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kRadiusID, "Radius", 1),
    OwnRow(kStretchID, "Stretch", 1),
    OwnRow(kFoldID, "Fold", 1),
    OwnRow(kUndistortID, "Undistort", 1),
};

// In this order; each identifier described before keeps its description.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(kShowOverlaysID, true),
    SliderRow(kPercentDoneID, {0, 1}, {0, 1}, 0, kParamTypePercentSlider),
    CheckboxRow(kReverseID, false),
    PopupRow(kAnimationID, kPctDone),
    SliderRow(kRadiusID, {0, 10000}, {0, 300}, 35),
    kFoldRow,
    kStretchRow,
    kUndistortRow,
};

// The preset header, "Percent Done", "Reverse Transition" and "Center" are stored under the
// numbers of earlier versions.
constexpr int32_t kHistoricalIDs[16] = {0, int32_t(familyparams::kPresetHeaderStoredID), 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 2, 3, 1, 0, 0};
// Both are read in HandleUserChangedSupervisorParameter, which has to run again when either
// changes.
constexpr uint32_t kSupervised[] = {kAnimationID, kShadowOnID};

// Must stay above the registrar, as objects of one file are initialised from top to bottom.
const wipebase::Identity kIdentity = RingWipeIdentity(
    kFilterID, "KRV Radial Zived Uzad", "KRV Transition Effect", 168, 26, kHistoricalIDs, kSupervised);

TAEFilterRegistrar<RadialScaleWipeFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The four runs appear in this order in the control list. The table is built on the first call
  // and kept, so the span remains valid.
  static const std::vector<AEParamInfo> sTable = RingWipeTable(
      "KRV Radial Zived Uzad", {kLeadRows, transitionrows::kTuningRows, kMiddleRows, transitionrows::kDropShadowRows},
      false);
  return sTable;
}

RadialScaleWipeFilter::RadialScaleWipeFilter() : RingWipeFilter(kIdentity, sParamArray(), kDescriptors) {}

RadialScaleWipeFilter::~RadialScaleWipeFilter() = default;

void RadialScaleWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(kShowOverlaysID)) return;
  const Vector2 middle{0.5f, 0.5f};
  const unsigned animation = GetParameterPopup(kAnimationID);
  // Each mode offers the handle of the control that sets its size; "Auto" has neither, and
  // "Stretch" is offered in each mode.
  if (animation == kPctDone)
    container.AddXYMasterOverlay(int(kPercentDoneID), kOverlayColorRed, 15.0f, int(kCenterID), middle);
  if (animation == kManual)
    container.AddXYMasterOverlay(int(kRadiusID), kOverlayColorGreen, 15.0f, int(kCenterID), middle);
  container.AddXYMasterOverlay(int(kStretchID), kOverlayColorBlue, -15.0f, int(kCenterID), middle);
}

PF_Err RadialScaleWipeFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] {
    const unsigned animation = GetParameterPopup(kAnimationID);
    // One of three is enabled at a time: the percentage in "Pct. Done", the radius in "Manual",
    // the ease controls in "Auto". The drop shadow controls follow their own checkbox.
    EnableParameter(long(kPercentDoneID), "Percent Done", animation == kPctDone, true);
    EnableParameter(long(kRadiusID), "Radius", animation == kManual, true);
    EnableEaseControls(animation == kAuto, false);
    EnableDropShadowControls(IsParameterChecked(kShadowOnID));
  });
}

PF_Err RadialScaleWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The percentage for this frame is settled first and the shadow is prepared before RenderRing
  // draws, so the ring finds both in place.
  SetPercentDoneKeyFrame(true, true, true, false, true);
  InitForDropShadow(dest);
  return RenderRing(source, dest, false);
}

}  // namespace RadialScaleWipeFilterNS
