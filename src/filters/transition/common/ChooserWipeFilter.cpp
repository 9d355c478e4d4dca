/*
 * Builds the parameter table, supervises the controls and runs the render road for wipes that work
 * through the pixel chooser. The road stores the automatic percentage as an ordinary parameter
 * first, so everything after it reads one value whatever the mode. A member supplies its constants
 * through Identity, its differences through RoadOptions and its picture through RenderWipe, which
 * the road calls between setting up the drop shadow and drawing it.
 */
#include "filters/transition/common/ChooserWipeFilter.h"

#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionIdentity.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/TransitionTableRows.h"
#include "params/KeyFrame.h"
#include "shell/sequence/SequenceDataAccess.h"

using namespace transitionparams;

namespace chooserwipe {

FamilyIdentity FamilyIdentityOf(const Identity& identity) {
  return transitionidentity::FamilyIdentityOf(identity.displayName, identity.nameString, identity.supervisedControls,
                                              identity.historicalIDs);
}

std::vector<AEParamInfo> BuildTable(const char* title, std::span<const AEParamInfo> middle,
                                    std::span<const AEParamInfo> tail, pixelchooser::PCVariant variant) {
  static constexpr AEParamInfo lead[] = {
      familytable::ShowOverlayControlsRow(0x2),
      familytable::OwnRow(kAnimationID, "Animation", 2, kAutoPctDoneItems),
  };
  familytable::TableLayout layout;
  layout.presetTitle = title;
  // The joined rows stay in a named local until BuildParamTable returns, so the layout can refer
  // to them without owning them.
  const std::vector<AEParamInfo> own =
      transitionrows::Joined({lead, transitionrows::kTuningRows, middle, transitionrows::kDropShadowRows, tail});
  layout.ownRows = own;
  layout.trackerRows = false;
  layout.chooser = variant;
  return familytable::BuildParamTable(layout);
}

}  // namespace chooserwipe

ChooserWipeFilter::ChooserWipeFilter(const chooserwipe::Identity& identity, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame(true, chooserwipe::FamilyIdentityOf(identity), table, identity), WipeHelper(this) {}

ChooserWipeFilter::~ChooserWipeFilter() = default;

bool ChooserWipeFilter::HasMotionTracker() const { return UsesNewPCScheme() && SequenceDataEnabledForHost(); }

void ChooserWipeFilter::DescribeMemberRows(ParamDescription& map,
                                           std::span<const familydescriptors::DescriptorRow> rows) {
  using namespace familydescriptors;
  // "Percent Done" is described here as a fraction from 0 to 1, the scale RenderWipeRoad writes in
  // automatic mode and compares with 0; changing one side means changing the other.
  static constexpr DescriptorRow kShared[] = {
      Replacing(CheckboxRow(familyparams::kShowOverlayControlsID, true)),
      Replacing(SliderRow(kPercentDoneID, {0, 1}, {0, 1}, 0, kParamTypePercentSlider)),
      Replacing(PopupRow(kAnimationID, 1)),
      Replacing(SliderRow(familyparams::kMixWithOriginalID, {0, 100}, {0, 100}, 0)),
  };
  Describe(map, kShared, ValuesLimitedToSliderRange());
  Describe(map, rows, ValuesLimitedToSliderRange());
}

void ChooserWipeFilter::DescribeSharedGroups(ParamDescription& map) {
  WipeHelper::InitParameterMap(map, 0);
  AEPixelChooserFilter::InitParameterMap(map, Identity().chooserOptions);
}

PF_Err ChooserWipeFilter::HandleUserChangedSupervisorParameter() {
  AEPixelChooserFilter::HandleUserChangedSupervisorParameter(false);
  // An error here returns before any control is touched, so EnableWipeControls runs only after the
  // preparation has succeeded.
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0) return err;
  EnableWipeControls();
  return 0;
}

void ChooserWipeFilter::EnableWipeControls() {
  const bool automatic = GetParameterPopup(kAnimationID) == kAnimationAuto;
  EnableParameter(long(kPercentDoneID), "Percent Done", !automatic, true);
  EnableEaseControls(automatic, false);
  EnableDropShadowControls(IsParameterChecked(DropShadowHelper::kShadowOn));
}

int ChooserWipeFilter::GetPCSpecialControlNumber() {
  // A centerID of 0 means the member has no centre of its own. Otherwise the identifier is turned
  // into a control number, which depends on the row's place in the table.
  if (Identity().centerID == 0) return AEPixelChooserFilter::GetPCSpecialControlNumber();
  return int(GetControlNumber(Identity().centerID));
}

PF_Err ChooserWipeFilter::RenderWipeRoad(const PixWorld& source, const PixWorld& dest,
                                         const chooserwipe::RoadOptions& options) {
  if (MakePixChooserMap(source, dest, false, nullptr, false, false)) return GetErrorStatus();
  BaseKeyFrame& keyFrame = KeyFrameForRender();
  const bool automatic = GetOption(kAnimationID) == kAnimationAuto;
  if (automatic) {
    // The host's percentage is limited to 0 to 100 before the ease remaps it. The result is stored
    // as a fraction: a remapped 25 gives 1 + 75 * -0.01 = 0.25.
    float g = HostPercentDone();
    if (g < 0.0f) g = 0.0f;
    if (g >= 100.0f) g = 100.0f;
    const float d = RemapPctDone(g);
    SetParam(kPercentDoneID, float(1.0 + (100.0 - double(d)) * -0.01));
  }
  // At 0 or below the source is copied as it is, with no wipe, shadow or mix, but the automatic
  // mode still draws its curve preview.
  if (GetFloatParam(kPercentDoneID) <= 0.0f) {
    source.CopyTo(dest);
    if (automatic) PreviewEaseCurve(dest);
    return GetErrorStatus();
  }
  PrepareWipeRender(keyFrame, source);
  // Must precede RenderWipe, because the member draws into RenderTarget() rather than straight
  // into dest; RenderDropShadow follows only when the wipe left no error.
  InitForDropShadow(dest);
  RenderWipe(keyFrame, source, *RenderTarget(), mPixelChooserMap.get());
  if (GetErrorStatus() != 0) return GetErrorStatus();
  RenderDropShadow();
  const bool byMap = options.mixByMapAlways || GetOption(options.mapChoiceID) == options.mapChoice;
  if (options.stopChecksEndRender) {
    if (StopRequested()) return PF_Interrupt_CANCEL;
    if (!StopRequested()) MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, byMap);
    if (StopRequested()) return PF_Interrupt_CANCEL;
  } else if (ProgressReport(0, 0, false) == 0) {
    // A stop seen here only skips the mix: it is not recorded, so the preview follows and the
    // render answers what it had.
    MixTowardSource(source, dest, MixWithOriginalAmount(), MixKind::kAlphaAware, byMap);
  }
  if (automatic) PreviewEaseCurve(dest);
  return GetErrorStatus();
}
