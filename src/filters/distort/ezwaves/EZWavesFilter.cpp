/*
 * Two simplified filters share one class here and differ only in the Variant each passes:
 * defaults, slider limit, fixed wave shape, widget angle and tracker targets. The constructor
 * fills the parameter description from that variant, and Render hands the worlds to the water
 * waves renderer, which finds the settings without a control through the same description. The
 * class keeps a reference to its variant, so a variant must outlive the filters built on it; the
 * two below have static storage.
 */
#include "filters/distort/ezwaves/EZWavesFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/waterwaves/WaterWavesRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace ezwaves {

using namespace WaterWavesFilterNS;

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kSpeedID, "Speed of Waves", 1),
    OwnRow(kDirectionID, "Average Direction", 1),
    OwnRow(kEdgeTreatmentID, "Edge Treatment", 3, kEdgeTreatmentItems),
    OwnRow(kRandomSeedID, "Random Seed", 0),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

}  // namespace

std::vector<AEParamInfo> BuildParamTable(int32_t filterId) { return DistortFilter::BuildTable(filterId, kOwnRows); }

// The variant is bound before the body runs, and InitParameterMap depends on that. Called from a
// constructor, the virtual function resolves to this class's version, not to an override in a
// derived filter.
EZWavesFilter::EZWavesFilter(const Variant& variant, std::span<const AEParamInfo> table)
    : DistortFilter(variant.filterId, table), mVariant(variant) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeShared(map);
}

void EZWavesFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const float speedSlider = mVariant.limitedSpeed;
  const bool limited = ValuesLimitedToSliderRange();
  DescribeShowOverlayControls(map);
  // The accepted range is wider than the slider: unlimited, the slider spans 0 to 100 while -1000
  // to 10000 is accepted. Where values are limited to the slider it runs both ways, -500 to 500
  // for Lazy Waves, so negative speeds stay reachable.
  map.Declare(kSpeedID, ParamDescriptor(-1000.0f, 10000.0f, limited ? -speedSlider : 0.0f, limited ? speedSlider : 100.0f,
                                        mVariant.speed, kParamTypeSlider, 0));
  DescribeAngle(map, kDirectionID, mVariant.direction);
  DescribeEdgeTreatment(map);
  DescribeRandomSeed(map);
  DescribeUndistort(map);
  // The fixed model: described, never declared.
  DescribeWaveShape(map, mVariant.shape, false);
  DescribeCheckbox(map, kAlphaFromWaveID);
  DescribeCheckbox(map, kLightOnlyID);
  DescribeReflections(map);
  DescribeSpotIntensity(map, 0.0f);
  DescribeBlurMatte(map);
}

void EZWavesFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddRotationOverlay(int(kDirectionID), 0.0f, kOverlayColorRed, kRotationRadiusNormal, -1);
  container.AddXYMasterOverlay(int(kSpeedID), kOverlayColorBlue, mVariant.speedGripAngle, -1, Vector2{0.5f, 0.5f});
}

PF_Err EZWavesFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWith<WaterWavesRenderer>(source, dest);
}

}  // namespace ezwaves

namespace EZLazyWavesFilterNS {

namespace {

// Listed for the tracker, but they drive nothing.
constexpr FamilyFilter::TrackerTarget kTargets[] = {{"EZLazyWaves From", 0}, {"EZLazyWaves To", 0}};

// Values follow Variant's field order: speed 2, direction 0, slider limit 500, the wave shape,
// grip angle 15, tracker targets. Swapping two float fields in the struct would still compile and
// silently exchange their values.
constexpr ezwaves::Variant kVariant{kFilterID, 2.0f, 0.0f, 500.0f, {5.0f, 100.0f, 66.0f, 40.0f, 50.0f}, 15.0f, kTargets};

TAEFilterRegistrar<EZLazyWavesFilter> sRegistrar(kFilterID);

}  // namespace

// The table is built on the first call and never changed afterwards, so the returned span stays
// valid.
std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ezwaves::BuildParamTable(kFilterID);
  return sTable;
}

EZLazyWavesFilter::EZLazyWavesFilter() : EZWavesFilter(kVariant, sParamArray()) {}

}  // namespace EZLazyWavesFilterNS

namespace EZRipplesFilterNS {

namespace {

// Speed starts at 15 and direction at 81, with a slider limit of 1000; the empty last field adds
// no tracker targets.
constexpr ezwaves::Variant kVariant{kFilterID, 15.0f, 81.0f, 1000.0f, {3.0f, 40.0f, 30.0f, 14.0f, 55.9f}, 0.0f, {}};

TAEFilterRegistrar<EZRipplesFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ezwaves::BuildParamTable(kFilterID);
  return sTable;
}

EZRipplesFilter::EZRipplesFilter() : EZWavesFilter(kVariant, sParamArray()) {}

}  // namespace EZRipplesFilterNS
