/*
 * Declares the controls of the two-knot distortion, registers the filter and leaves the pixel work
 * to FloMotionRenderer. The constructor describes the filter's own parameters first, then the
 * shared and reactor ones. The reactor's menu, the list of driven parameters in the header and the
 * identifiers read by the renderer have to agree with one another.
 */
#include "filters/distort/flomotion/FloMotionFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/flomotion/FloMotionRenderer.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace FloMotionFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kFineControlsID, "Fine Controls", 0, ""),
    OwnRow(kKnot1ID, "Knot 1", 2),
    OwnRow(kKnot1AmountID, "Knot 1 Amount", 2),
    OwnRow(kKnot2ID, "Knot 2", 2),
    OwnRow(kKnot2AmountID, "Knot 2 Amount", 2),
    OwnRow(kWrapEdgesID, "Wrap Edges", 0, ""),
    OwnRow(kAntiAliasingID, "Anti-Aliasing", 3, "Low|Medium|High"),
    OwnRow(kFalloffID, "Falloff", 3),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Knot 1", kKnot1ID}, {"Knot 2", kKnot2ID}};

TAEFilterRegistrar<FloMotionFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // The names keep the order of s_ReactiveParamArray after its leading 0. Reordering only one of
  // the two lists would make a menu item drive a different parameter. These rows must also exist
  // before sTable, which is built from them.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(3, GEN2::ReactorApplyItems({"Knot 1 Amount", "Knot 2 Amount", "Undistort"}));
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows, sReactorRows);
  return sTable;
}

FloMotionFilter::FloMotionFilter() : ReactiveDistortMember(kFilterID, sParamArray(), s_ReactiveParamArray) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeSharedAndReactor(map);
}

void FloMotionFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Amounts are accepted from -16 to 16, but the slider covers -1 to 1, or -4 to 4 where values
  // are limited to it.
  const float amountSlider = ValuesLimitedToSliderRange() ? 4.0f : 1.0f;
  DescribeShowOverlayControls(map);
  map.Declare(kFineControlsID, ParamDescriptor(0u, kParamTypeCheckbox, false));
  // Positions are fractions of the layer: the renderer multiplies 0.25 by the destination width,
  // so a 400-pixel row puts the knot at 100 before the pixel aspect. The vertical part is read
  // under the identifier that follows.
  DescribePoint(map, kKnot1ID, 0.25f, 0.25f);
  DescribePoint(map, kKnot2ID, 0.75f, 0.75f);
  for (uint32_t id : {kKnot1AmountID, kKnot2AmountID})
    map.Declare(id, ParamDescriptor(-16.0f, 16.0f, -amountSlider, amountSlider, 0.0f, kParamTypeSlider, 0));
  map.Declare(kWrapEdgesID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  // The default item is 0; the renderer adds 1 before scaling, so even "Low" widens the sampling
  // box with the displacement.
  map.Declare(kAntiAliasingID, ParamDescriptor(unsigned(kAntiAliasLow), kParamTypePopup, true));
  // The falloff becomes an exponent in the renderer, 2 to the power of 10 times the value, so
  // small slider moves change the reach strongly.
  map.Declare(kFalloffID, ParamDescriptor(0.001f, 10.0f, 0.001f, 10.0f, 1.0f, kParamTypeSlider, 0));
  DescribeUndistort(map);
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> FloMotionFilter::ExtraTrackerTargets() const { return kTargets; }

void FloMotionFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // An oval round each knot, sized by that knot's amount.
  container.AddXYMasterOverlay(int(kKnot1AmountID), kOverlayColorRed, 0.0f, int(kKnot1ID), Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kKnot2AmountID), kOverlayColorBlue, 0.0f, int(kKnot2ID), Vector2{0.5f, 0.5f});
}

// The chooser's result is held until the controls are refreshed, then returned, so an error still
// reaches the caller.
PF_Err FloMotionFilter::HandleUserChangedSupervisorParameter() {
  // The reactor's controls follow every change, whatever the chooser's handling answered.
  const PF_Err result = AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  PrepareToUpdateContextualControls();
  EnableDisableReactorControls();
  return result;
}

PF_Err FloMotionFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWith<FloMotionRenderer>(source, dest);
}

}  // namespace FloMotionFilterNS
