/*
 * Passes the filter's tables to its Beat Reactor base and derives the audio out flags from the
 * colour family's own flags.
 */
#include "filters/color/common/ReactiveColorFilter.h"

ReactiveColorFilter::ReactiveColorFilter(int32_t filterId, std::span<const AEParamInfo> table,
                                         std::span<const uint32_t> reactive)
    : WithBeatReactor(reactive, filterId, table) {}

PF_OutFlags ReactiveColorFilter::GetMyOutFlags() const {
  return OutFlagsForIntegratedAudio(ColorCorrectionFilter::GetMyOutFlags(), this);
}
