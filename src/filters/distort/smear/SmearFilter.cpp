/*
 * Declares the smear filter's parameters, overlay handles and tracker targets, and leaves the
 * pixels to SmearRenderer. The static table lists the rows, while InitParameterMap gives the same
 * identifiers their ranges and defaults, so a new parameter needs an entry in both. The
 * constructor passes the table to the base first and then fills the parameter map.
 */
#include "filters/distort/smear/SmearFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/smear/SmearRenderer.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace SmearFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kSmearFromID, "Smear From", 2),
    OwnRow(kSmearToID, "Smear To", 2),
    OwnRow(kCompletionID, "Completion", 3),
    OwnRow(kRadiusID, "Radius", 3),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Smear From", kSmearFromID}, {"Smear To", kSmearToID}};

TAEFilterRegistrar<SmearFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

SmearFilter::SmearFilter() : DistortFilter(kFilterID, sParamArray()) {
  ParamDescription& map = GetParamDescription();
  // Virtual, but called from the constructor, so this class's version runs even for a derived
  // filter.
  InitParameterMap(map, 0);
  DescribeShared(map);
}

void SmearFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  DescribeShowOverlayControls(map);
  // The points are fractions of the layer, so the default stroke runs from the centre toward the
  // upper right.
  DescribePoint(map, kSmearFromID, 0.5f, 0.5f);
  DescribePoint(map, kSmearToID, 0.75f, 0.25f);
  // The slider normally shows ±1 of a declared ±4; where values are limited to the slider it opens
  // to the full ±4, so nothing becomes unreachable.
  map.Declare(kCompletionID, ParamDescriptor(-4.0f, 4.0f, limited ? -4.0f : -1.0f, limited ? 4.0f : 1.0f, 0.0f,
                                             kParamTypeSlider, 0));
  // The lower bound is 0 in both cases, as a radius has no negative side; only the slider's upper
  // end changes.
  map.Declare(kRadiusID, ParamDescriptor(0.0f, 4.0f, 0.0f, limited ? 4.0f : 1.0f, 0.125f, kParamTypeSlider, 0));
  DescribeBlurMatte(map);
  // Smear's "Undistort" takes ten times the range of the other warps'.
  DescribeUndistort(map, 10000.0f);
}

std::span<const FamilyFilter::TrackerTarget> SmearFilter::ExtraTrackerTargets() const { return kTargets; }

void SmearFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  // With the overlay checkbox off neither handle is added.
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // Both handles drag from "Smear From", on either side of the horizontal.
  container.AddXYMasterOverlay(int(kCompletionID), kOverlayColorRed, 15.0f, int(kSmearFromID), Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kRadiusID), kOverlayColorBlue, -15.0f, int(kSmearFromID), Vector2{0.5f, 0.5f});
}

PF_Err SmearFilter::Render(const PixWorld& source, const PixWorld& dest) { return RenderWith<SmearRenderer>(source, dest); }

}  // namespace SmearFilterNS
