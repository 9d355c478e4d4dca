#include "filters/color/common/ReactiveColorFilter.h"


ReactiveColorFilter::ReactiveColorFilter(int32_t filterId, std::span<const AEParamInfo> table,
                                         std::span<const uint32_t> reactive, std::map<uint32_t, long>& idMap)
    : WithBeatReactor(reactive, filterId, table), mIDMap(idMap) {}

PF_OutFlags ReactiveColorFilter::GetMyOutFlags() const {
  return OutFlagsForIntegratedAudio(ColorCorrectionFilter::GetMyOutFlags(), this);
}

void ReactiveColorFilter::InitStaticParamIDToHostIndexMap() {
  if (mIDMap.empty()) InitGenericStaticParamIDToHostIndexMap(mIDMap);
}
