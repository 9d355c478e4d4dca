/*
 * Ties the bend to the host: it builds the static parameter table, describes the parameters'
 * ranges and defaults, and starts a render. The constructor hands the table and the reactive
 * identifiers to its base, then describes its own parameters before the shared and reactor ones.
 * On render, RenderRoad calls back with the key frame and the chooser's weights, and the callback
 * fills the view and runs a renderer that lives for that call alone.
 */
#include "filters/distort/bender/BenderFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/bender/BenderParams.h"
#include "filters/distort/bender/BenderRenderer.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace BenderFilterNS {

namespace {

using familytable::OwnRow;

// The item count, the item string and the style numbers the pass switches on must keep the same
// order and length.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kPointAID, "Point A", 2),
    OwnRow(kPointBID, "Point B", 2),
    OwnRow(kBendStyleID, "Bend Style", kStyleCount, kBendStyleItems),
    OwnRow(kBendID, "Bend", 2),
    OwnRow(kAbsoluteValueID, "Absolute Value", 0, ""),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Point A", kPointAID}, {"Point B", kPointBID}};

TAEFilterRegistrar<BenderFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // These names follow s_ReactiveParamArray after its leading 0. Reordering one list alone would
  // make an item drive another parameter.
  static const std::vector<AEParamInfo> sReactorRows = GEN2::MakeAudioReactorRows(
      3, GEN2::ReactorApplyItems({"Bend", "Point A X", "Point A Y", "Point B X", "Point B Y"}));
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows, sReactorRows);
  return sTable;
}

BenderFilter::BenderFilter() : ReactiveDistortMember(kFilterID, sParamArray(), s_ReactiveParamArray) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeSharedAndReactor(map);
}

void BenderFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Where values are limited to the slider, it spans the full -250 to 250 so that none is cut off;
  // otherwise it shows -100 to 100.
  const float slider = ValuesLimitedToSliderRange() ? 250.0f : 100.0f;
  DescribeShowOverlayControls(map);
  // The default line runs up the middle, from three quarters of the height to one quarter.
  DescribePoint(map, kPointAID, 0.5f, 0.75f);
  DescribePoint(map, kPointBID, 0.5f, 0.25f);
  map.Declare(kBendID, ParamDescriptor(-250.0f, 250.0f, -slider, slider, 0.0f, kParamTypeSlider, 0));
  map.Declare(kBendStyleID, ParamDescriptor(unsigned(kStyleBend), kParamTypePopup, true));
  map.Declare(kAbsoluteValueID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> BenderFilter::ExtraTrackerTargets() const { return kTargets; }

void BenderFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  container.AddXYMasterOverlay(int(kBendID), kOverlayColorRed, 0.0f, -1, Vector2{0.5f, 0.5f});
}

PF_Err BenderFilter::HandleUserChangedSupervisorParameter() {
  // The chooser's rules, then the reactor's; the filter enables nothing of its own.
  return SuperviseControls([] {});
}

PF_Err BenderFilter::Render(const PixWorld& source, const PixWorld& dest) {
  const distortroad::Options options{.abortChecks = true, .reactorBeforeChooser = true};
  return RenderRoad(source, dest, options, [&](BaseKeyFrame& keyFrame, ChannelProcessMap* weights) {
    int xNum = 1, yNum = 1;
    unsigned xDen = 1, yDen = 1;
    GetDownsampleRatios(&xNum, &xDen, &yNum, &yDen);
    BenderParams params;
    // At half resolution with square pixels and no field, the ratio 1/2 gives 0.5 source pixels
    // per layer unit and 2 layer units per destination pixel.
    params.SetView(float(xNum) / float(xDen), float(yNum) / float(yDen), GetPixelAspect(),
                   GetFieldRenderingAspectY());
    BenderRenderer renderer(GetHost(), keyFrame, source, dest, params, weights);
    renderer.Render();
  });
}

}  // namespace BenderFilterNS
