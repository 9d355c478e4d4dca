/*
 * Sets up the ring renderer as a still distortion, with its values taken from the controls and not
 * from a transition's progress. The constructor hands the identity, the parameter table and the
 * descriptors to the shared ring base. At render time the control values are first turned into the
 * radius, fold and ring divisor that the renderer expects and are written back into the render key
 * frame. RenderRing then draws from that key frame, so every rewrite has to come before it.
 */
#include "filters/transition/scalewipes/RectangularScaleWipeFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/TransitionTableRows.h"
#include "filters/transition/scalewipes/ScaleWipeIds.h"
#include "params/BaseKeyFrame.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace RectangularScaleWipeFilterNS {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace scalewipe;
using transitionparams::kAnimationID;

constexpr uint32_t kShadowOnID = DropShadowHelper::kShadowOn;
constexpr uint32_t kShowOverlaysID = familyparams::kShowOverlayControlsID;

// The finished table is indexed by control number, so a row inserted here moves the number of each
// row after it.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(0x2),
    OwnRow(kReverseID, "Invert Shape", 2, ""),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kRadiusID, "Radius", 1),
    OwnRow(kStretchID, "Stretch", 1),
    OwnRow(kShapeID, "Shape", 1),
    OwnRow(kRotateShapeID, "Rotate Shape", 1),
    OwnRow(kDistortionWidthID, "Distortion Width", 1),
    OwnRow(kEdgeSoftnessID, "Edge Softness", 1),
    OwnRow(kUndistortID, "Undistort", 1),
};

// In this order; each identifier described before keeps its description. "Animation", "Fold",
// the ring divisor and the radius factor have no control: the renderer reads their defaults
// or what Render writes.
constexpr DescriptorRow kDescriptors[] = {
    CheckboxRow(kShowOverlaysID, true),
    PopupRow(kAnimationID, kManual),
    CheckboxRow(kReverseID, false),
    Limited(SliderRow(kRadiusID, {0, 10000}, {0, 100}, 25), {0, 300}),
    kFoldRow,
    SliderRow(kEdgeSoftnessID, {0, 100}, {0, 100}, 3),
    SliderRow(kShapeID, {-1000, 1000}, {-300, 300}, 0),
    SliderRow(kRingDivisorID, {1, 200}, {1, 200}, 100),
    SliderRow(kDistortionWidthID, {0, 100}, {0, 100}, 30),
    SliderRow(kRadiusFactorID, {100, 200}, {100, 200}, 130),
    kStretchRow,
    kUndistortRow,
    AngleRow(kRotateShapeID, {-35999, 35999}, {-360, 360}, 0),
};

constexpr int32_t kHistoricalIDs[2] = {0, int32_t(familyparams::kPresetHeaderStoredID)};
// Only the shadow checkbox is supervised; HandleUserChangedSupervisorParameter reads the same
// identifier.
constexpr uint32_t kSupervised[] = {kShadowOnID};

const wipebase::Identity kIdentity = RingWipeIdentity(
    kFilterID, "KRV Rectangular Zived Uzad", "KRV Distort", 338, 57, kHistoricalIDs, kSupervised);

// Stays below kIdentity: within one source file dynamic initialisation follows declaration order,
// so the identity exists before registration runs.
TAEFilterRegistrar<RectangularScaleWipeFilter> sRegistrar(kFilterID);

}  // namespace

// Built on the first call and kept for the life of the program, so the returned span stays valid
// for the filters that hold it. The drop shadow's rows follow the filter's own.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable =
      RingWipeTable("KRV Rectangular Zived Uzad", {kOwnRows, transitionrows::kDropShadowRows}, true);
  return sTable;
}

RectangularScaleWipeFilter::RectangularScaleWipeFilter() : RingWipeFilter(kIdentity, sParamArray(), kDescriptors) {}

RectangularScaleWipeFilter::~RectangularScaleWipeFilter() = default;

// Each handle is given "Center" as its reference point, and none is added while the overlay
// checkbox is off.
void RectangularScaleWipeFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(kShowOverlaysID)) return;
  const Vector2 middle{0.5f, 0.5f};
  container.AddRotationOverlay(int(kRotateShapeID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, int(kCenterID));
  container.AddXYMasterOverlay(int(kRadiusID), kOverlayColorGreen, 15.0f, int(kCenterID), middle);
  container.AddXYMasterOverlay(int(kDistortionWidthID), kOverlayColorBlue, -15.0f, int(kCenterID), middle);
  container.AddXYMasterOverlay(int(kShapeID), kOverlayColorYellow, 45.0f, int(kCenterID), middle);
}

PF_Err RectangularScaleWipeFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseControls([this] { EnableDropShadowControls(IsParameterChecked(kShadowOnID)); });
}

PF_Err RectangularScaleWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  SetPercentDoneKeyFrame(true, true, true, false, true);
  InitForDropShadow(dest);
  BaseKeyFrame& kf = KeyFrameForRender();
  const float softness = kf.GetParamValue(kEdgeSoftnessID).Float();
  if (kf.GetParamValue(kReverseID).Int() != 0) {
    // Inverted, the radius stays as entered and softness raises the fold: the default 3 gives 103.
    kf.SetParamValue(kFoldID, ParameterValue::FromFloat(softness + 100.0f));
  } else {
    const float factor = float(double(kf.GetParamValue(kRadiusFactorID).Float()) * 0.01);
    // The product replaces the radius in the key frame, so this may run only once per key frame:
    // 25 becomes 32.5 at the default factor of 130, and a second run would make it 42.25.
    kf.SetParamValue(kRadiusID, ParameterValue::FromFloat(factor * kf.GetParamValue(kRadiusID).Float()));
    // Here softness lowers the fold: 3 gives 98 * 1.35 = 132.3. Starting from 101 keeps it above
    // zero even at softness 100, which gives 1.35.
    kf.SetParamValue(kFoldID, ParameterValue::FromFloat((101.0f - softness) * 1.35f));
  }
  const float width = kf.GetParamValue(kDistortionWidthID).Float();
  // A wider distortion means a smaller divisor: width 0 gives 100, 30 gives 70.3 and 100 gives 1,
  // so it never reaches zero within the slider's range.
  kf.SetParamValue(kRingDivisorID, ParameterValue::FromFloat(width * -0.99f + 100.0f));
  return RenderRing(source, dest, true);
}

}  // namespace RectangularScaleWipeFilterNS
