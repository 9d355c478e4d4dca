// "KRV Blur Dissolve": the layer dissolves into "Layer to Reveal" on the effect dissolves'
// road while a blur rises on the outgoing layer and falls on the incoming one (or rises and
// falls on the dissolved picture), with the blur's own apply mode, its mix with the original
// and the pixel chooser before or after the blur.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/EffectDissolveFilter.h"

class BaseKeyFrame;

namespace BlurDissolveFilterNS {

inline constexpr int32_t kFilterID = 319;
inline constexpr uint32_t kMasterBlurID = 0x8F002D;  // "Master Blur"

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
extern const int32_t kBlurEZModeControls[25];
extern const int32_t kBlurDissolveCheckOutParams[1];

class BlurDissolveFilter : public EffectDissolveFilter {
 public:
  BlurDissolveFilter();
  ~BlurDissolveFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;

 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override;
  void RegisterOwnWidgets(ContainerOverlay& container) override;
  // Blurs input into output by the amounts of keyFrame.
  virtual void RunBlurRenderer(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output);
};

}  // namespace BlurDissolveFilterNS
