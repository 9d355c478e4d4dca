// A colour filter whose parameters the Beat Reactor may drive: the reactor's steps around the
// family's render road, its controls' supervision, the audio out flags, and the opacity
// decision the graph it draws over the output takes part in.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"
#include "filters/common/WithBeatReactor.h"

class ReactiveColorFilter : public WithBeatReactor<ColorCorrectionFilter> {
 public:
  // reactive: the parameters by "Apply Parameter" item (item 0, "Unused", drives nothing).
  ReactiveColorFilter(int32_t filterId, std::span<const AEParamInfo> table, std::span<const uint32_t> reactive);

  PF_OutFlags GetMyOutFlags() const override;

  // The graph the reactor may draw over the output changes alpha: only a render that will
  // draw none keeps the source's opacity. Asked after the reactor step.
  bool WouldPreserveOpacity() override { return mGraphValues == nullptr; }
};
