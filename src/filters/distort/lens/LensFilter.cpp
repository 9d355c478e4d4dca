/*
 * Sets up the lens effect's controls and hands the drawing to LensRenderer. The constructor passes
 * the parameter table to the base class, then declares ranges and defaults in the parameter map.
 * The overlay handles and the renderer work from the same control identifiers.
 */
#include "filters/distort/lens/LensFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/lens/LensRenderer.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace LensFilterNS {

namespace {

using familytable::OwnRow;

constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kSizeID, "Size", 1),
    OwnRow(kConvergenceID, "Convergence", 1),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Center", kCenterID}};

TAEFilterRegistrar<LensFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // Built on the first call and kept static, because the returned span only views the vector. The
  // item names follow the order of s_ReactiveParamArray after its leading 0, so a change to one
  // needs the same change in the other.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(3, GEN2::ReactorApplyItems({"Center X", "Center Y", "Undistort"}));
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows, sReactorRows);
  return sTable;
}

LensFilter::LensFilter() : ReactiveDistortMember(kFilterID, sParamArray(), s_ReactiveParamArray) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeSharedAndReactor(map);
}

void LensFilter::InitParameterMap(ParamDescription& map, unsigned) {
  // Where values cannot leave the slider's range, the sliders get wider ends, so that a Size of up
  // to 300 can still be reached.
  const bool limited = ValuesLimitedToSliderRange();
  DescribeShowOverlayControls(map);
  DescribePoint(map, kCenterID);
  map.Declare(kSizeID, ParamDescriptor(0.0f, 500.0f, 0.0f, limited ? 300.0f : 100.0f, 50.0f, kParamTypeSlider, 0));
  // A percentage that LensRenderer divides by 100 and by the squared radius. At 100, before
  // "Undistort" and the chooser weigh in, a pixel 100 from the centre of a lens of radius 200 is
  // displaced by 25 and samples at 75, while a pixel on the rim samples the centre.
  map.Declare(kConvergenceID, ParamDescriptor(-2000.0f, 1000.0f, limited ? -300.0f : -100.0f,
                                              limited ? 300.0f : 100.0f, 100.0f, kParamTypeSlider, 0));
  DescribeUndistort(map);
  DescribeBlurMatte(map);
}

std::span<const FamilyFilter::TrackerTarget> LensFilter::ExtraTrackerTargets() const { return kTargets; }

void LensFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // The two handles sit on either side of the horizontal.
  container.AddXYMasterOverlay(int(kSizeID), kOverlayColorRed, 15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
  container.AddXYMasterOverlay(int(kConvergenceID), kOverlayColorBlue, -15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
}

PF_Err LensFilter::HandleUserChangedSupervisorParameter() {
  // Only the reactor's controls follow a change; the chooser's are left as they are.
  PrepareToUpdateContextualControls();
  EnableDisableReactorControls();
  return 0;
}

PF_Err LensFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWith<LensRenderer>(source, dest, {.abortChecks = true});
}

}  // namespace LensFilterNS
