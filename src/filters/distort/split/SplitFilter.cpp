/*
 * Declares the split effect's parameters, overlay and reactor rows, and leaves the drawing to
 * SplitRenderer. The constructor passes the static table and the list of reactor-driven
 * identifiers to the base class, then describes its own parameters before the shared and reactor
 * ones.
 */
#include "filters/distort/split/SplitFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/split/SplitRenderer.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace SplitFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kPointAID, "Point A", 2),
    OwnRow(kPointBID, "Point B", 2),
    OwnRow(kSplitID, "Split", 1),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Point A", kPointAID}, {"Point B", kPointBID}};

TAEFilterRegistrar<SplitFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The labels must keep the order of s_ReactiveParamArray, whose entry 0 is a plain 0: "Split" is
  // the first label and entry 1, "Point B Y" the fifth and entry 5. These rows are built first
  // because the table below takes them in.
  static const std::vector<AEParamInfo> sReactorRows = GEN2::MakeAudioReactorRows(
      3, GEN2::ReactorApplyItems({"Split", "Point A X", "Point A Y", "Point B X", "Point B Y"}));
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows, sReactorRows);
  return sTable;
}

SplitFilter::SplitFilter() : ReactiveDistortMember(kFilterID, sParamArray(), s_ReactiveParamArray) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeSharedAndReactor(map);
}

void SplitFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  DescribeShowOverlayControls(map);
  // The starting points lie on the vertical centre line, half the frame height apart.
  DescribePoint(map, kPointAID, 0.5f, 0.75f);
  DescribePoint(map, kPointBID, 0.5f, 0.25f);
  // The renderer multiplies by 0.005, so 200 stands for a fraction of 1, the whole segment length,
  // and the initial 0 leaves the source unchanged.
  map.Declare(kSplitID, ParamDescriptor(0.0f, 200.0f, 0.0f, limited ? 200.0f : 100.0f, 0.0f, kParamTypeSlider, 0));
  DescribeUndistort(map, 10000.0f);
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> SplitFilter::ExtraTrackerTargets() const { return kTargets; }

void SplitFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kSplitID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err SplitFilter::HandleUserChangedSupervisorParameter() {
  // The chooser's rules, then the reactor's; the filter enables nothing of its own.
  return SuperviseControls([] {});
}

PF_Err SplitFilter::Render(const PixWorld& source, const PixWorld& dest) {
  // The Beat Reactor writes its outputs before the chooser builds its map.
  return RenderWith<SplitRenderer>(source, dest, {.reactorBeforeChooser = true});
}

}  // namespace SplitFilterNS
