/*
 * Joins the identity table to the filter frame: the constructor, the parameter table and the
 * shared descriptions all take their answers from the member's Identity. For rendering, RenderRoad
 * packs the frame's chooser, reactor and renderer calls into a Steps value, and distortroad::Run
 * decides which of them happen and in what order. The templates are defined here and instantiated
 * at the end of their sections for the two supported bases.
 */
#include "filters/distort/common/DistortFilter.h"

#include <cassert>

#include "params/KeyFrame.h"
#include "filters/common/FamilyDescriptors.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/FamilyRows.h"
#include "params/ParamDescription.h"

namespace {

// FindIdentity gives null for an id outside the family; Require stands between that pointer and
// the reference used everywhere below.
const distortfamily::Identity& IdentityOf(int32_t filterId) {
  return familyrows::Require(distortfamily::FindIdentity(filterId));
}

// Values are matched by position, so neighbours of one type, such as displayName and kCategory,
// could be swapped without a compile error.
FamilyIdentity FamilyIdentityOf(const distortfamily::Identity& identity) {
  return {identity.displayName,   distortfamily::kCategory,  identity.nameString,
          distortfamily::kThumbnailID, identity.presetTitle, identity.historicalIDs,
          identity.supervisesChooser,  identity.supervisedControls, identity.trackerDrivesChooser};
}

}  // namespace

template <class Family>
DistortFrame<Family>::DistortFrame(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame<Family, distortfamily::Identity>(false, FamilyIdentityOf(IdentityOf(filterId)), table,
                                                           IdentityOf(filterId)) {
  // The id is known only at run time, so this is no static_assert. Bend It, id 203, must come over
  // TrackerFamilyFrame, the other members over FamilyFilter.
  assert(this->Identity().hasChooser == kFamilyOverChooser<Family> && "the member's frame has its chooser or none");
}

template <class Family>
DistortFrame<Family>::~DistortFrame() = default;

// Static because the constructor already takes the finished table. Reactor rows passed for a
// member without reactorRows are dropped.
template <class Family>
std::vector<AEParamInfo> DistortFrame<Family>::BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows,
                                                   std::span<const AEParamInfo> reactorRows) {
  const distortfamily::Identity& identity = IdentityOf(filterId);
  familytable::TableLayout layout;
  layout.presetTitle = identity.presetTitle;
  layout.presetHeaderID = identity.presetHeaderID;
  layout.ownRows = ownRows;
  if (identity.hasChooser) layout.chooser = identity.chooser;
  if (identity.reactorRows) layout.reactorRows = reactorRows;
  return familytable::BuildParamTable(layout);
}

template <class Family>
void DistortFrame<Family>::DescribeShared(ParamDescription& map) {
  // The qualified call goes straight to the base's version, so a filter's own InitParameterMap
  // that calls DescribeShared is not entered again.
  Family::InitParameterMap(map, this->Identity().chooserOptions);
}

template <class Family>
void DistortFrame<Family>::DescribeShowOverlayControls(ParamDescription& map) {
  familydescriptors::DescribeShowOverlayControls(map);
}

template <class Family>
void DistortFrame<Family>::DescribePoint(ParamDescription& map, uint32_t xID, float x, float y) {
  familydescriptors::DescribePoint(map, xID, x, y);
}

template <class Family>
void DistortFrame<Family>::DescribeUndistort(ParamDescription& map, float limit) {
  // Only the slider changes, to -300..300 instead of 0..100; the value range stays -limit..limit
  // and the default 0.
  const bool limited = this->ValuesLimitedToSliderRange();
  map.Declare(distortfamily::kUndistortID, ParamDescriptor(-limit, limit, limited ? -300.0f : 0.0f,
                                                           limited ? 300.0f : 100.0f, 0.0f, kParamTypeSlider, 0));
}

template <class Family>
void DistortFrame<Family>::DescribeBlurMatte(ParamDescription& map) {
  map.Declare(distortfamily::kBlurMatteID, ParamDescriptor(0.0f, 1000.0f, 0.0f, 50.0f, 5.0f, kParamTypeSlider, 0));
}

template <class Family>
PF_Err DistortFrame<Family>::RenderRoad(const PixWorld& source, const PixWorld& dest,
                                        const distortroad::Options& options,
                                        const std::function<void(BaseKeyFrame&, ChannelProcessMap*)>& render,
                                        const std::function<void()>& mixAfterwards) {
  // The steps capture locals and parameters by reference, which holds because Run calls them
  // before this method returns; they must not be stored for later.
  distortroad::Steps steps;
  steps.stopRequested = [this] { return this->StopRequested(); };
  // The tracker frame has no chooser, so if constexpr keeps this branch from being compiled for
  // it.
  if constexpr (kFamilyOverChooser<Family>) {
    if (options.chooser)
      steps.chooserDrewView = [&] { return this->MakePixChooserMap(source, dest, false, nullptr, false, false); };
  }
  if (this->HasAudioReactor()) {
    steps.reactorDone = [&] { return this->OutputReactorToKeyFrame(dest); };
    steps.graph = [&] { this->RenderReactorGraph(dest); };
  }
  steps.render = [&] {
    BaseKeyFrame& keyFrame = this->KeyFrameForRender();
    ChannelProcessMap* weights = nullptr;
    if constexpr (kFamilyOverChooser<Family>) {
      // Read inside the step, after the chooser's step has run, not when the steps are filled. The
      // filter keeps ownership of the map.
      if (options.chooser) weights = this->mPixelChooserMap.get();
    }
    render(keyFrame, weights);
  };
  steps.mixAfterwards = mixAfterwards;
  steps.result = [this] { return PF_Err(this->GetErrorStatus()); };
  return distortroad::Run(options, steps);
}

template class DistortFrame<FamilyFilter>;
template class DistortFrame<TrackerFamilyFrame>;

int DistortFilter::GetPCSpecialControlNumber() {
  // Twirl gives the control number of 0x8E0061; Slant, whose centerControlID is 0, gives -1.
  return Identity().centerControlID != 0 ? int(GetControlNumber(Identity().centerControlID)) : -1;
}

PF_Err DistortFilter::SuperviseLockedScale(uint32_t lockID, uint32_t horizontalID, uint32_t verticalID) {
  SuperviseControls([=, this] {
    // Locked, the horizontal control serves both axes under the name "Scale"; unlocking restores
    // its name and enables the vertical one.
    const bool locked = IsParameterChecked(lockID);
    EnableParameter(long(verticalID), "Vertical Scale", !locked, true);
    EnableParameter(long(horizontalID), locked ? "Scale" : "Horizontal Scale", true, true);
  });
  return 0;
}

template <class Frame>
ReactiveDistortFrame<Frame>::ReactiveDistortFrame(int32_t filterId, std::span<const AEParamInfo> table,
                                                  std::span<const uint32_t> reactive)
    : WithBeatReactor<Frame>(reactive, filterId, table) {}

template <class Frame>
PF_OutFlags ReactiveDistortFrame<Frame>::GetMyOutFlags() const {
  const PF_OutFlags flags = Frame::GetMyOutFlags();
  // Without audioOutFlags the base's flags pass unchanged.
  return this->Identity().audioOutFlags ? this->OutFlagsForIntegratedAudio(flags, this) : flags;
}

template <class Frame>
void ReactiveDistortFrame<Frame>::DescribeSharedAndReactor(ParamDescription& map) {
  this->DescribeShared(map);
  this->DescribeReactor(map);
}

// Another Frame needs its own line here, or its members will not link.
template class ReactiveDistortFrame<DistortFilter>;
template class ReactiveDistortFrame<DistortFrame<TrackerFamilyFrame>>;
