/*
 * Describes the controls of a repeating tile grid, links them to the Beat Reactor, the tracker and
 * the overlay, and hands rendering to TilerRenderer. The constructor passes the table and the list
 * of reactive parameters to the base class, then declares the filter's own parameters before the
 * shared and reactor ones. The renderer reads the declared values by identifier, so the ranges and
 * defaults set here are what its arithmetic meets.
 */
#include "filters/distort/tiler/TilerFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/distort/tiler/TilerRenderer.h"
#include "params/ParamDescription.h"
#include "reactor/ReactorRows.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace TilerFilterNS {

namespace {

using familytable::OwnRow;

// A slider shown as a percentage of its fraction.
constexpr uint8_t kParamTypePercentSlider = 39;

// The popup texts must keep the order of FlipMode and Transparency, because the renderer compares
// the stored number with those values: "Unfold" is the fourth item and kUnfold is 3. The count
// before each text has to match its number of items.
constexpr AEParamInfo kOwnRows[] = {
    familytable::ShowOverlayControlsRow(),
    OwnRow(kScaleXID, "Scale X", 2),
    OwnRow(kScaleYID, "Scale Y", 2),
    OwnRow(kLockScaleID, "Lock Scale", 2, ""),
    OwnRow(kCenterID, "Center", 2),
    OwnRow(kSoftnessID, "Softness", 2),
    OwnRow(kFlipID, "Flip", 5, "Repeat|Checker Flip H|Checker Flip V|Unfold|Checker 180"),
    OwnRow(kTransparencyID, "Transparency", 3, "None|Odd Checkers|Even Checkers"),
    OwnRow(kBlendWithOriginalID, "Blend with Original", 1),
    OwnRow(distortfamily::kUndistortID, "Undistort", 1),
};

constexpr FamilyFilter::TrackerTarget kTargets[] = {{"Center", kCenterID}};

TAEFilterRegistrar<TilerFilter> sRegistrar(kFilterID);

ParamDescriptor Slider(float min, float max, float sliderMin, float sliderMax, float dephault,
                       uint8_t type = kParamTypeSlider) {
  return ParamDescriptor(min, max, sliderMin, sliderMax, dephault, type, 0);
}

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  // These names follow s_ReactiveParamArray after its leading 0, so "Center X" stands for
  // kCenterID; a change to one list needs the same change in the other. The rows come before
  // sTable because its construction reads them.
  static const std::vector<AEParamInfo> sReactorRows =
      GEN2::MakeAudioReactorRows(3, GEN2::ReactorApplyItems({"Scale", "Center X", "Center Y", "Undistort"}));
  static const std::vector<AEParamInfo> sTable = DistortFilter::BuildTable(kFilterID, kOwnRows, sReactorRows);
  return sTable;
}

TilerFilter::TilerFilter() : ReactiveDistortMember(kFilterID, sParamArray(), s_ReactiveParamArray) {
  ParamDescription& map = GetParamDescription();
  InitParameterMap(map, 0);
  DescribeSharedAndReactor(map);
}

void TilerFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  DescribeShowOverlayControls(map);
  for (uint32_t id : {kScaleXID, kScaleYID}) map.Declare(id, Slider(0.0f, 1.0f, 0.0f, 1.0f, 1.0f));
  map.Declare(kLockScaleID, ParamDescriptor(1u, kParamTypeCheckbox, false));
  DescribePoint(map, kCenterID);
  // A softness of 1 leaves the renderer's averaging box at its computed size, and 0 brings it to
  // one source pixel whatever the scale.
  map.Declare(kSoftnessID, Slider(0.0f, 10.0f, 0.0f, limited ? 4.0f : 2.0f, 1.0f));
  map.Declare(kFlipID, ParamDescriptor(unsigned(kRepeat), kParamTypePopup, true));
  map.Declare(kTransparencyID, ParamDescriptor(unsigned(kNone), kParamTypePopup, true));
  // Stored as a fraction, not as 0 to 100: the renderer multiplies it by 256 for the mix and takes
  // exactly 1 as a plain copy of the source.
  map.Declare(kBlendWithOriginalID, Slider(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, kParamTypePercentSlider));
  DescribeUndistort(map);
  DescribeBlurMatte(map);
  // No control shows these two; the renderer reads their defaults.
  map.Declare(kVerticalFactorID, Slider(1.0f, 10000.0f, limited ? 5.0f : 10.0f, limited ? 2000.0f : 1000.0f, 100.0f));
  // At the default of 5, a scale of 0.05 would ask for a half-size of 0.5 / 0.05 = 10 and gets 5.
  // The cap applies before the softness, which can still widen the box past it.
  map.Declare(kBoxLimitID, Slider(0.5f, 20.0f, 0.5f, 10.0f, 5.0f));
}

std::span<const FamilyFilter::TrackerTarget> TilerFilter::ExtraTrackerTargets() const { return kTargets; }

void TilerFilter::RegisterGenericWidgets(PF_EventExtra*, ContainerOverlay& container) {
  if (!IsParameterChecked(familyparams::kShowOverlayControlsID)) return;
  // While the lock is on, the renderer uses "Scale X" for both directions, so a single control on
  // that parameter is enough.
  if (IsParameterChecked(kLockScaleID)) {
    container.AddXYMasterOverlay(int(kScaleXID), kOverlayColorRed, 15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
  } else {
    // One frame for both scales, with no handle.
    container.AddXYMasterOverlay(-1, int(kScaleXID), int(kScaleYID), kOverlayColorRed, -1000.0f, 0.0f, int(kCenterID));
  }
  container.AddXYMasterOverlay(int(kSoftnessID), kOverlayColorBlue, -15.0f, int(kCenterID), Vector2{0.5f, 0.5f});
}

PF_Err TilerFilter::HandleUserChangedSupervisorParameter() {
  return SuperviseLockedScale(kLockScaleID, kScaleXID, kScaleYID);
}

PF_Err TilerFilter::Render(const PixWorld& source, const PixWorld& dest) {
  return RenderWith<TilerRenderer>(source, dest);
}

}  // namespace TilerFilterNS
