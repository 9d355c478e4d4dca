#include "filters/distort/common/DistortFilter.h"

#include <cassert>
#include <cstdio>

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
          identity.supervisesChooser,  identity.supervisedControls};
}

}  // namespace

DistortFilter::DistortFilter(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyFilter(false, FamilyIdentityOf(IdentityOf(filterId)), table), mIdentity(IdentityOf(filterId)) {
  assert(GetNumberOfParams() == mIdentity.paramCount && "the table's rows are the filter's parameters");
}

DistortFilter::~DistortFilter() = default;

std::vector<AEParamInfo> DistortFilter::BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows,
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

PF_Err DistortFilter::About(char* text) const {
  std::snprintf(text, 256, "%s\rKervala 7.0.0.377\rThe KRV 7 effects suite.", mIdentity.displayName);
  return 0;
}

void DistortFilter::HasAVXPreGeometrics(bool& first, bool& second) {
  if (mIdentity.preGeometrics) {
    first = true;
  } else {
    first = second = false;
  }
}

int DistortFilter::GetPCSpecialControlNumber() {
  return mIdentity.centerControlID != 0 ? int(GetControlNumber(mIdentity.centerControlID)) : -1;
}

void DistortFilter::DescribeShared(ParamDescription& map) { AEPixelChooserFilter::InitParameterMap(map, mIdentity.chooserOptions); }

void DistortFilter::DescribeShowOverlayControls(ParamDescription& map) {
  map.Declare(familyparams::kShowOverlayControlsID, ParamDescriptor(1u, kParamTypeCheckbox, false));
}

void DistortFilter::DescribePoint(ParamDescription& map, uint32_t xID, float dephault) {
  map.Declare(xID, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, dephault, kParamTypePoint, 0u, 0u, 0));
  map.Declare(xID + 1, ParamDescriptor(0.0f, 1.0f, 0.0f, 1.0f, dephault, kParamTypePointVertical, 0u, 0u, 0));
}

void DistortFilter::DescribeUndistort(ParamDescription& map) {
  const bool limited = ValuesLimitedToSliderRange();
  map.Declare(distortfamily::kUndistortID, ParamDescriptor(-1000.0f, 1000.0f, limited ? -300.0f : 0.0f,
                                                           limited ? 300.0f : 100.0f, 0.0f, kParamTypeSlider, 0));
}

void DistortFilter::DescribeBlurMatte(ParamDescription& map) {
  map.Declare(distortfamily::kBlurMatteID, ParamDescriptor(0.0f, 1000.0f, 0.0f, 50.0f, 5.0f, kParamTypeSlider, 0));
}

PF_Err DistortFilter::RenderRoad(const PixWorld& source, const PixWorld& dest, const distortroad::Options& options,
                                 const std::function<void(BaseKeyFrame&, ChannelProcessMap*)>& render,
                                 const std::function<void()>& mixAfterwards) {
  distortroad::Steps steps;
  steps.stopRequested = [this] { return StopRequested(); };
  steps.chooserDrewView = [&] { return MakePixChooserMap(source, dest, false, nullptr, false, false); };
  if (HasAudioReactor()) {
    steps.reactorDone = [&] { return OutputReactorToKeyFrame(dest); };
    steps.graph = [&] { RenderReactorGraph(dest); };
  }
  steps.render = [&] {
    BaseKeyFrame* keyFrame = GetKeyFrame();
    if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
    render(*keyFrame, mPixelChooserMap.get());
  };
  steps.mixAfterwards = mixAfterwards;
  steps.result = [this] { return PF_Err(GetErrorStatus()); };
  return distortroad::Run(options, steps);
}

ReactiveDistortFilter::ReactiveDistortFilter(int32_t filterId, std::span<const AEParamInfo> table,
                                             std::span<const uint32_t> reactive)
    : WithBeatReactor(reactive, filterId, table) {}

PF_OutFlags ReactiveDistortFilter::GetMyOutFlags() const {
  const PF_OutFlags flags = DistortFilter::GetMyOutFlags();
  return Identity().audioOutFlags ? OutFlagsForIntegratedAudio(flags, this) : flags;
}

void ReactiveDistortFilter::DescribeSharedAndReactor(ParamDescription& map) {
  DescribeShared(map);
  DescribeReactor(map);
}
