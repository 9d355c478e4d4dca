// "KRV Difference Wipe" (filter 454): the outgoing layer gives way to "Layer to Reveal" in the
// order of how much the two differ, through the difference limiter with a limit that follows
// the percent done (up with "Incoming on Top", down with "Outgoing on Top"). On the plain
// shell with the transition mix-in; no chooser, no tracker.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/PlainDissolveFilter.h"

namespace BlendWipeFilterNS {

inline constexpr int32_t kFilterID = 454;

inline constexpr uint32_t kLayerToRevealID = 0x790038;  // "Layer to Reveal"
inline constexpr uint32_t kMixBackSlopeID = 0x790036;
inline constexpr uint32_t kBlendModeID = 0x790037;
inline constexpr uint32_t kBlendOrderID = 0x790039;  // 0 Incoming on Top, 1 Outgoing on Top

extern const int32_t kBlendWipeCheckOutParams[1];
extern const int32_t kBlendWipeEZModeControls[1];

std::span<const AEParamInfo> sParamArray();

// The limiter's limit (8-bit units) at progress p: 255 × p with the incoming layer on top,
// 255 − 255 × p with the outgoing one.
float WipeLimit(float p, bool outgoingOnTop);

class BlendWipeFilter : public PlainDissolveFilter {
 public:
  BlendWipeFilter();
  ~BlendWipeFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  // The shell's preparation, the mix-in's enabling, then "Layer to Reveal" unless the host
  // supplies the second layer.
  PF_Err HandleUserChangedSupervisorParameter() override;
  // With "Show Overlay Controls" on: "Percent Done" unless automatic, and "Mix Back Slope".
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace BlendWipeFilterNS
