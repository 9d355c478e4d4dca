/*
 * Runs the render protocol that the distortion wipes share and supplies the constants, table rows
 * and descriptions around each wipe's own. Render settles "Percent Done", turns it into stages,
 * lets the wipe rewrite its key-frame values for them and then runs the wipe's renderer, followed
 * by the drop shadow. The key frame is the link between these steps, so their order matters. The
 * two ends of the wipe are handled without a renderer.
 */
#include "filters/transition/distortionwipes/DistortionWipeFilter.h"

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/TransitionTableRows.h"
#include "image/BuildPixel.h"
#include "params/ParamDescription.h"

namespace distortionwipe {

namespace {

using familytable::OwnRow;
using namespace familydescriptors;
using namespace transitionparams;

constexpr AEParamInfo kLeadRows[] = {
    familytable::ShowOverlayControlsRow(0x2),
    OwnRow(kAnimationID, "Animation", 3, kAnimationItems),
};
// Kept apart from the phase rows because BuildTable puts the wipe's own rows between the two.
constexpr AEParamInfo kPercentDoneRow[] = {OwnRow(kPercentDoneID, "Percent Done", 2, nullptr, 0x800)};
constexpr AEParamInfo kPhaseRows[] = {
    OwnRow(kMidpointID, "Transition Midpoint", 1, nullptr, 0x2),
    OwnRow(kOverlapID, "Transition Overlap", 1, nullptr, 0x2),
};

constexpr DescriptorRow kCommon[] = {
    CheckboxRow(familyparams::kShowOverlayControlsID, true),
    WithReservedFlag(PopupRow(kAnimationID, kPctDone)),
    PopupRow(0x7100BE, 0),
    CheckboxRow(0x84001C, false),
    CheckboxRow(0x84001D, false),
    CheckboxRow(0x84001E, false),
};

constexpr int32_t kHistoricalIDs[2] = {0, int32_t(familyparams::kPresetHeaderStoredID)};
// The two controls whose values HandleUserChangedSupervisorParameter reads to enable or disable
// others.
constexpr uint32_t kSupervised[] = {kAnimationID, DropShadowHelper::kShadowOn};

}  // namespace

wipebase::Identity MemberIdentity(int32_t id, const char* displayName, int nameString, int paramCount,
                                  std::span<const int32_t> ezModeControls, std::span<const int32_t> checkOutControls,
                                  std::span<const FamilyTrackerTarget> trackerTargets) {
  return wipebase::Identity{.id = id,
                            .displayName = displayName,
                            .category = "KRV Transition Effect",
                            .nameString = nameString,
                            .paramCount = paramCount,
                            .outFlags = 4,
                            .outFlags2 = 0x1000,
                            .ezModeControls = ezModeControls,
                            .checkOutControls = checkOutControls,
                            .historicalIDs = kHistoricalIDs,
                            .supervisedControls = kSupervised,
                            .trackerTargets = trackerTargets,
                            .fieldRenderDefault = 1,
                            .fieldRenderPopupContent = 2};
}

// Each call builds a new table, so a wipe keeps the result in a static of its own and hands out
// spans of that.
std::vector<AEParamInfo> BuildTable(const char* title, std::span<const AEParamInfo> own, uint32_t headerID) {
  const std::vector<AEParamInfo> rows = transitionrows::Joined(
      {kLeadRows, transitionrows::kTuningRows, kPercentDoneRow, own, kPhaseRows, transitionrows::kDropShadowRows});
  familytable::TableLayout layout;
  layout.presetTitle = title;
  layout.presetHeaderID = headerID;
  layout.ownRows = rows;
  layout.trackerRows = false;
  return familytable::BuildParamTable(layout);
}

std::span<const DescriptorRow> CommonDescriptors() { return kCommon; }

}  // namespace distortionwipe

using namespace distortionwipe;
using namespace transitionparams;

// The wipe's descriptions come in as an argument because a virtual call made here could not reach
// the derived class yet. Only the span is kept, so the array behind it must outlive the filter;
// the wipes pass constants at file scope. The qualified calls fix the order: own, common, then the
// wipe group's.
DistortionWipeFilter::DistortionWipeFilter(const wipebase::Identity& identity, std::span<const AEParamInfo> table,
                                           std::span<const familydescriptors::DescriptorRow> own)
    : BaseWipeFilter(false, true, identity, table), mOwnDescriptors(own) {
  DistortionWipeFilter::InitParameterMap(GetParamDescription(), 0);
  BaseWipeFilter::InitParameterMap(GetParamDescription(), 0);
}

DistortionWipeFilter::~DistortionWipeFilter() = default;

void DistortionWipeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  const bool limited = ValuesLimitedToSliderRange();
  familydescriptors::Describe(map, mOwnDescriptors, limited);
  familydescriptors::Describe(map, CommonDescriptors(), limited);
}

// In the two automatic modes "Percent Done" is disabled, so a handle for it would have nothing to
// set.
bool DistortionWipeFilter::ShowsOverlays() {
  return IsParameterChecked(familyparams::kShowOverlayControlsID) && GetParameterPopup(kAnimationID) == kPctDone;
}

// The ease controls and "Percent Done" are enabled in opposition: an automatic wipe uses the
// first, "Pct. Done" the second. If the preparation fails, no control is changed.
PF_Err DistortionWipeFilter::HandleUserChangedSupervisorParameter() {
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0) return err;
  const unsigned animation = GetParameterPopup(kAnimationID);
  EnableEaseControls(animation != kPctDone, false);
  EnablePercentDoneControl(animation == kPctDone);
  EnableDropShadowControls(IsParameterChecked(DropShadowHelper::kShadowOn));
  return 0;
}

// Reads "Percent Done" as the share still there: 30 gives r = 0.3, or 0.7 when reversed. With both
// stage ends at 0.5, r = 0.25 is in the exit stage at scale 0.5, r = 0.75 is in the entry stage
// with weight 0.5, and r = 0.5 is in neither, which shows the user's own settings.
Stages DistortionWipeFilter::CurrentStages() {
  Stages s;
  s.r = Percent(GetFloatParam(kPercentDoneID));
  if (GetOption(kReverseID) != 0) s.r = 1.0f - s.r;
  GetPhases(0.0f, GetOption(kAnimationID) != kAutoWipeIn, s.p1, s.p2);
  return s;
}

PF_Err DistortionWipeFilter::Render(const PixWorld& source, const PixWorld& dest) {
  if (StopRequested()) return PF_Interrupt_CANCEL;
  PrepareKeyFrame();
  SetPercentDoneKeyFrame(false, false, true, true, true);
  const Stages stages = CurrentStages();
  // The exact comparison works because Percent turns 0 and 100 into exactly 0 and 1. These frames
  // are cleared or copied outright and get neither shadow nor ease curve.
  if (stages.r == 0.0f || stages.r == 1.0f) {
    if (stages.r == 0.0f) {
      const ShortRect all = dest.Box();
      // The rectangle is moved to start at 0, 0: a box from top 10 to bottom 110 is filled from 0
      // to 100.
      dest.Fill(ShortRect{0, 0, int16_t(all.bottom - all.top), int16_t(all.right - all.left)}, Pix::Transparent);
    } else {
      source.CopyTo(dest);
    }
    return GetErrorStatus();
  }
  // Has to precede the renderer, which takes its settings from the key frame changed here.
  MapParameters(stages);
  InitForDropShadow(dest);
  const PixWorld& target = *RenderTarget();
  RunRenderer(source, target);
  // A stop is recorded only if there is no error yet, so an earlier error code is not overwritten.
  // Either one ends the render before the target is finished and the shadow drawn.
  if (GetErrorStatus() == 0 && StopRequested()) SetErrorStatus(PF_Interrupt_CANCEL);
  if (GetErrorStatus() != 0) return GetErrorStatus();
  FinishTarget(stages, target);
  RenderDropShadow();
  // Drawn after the shadow so that the curve lies on top of the finished picture.
  if (IsAutoAnimated(false, true)) PreviewEaseCurve(dest);
  return GetErrorStatus();
}
