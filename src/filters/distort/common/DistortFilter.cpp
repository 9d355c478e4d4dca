#include "filters/distort/common/DistortFilter.h"

#include <cassert>
#include <cstdio>
#include <type_traits>

#include "params/KeyFrame.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "params/ParamDescription.h"

namespace {

const distortfamily::Identity& IdentityOf(int32_t filterId) {
  const distortfamily::Identity* identity = distortfamily::FindIdentity(filterId);
  assert(identity != nullptr && "not a member of the distort family");
  return *identity;
}

FamilyIdentity FamilyIdentityOf(const distortfamily::Identity& identity) {
  return {identity.displayName,   distortfamily::kCategory,  identity.nameString,
          distortfamily::kThumbnailID, identity.presetTitle, identity.historicalIDs,
          identity.supervisesChooser,  identity.supervisedControls, identity.trackerDrivesChooser};
}

template <class Family>
constexpr bool kOverChooser = std::is_base_of_v<AEPixelChooserFilter, Family>;

}  // namespace

template <class Family>
DistortFrame<Family>::DistortFrame(int32_t filterId, std::span<const AEParamInfo> table)
    : Family(false, FamilyIdentityOf(IdentityOf(filterId)), table), mIdentity(IdentityOf(filterId)) {
  assert(this->GetNumberOfParams() == mIdentity.paramCount && "the table's rows are the filter's parameters");
  assert(mIdentity.hasChooser == kOverChooser<Family> && "the member's frame has its chooser or none");
}

template <class Family>
DistortFrame<Family>::~DistortFrame() = default;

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
PF_Err DistortFrame<Family>::About(char* text) const {
  std::snprintf(text, 256, "%s\rKervala 7.0.0.377\rThe KRV 7 effects suite.", mIdentity.displayName);
  return 0;
}

template <class Family>
void DistortFrame<Family>::HasAVXPreGeometrics(bool& first, bool& second) {
  if (mIdentity.preGeometrics) {
    first = true;
  } else {
    first = second = false;
  }
}

template <class Family>
void DistortFrame<Family>::DescribeShared(ParamDescription& map) {
  Family::InitParameterMap(map, mIdentity.chooserOptions);
}

template <class Family>
void DistortFrame<Family>::DescribeShowOverlayControls(ParamDescription& map) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
}

template <class Family>
void DistortFrame<Family>::DescribePoint(ParamDescription& map, uint32_t xID, float x, float y) {
  map.Declare(xID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, x, kParamTypePoint, 0u, 0u, 0));
  map.Declare(xID + 1, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, y, kParamTypePointVertical, 0u, 0u, 0));
}

template <class Family>
void DistortFrame<Family>::DescribeUndistort(ParamDescription& map, float limit) {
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
  distortroad::Steps steps;
  steps.stopRequested = [this] { return this->StopRequested(); };
  if constexpr (kOverChooser<Family>) {
    if (options.chooser)
      steps.chooserDrewView = [&] { return this->MakePixChooserMap(source, dest, false, nullptr, false, false); };
  }
  if (this->HasAudioReactor()) {
    steps.reactorDone = [&] { return this->OutputReactorToKeyFrame(dest); };
    steps.graph = [&] { this->RenderReactorGraph(dest); };
  }
  steps.render = [&] {
    BaseKeyFrame* keyFrame = this->GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    ChannelProcessMap* weights = nullptr;
    if constexpr (kOverChooser<Family>) {
      if (options.chooser) weights = this->mPixelChooserMap.get();
    }
    render(*keyFrame, weights);
  };
  steps.mixAfterwards = mixAfterwards;
  steps.result = [this] { return PF_Err(this->GetErrorStatus()); };
  return distortroad::Run(options, steps);
}

template class DistortFrame<FamilyFilter>;
template class DistortFrame<TrackerFamilyFrame>;

int DistortFilter::GetPCSpecialControlNumber() {
  return Identity().centerControlID != 0 ? int(GetControlNumber(Identity().centerControlID)) : -1;
}

PF_Err DistortFilter::SuperviseLockedScale(uint32_t lockID, uint32_t horizontalID, uint32_t verticalID) {
  SuperviseControls([=, this] {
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
  return this->Identity().audioOutFlags ? this->OutFlagsForIntegratedAudio(flags, this) : flags;
}

template <class Frame>
void ReactiveDistortFrame<Frame>::DescribeSharedAndReactor(ParamDescription& map) {
  this->DescribeShared(map);
  this->DescribeReactor(map);
}

template class ReactiveDistortFrame<DistortFilter>;
template class ReactiveDistortFrame<DistortFrame<TrackerFamilyFrame>>;
