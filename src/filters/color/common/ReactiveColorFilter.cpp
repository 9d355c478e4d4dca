#include "filters/color/common/ReactiveColorFilter.h"

#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "reactor/AudioGraphOverlay.h"
#include "reactor/ReactorKeyFrameOutput.h"

ReactiveColorFilter::ReactiveColorFilter(int32_t filterId, std::span<const AEParamInfo> table,
                                         std::span<const uint32_t> reactive, std::map<uint32_t, long>& idMap)
    : ColorCorrectionFilter(filterId, table), mReactive(reactive), mIDMap(idMap) {}

PF_OutFlags ReactiveColorFilter::GetMyOutFlags() const {
  return OutFlagsForIntegratedAudio(ColorCorrectionFilter::GetMyOutFlags(), this);
}

void ReactiveColorFilter::InitStaticParamIDToHostIndexMap() {
  if (mIDMap.empty()) InitGenericStaticParamIDToHostIndexMap(mIDMap);
}

void ReactiveColorFilter::DescribeReactor(ParamDescription& map) {
  map.mValuesLimitedToSliderRange = ValuesLimitedToSliderRange() ? 1 : 0;
  Internal_InitAudioReactorParams(map);
}

void ReactiveColorFilter::EnableDisableReactorControls() { Internal_EnableDisableIntegratedAudioReactor(*this, -1); }

bool ReactiveColorFilter::OutputReactorToKeyFrame(const PixWorld& dest) {
  InternalReactorParams params(this, this, this);
  bool done = false;
  Internal_OutputAudioToKeyFrame(GetKeyFrame(), mReactive.data(), int32_t(mReactive.size()), params, dest, &done);
  return done;
}

void ReactiveColorFilter::RenderReactorGraph(const PixWorld& dest) {
  InternalReactorParams params(this, this, this);
  Internal_RenderAudioGraph(dest, params);
}
