// "KRV Difference Blend" (filter 323, category "KRV Image"): a second layer over the source,
// of which only what differs little from the image below is kept (the difference limiter),
// combined with the source in an apply mode and mixed back by "Mix with Original"; the pixel
// chooser limits it, the tracker may drive the chooser's first point, "Compare" splits the
// view.
#pragma once

#include <cstdint>
#include <span>

#include "filters/common/FamilyFilter.h"
#include "filters/common/FamilyIdentityFrame.h"
#include "filters/transition/common/EffectDissolveFilter.h"

namespace LimitBlendFilterNS {

inline constexpr int32_t kFilterID = 323;

inline constexpr uint32_t kBlendLayerID = 0x790038;    // "Blend Layer"
inline constexpr uint32_t kBlendLimitID = 0x790035;    // "Blend Limit", 0..100
inline constexpr uint32_t kMixBackSlopeID = 0x790036;  // "Mix Back Slope", 0..100
inline constexpr uint32_t kBlendModeID = 0x790037;     // "Blend Mode": 0 RGB Independent, 1 RGB Combined
inline constexpr uint32_t kBlendOrderID = 0x790039;    // "Blend Order": 0 Blend over Source, 1 Source over Blend

// The least slope the limiter is given (0.1 %).
inline constexpr float kLeastSlope = 0.001f;

extern const int32_t kLimitBlendCheckOutParams[1];

std::span<const AEParamInfo> sParamArray();

class LimitBlendFilter : public FamilyIdentityFrame<FamilyFilter, effectdissolve::Identity> {
 public:
  LimitBlendFilter();
  ~LimitBlendFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  bool HasMotionTracker() const override { return true; }
  PF_OutFlags2 GetOutFlags2() const override { return Identity().outFlags2; }
  // With "Show Overlay Controls" on: handles for "Blend Limit" and "Mix Back Slope".
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace LimitBlendFilterNS
