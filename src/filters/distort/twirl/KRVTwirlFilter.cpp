/*
 * Describes the controls of a twirl around a point, ties its overlay and tracker target to that
 * point, and hands rendering to KRVTwirlRenderer. Construction passes the static table to the base
 * class, then declares the filter's own parameters and after them the shared ones. The overlay
 * handles are registered by parameter identifier, so they work on the same values as the controls.
 */
#include "filters/distort/twirl/KRVTwirlFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/twirl/KRVTwirlRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace KRVTwirlFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kAngleID, "Angle", 1),
    OwnRow(kTwirlRadiusID, "Twirl Radius", 1),
    OwnRow(kTwirlCenterID, "Twirl Center", 2),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Twirl Center", kTwirlCenterID}};

TAEFilterRegistrar<KRVTwirlFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable =
      DistortFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

KRVTwirlFilter::KRVTwirlFilter() : DistortFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeShared(map);
}

void KRVTwirlFilter::InitParameterMap(ParamDescription& map, unsigned) {
  DescribeShowOverlayControls(map);
  // The value may run to just under a hundred turns either way, while the slider spans one turn
  // each way. The default is 0, no rotation.
  map.Declare(kAngleID, ParamDescriptor(-35999.0f, 35999.0f, -360.0f, 360.0f, 0.0f, kParamTypeAngle, 0));
  // Where the host holds values to the slider's range, the slider reaches 200 instead of 100, so
  // larger radii stay within reach; the parameter's own limit is 1000 in both cases.
  const float radiusSlider = ValuesLimitedToSliderRange() ? 200.0f : 100.0f;
  map.Declare(kTwirlRadiusID, ParamDescriptor(0.0f, 1000.0f, 0.0f, radiusSlider, 30.0f, kParamTypeSlider, 0));
  DescribePoint(map, kTwirlCenterID);
  DescribeUndistort(map);
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> KRVTwirlFilter::ExtraTrackerTargets() const { return kTargets; }

void KRVTwirlFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Both handles are given "Twirl Center" as their centre parameter, the angle as a rotation and
  // the radius as a distance.
  container.AddRotationOverlay(int(kAngleID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, int(kTwirlCenterID));
  container.AddXYMasterOverlay(int(kTwirlRadiusID), kOverlayColorBlue, 0.0f, int(kTwirlCenterID), Vector2{0.5f, 0.5f});
}

PF_Err KRVTwirlFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWith<KRVTwirlRenderer>(source, dest);
}

}  // namespace KRVTwirlFilterNS
